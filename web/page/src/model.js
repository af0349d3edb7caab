// What the page asks of the model beyond its own calls: its descriptions by name, and a box's
// text, which must read back through readInput.
export function describe(m) {
  const inputs = new Map(m.inputs().map((about) => [about.name, about]));
  const questions = m.questions();
  const byName = new Map(questions.map((question) => [question.name, question]));

  // A count's thousands separator would read as a decimal comma.
  function boxText(name, value) {
    const text = m.valueText(name, value);
    return inputs.get(name).scale === 'count' ? text.replace(/,/g, '') : text;
  }

  function limitsText(name, minimum, maximum) {
    const about = inputs.get(name);
    return `${about.caption}: from ${m.valueText(name, minimum ?? about.minimum)} to ${m.valueText(
      name,
      maximum ?? about.maximum,
    )}`;
  }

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

  return { m, inputs, questions, byName, boxText, limitsText, defaultTable };
}
