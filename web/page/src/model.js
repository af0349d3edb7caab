// What the page asks of the model beyond its own calls: its descriptions by name, the Obtained
// alpha question's, and each planning question's first table.
export function describe(m) {
  const inputs = new Map(m.inputs().map((about) => [about.name, about]));
  const questions = m.questions();
  const byName = new Map(questions.map((question) => [question.name, question]));
  // Asked after the study: a tab after the planning questions', with no chart or table.
  const obtained = m.obtained();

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

  return { m, inputs, questions, byName, obtained, defaultTable };
}
