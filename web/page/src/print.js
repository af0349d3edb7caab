import { el, later } from './dom.js';

// The plan on paper, as the desktop prints it: the model's sheet of the plan shown, with the
// page's own curve, which prints as vectors, and its table. Printing shows this section alone.
// It is filled as the browser is about to print, and when the page has stopped changing, so
// that a print the browser starts without telling the page is of the plan shown too.
export function buildPrintSheet(section, model, app) {
  const { m } = model;
  const headings = m.sheetHeadings();

  const rows = (list) => el('table', { class: 'sheet-rows' }, el('tbody', {},
    ...list.map(({ caption, text }) => el('tr', {}, el('th', { scope: 'row', text: caption }), el('td', { text })))));

  // The curve as drawn, its reading marker and the names that are the page's own left out.
  function chart() {
    const drawn = document.getElementById('chart');
    if (!drawn) return null;
    const copy = drawn.cloneNode(true);
    for (const name of ['id', 'tabindex', 'aria-describedby']) copy.removeAttribute(name);
    copy.querySelector('.marker')?.remove();
    copy.querySelector('clipPath')?.setAttribute('id', 'sheetPlotClip');
    for (const clipped of copy.querySelectorAll('[clip-path]')) clipped.setAttribute('clip-path', 'url(#sheetPlotClip)');
    return copy;
  }

  // The table as shown, or what the page says in its place.
  function table() {
    const shown = document.getElementById('answerTable');
    if (!shown) return el('p', { text: document.getElementById('tableMessage')?.textContent ?? '' });
    const copy = shown.cloneNode(true);
    copy.removeAttribute('id');
    return copy;
  }

  function fill() {
    const today = new Date();
    const sheet = m.planSheet(app, app.fileName, today.getFullYear(), today.getMonth() + 1, today.getDate());
    const part = (heading, ...content) => [el('h2', { text: heading }), ...content];
    const references = el('div', { class: 'references' });
    references.innerHTML = sheet.referencesHtml;
    section.replaceChildren(
      el('h1', { text: sheet.title }),
      el('p', { class: 'sheet-source', text: sheet.source }),
      ...part(headings.inputs, rows(sheet.inputs)),
      ...part(headings.answer, rows(sheet.answers), ...sheet.notes.map((note) => el('p', { class: 'sheet-note', text: note }))),
      ...(sheet.chartTitle ? part(headings.chart, el('p', { text: sheet.chartTitle }), chart()) : []),
      ...(sheet.tableTitle ? part(headings.table, el('p', { text: sheet.tableTitle }), table()) : []),
      ...part(headings.report, el('p', { class: 'sheet-report', text: sheet.report })),
      ...(sheet.simulation ? part(headings.simulation, el('p', { text: sheet.simulation })) : []),
      ...part(headings.references, references),
      el('footer', { class: 'sheet-footer' }, el('p', { text: sheet.footer })),
    );
  }

  const refill = later(fill, () => 400);
  // The curve and the table are drawn after the answer, a slice at a time.
  const watched = new MutationObserver(refill);
  for (const id of ['chart', 'tableBox']) {
    const drawn = document.getElementById(id);
    if (drawn) watched.observe(drawn, { childList: true });
  }
  window.addEventListener('beforeprint', fill);
  return { refill };
}
