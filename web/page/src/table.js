import { capitalised, el, inSlices, saveText } from './dom.js';
import { NumberBox } from './numberbox.js';

const bounds = ['from', 'to', 'step'];

export function buildTable(container, model, app) {
  const { m, inputs } = model;
  const captions = m.captions();
  const axes = [
    { key: 'rows', id: 'row', caption: captions.tableRows, accessible: captions.tableRowsName },
    { key: 'columns', id: 'column', caption: captions.tableColumns, accessible: captions.tableColumnsName },
  ];
  const problems = new Set();
  const controls = {};
  const form = el('div', { class: 'axes' });

  for (const axis of axes) {
    const select = el('select', { id: axis.id + 'Input' });
    select.addEventListener('change', () => chosen(axis.key, select.value));
    const boxes = {};
    const range = el('div', { class: 'range' });
    for (const bound of bounds) {
      const box = new NumberBox({
        id: axis.id + capitalised(bound),
        label: bound,
        accessibleName: `${axis.accessible} ${bound}`,
        read: (text) => m.readTableValue(setup()[axis.key], text),
        textOf: (value) => m.tableBoxText(setup()[axis.key], value),
        kept: (text, value) => m.keptText(setup()[axis.key], true, text, value),
        step: (value, steps) => m.steppedValue(setup()[axis.key], true, value, steps),
        onValue: (value) => {
          setup()[axis.key + 'Range'][bound] = value;
          app.tableChanged();
        },
        onProblem: (changed) => {
          if (changed.problem) problems.add(changed);
          else problems.delete(changed);
          app.redrawTable();
        },
        onCommit: () => app.commit(),
      });
      boxes[bound] = box;
      range.append(el('span', { class: 'range-bound' }, box.label, box.input));
    }
    const messages = el('div', { class: 'range-problems' }, ...bounds.map((bound) => boxes[bound].message));
    form.append(
      el('div', { class: 'axis' },
        el('label', { for: select.id, text: axis.caption }), select, range, messages),
    );
    controls[axis.key] = { select, boxes };
  }

  const recruit = el('input', { type: 'checkbox', id: 'allowForDropout' });
  recruit.addEventListener('change', () => {
    app.recruit = recruit.checked;
    app.tableChanged();
    app.commit();
  });
  const message = el('p', { id: 'tableMessage', class: 'table-message', role: 'status' });
  const tableBox = el('div', { class: 'table-box', role: 'region', 'aria-label': captions.tableOfAnswers, tabindex: '0', id: 'tableBox' });
  const download = el('button', { type: 'button', id: 'downloadTable', text: 'Download CSV', disabled: true });
  // The inputs as they are at the click, which the table on show may not have caught up with.
  download.addEventListener('click', () => {
    const args = argumentsNow();
    if (!args || m.tableLayout(...args.slice(0, 6)).problem) return;
    saveText(m.tableCsv(...args), 'text/csv;charset=utf-8', m.fileName(app.question, 'table', 'csv'));
  });
  container.append(
    el('section', { class: 'group', id: 'tableGroup', 'aria-labelledby': 'tableHeading' },
      el('h3', { id: 'tableHeading', text: captions.table }), form,
      el('p', { class: 'check' }, recruit, el('label', { for: recruit.id, text: captions.allowForDropout })),
      message, tableBox, el('div', { class: 'buttons' }, download)),
  );

  function setup() {
    return app.tables[app.question];
  }

  // Choosing for one axis the input of the other swaps the two, as the desktop does.
  function chosen(key, name) {
    app.tables[app.question] = m.withAxisInput(app.question, setup(), key, name);
    showSetup();
    app.tableChanged();
    app.commit();
  }

  // The question's table setup in the controls.
  function showSetup() {
    const question = model.byName.get(app.question);
    const shown = setup();
    for (const axis of axes) {
      const { select, boxes } = controls[axis.key];
      const name = shown[axis.key];
      // Only the inputs shown: a design's table runs over its own.
      select.replaceChildren(
        ...question.inputs
          .filter((input) => inputs.get(input).table && m.isShown(input, app.plan))
          .map((input) => el('option', { value: input, text: inputs.get(input).caption })),
      );
      select.value = name;
      for (const bound of bounds) {
        const box = boxes[bound];
        box.set(shown[axis.key + 'Range'][bound]);
      }
    }
    // A power is not a number of subjects: there are none to recruit.
    const subjects = m.recruits(question.name);
    recruit.disabled = !subjects;
    recruit.checked = subjects && app.recruit;
  }

  // The table's arguments for the inputs as they are, or null while an input has no value.
  function argumentsNow() {
    if (problems.size || !app.valid()) return null;
    const question = model.byName.get(app.question);
    const shown = setup();
    return [question.name, structuredClone(app.plan), shown.rows, { ...shown.rowsRange }, shown.columns,
      { ...shown.columnsRange }, app.recruit && m.recruits(question.name)];
  }

  let stop = () => {};

  // The cells a row at a time, then the table: a large one takes longer than a frame.
  function draw() {
    stop();
    // A range box being typed in says its own problem; the table waits, as it was.
    if (problems.size) {
      message.textContent = '';
      message.hidden = true;
      download.disabled = true;
      return;
    }
    if (!app.valid()) {
      showProblem(m.waitingText());
      return;
    }
    const args = argumentsNow();
    const layout = m.tableLayout(...args.slice(0, 6));
    if (layout.problem) {
      showProblem(layout.problem);
      return;
    }
    cells = layout.rows.length * layout.columns.length;
    stop = inSlices(
      (function* () {
        const rows = [];
        for (let from = 0; from < layout.rows.length; ++from) {
          rows.push(...m.tableRows(...args, from, from + 1));
          yield;
        }
        return rows;
      })(),
      (rows) => show(layout, rows),
    );
  }

  function showProblem(problem) {
    message.textContent = problem;
    message.hidden = false;
    download.disabled = true;
    tableBox.replaceChildren();
  }

  function show(layout, rows) {
    message.textContent = '';
    message.hidden = true;
    download.disabled = false;
    // The corner names both axes: as a caption it does not widen the row headers.
    const head = el('tr', {}, el('td', { class: 'corner' }),
      ...layout.columns.map((text) => el('th', { scope: 'col', text })));
    const body = layout.rows.map((text, i) =>
      el('tr', {}, el('th', { scope: 'row', text }), ...rows[i].map((cell) => el('td', { text: cell }))));
    tableBox.replaceChildren(
      el('table', { id: 'answerTable' }, el('caption', { text: layout.corner }), el('thead', {}, head), el('tbody', {}, ...body)),
    );
  }

  let cells = 0;
  // A big table waits for a pause in the typing: most of its work would be thrown away.
  const pause = () => (cells > 2000 ? 150 : 0);

  return { showSetup, draw, pause, stop: () => stop(), valid: () => problems.size === 0 };
}
