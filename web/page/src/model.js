// What the page asks of the model beyond its own calls: its descriptions by name, and each
// question's first table.
export function describe(m) {
  const inputs = new Map(m.inputs().map((about) => [about.name, about]));
  const questions = m.questions();
  const byName = new Map(questions.map((question) => [question.name, question]));

  function defaultTable(question) {
    const rows = inputs.get(question.tableRows).table;
    const columns = inputs.get(question.tableColumns).table;
    return {
      rows: question.tableRows,
      rowsRange: { ...rows },
      columns: question.tableColumns,
      columnsRange: { ...columns },
    };
  }

  return { m, inputs, questions, byName, defaultTable };
}
