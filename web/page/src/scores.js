import { copies, el, later, saveText } from './dom.js';

// Item scores after the study, opened from a file or pasted: the model reads them, fills the
// obtained alpha, items and subjects, and tables the items. The scores themselves are kept
// nowhere, neither in plans nor in links.
export function buildScores(area, results, model, app) {
  const { m, obtained } = model;
  const captions = m.captions();
  // The file chooser offers the extensions the desktop's filter names.
  const accept = [...captions.scoresFilter.matchAll(/\*(\.\w+)/g)].map((match) => match[1]).join(',');
  const chooser = el('input', { type: 'file', id: 'scoresChooser', accept, hidden: true });
  const openButton = el('button', { type: 'button', id: 'openScores', text: captions.openScores });
  const pasteButton = el('button', { type: 'button', id: 'pasteScores', text: captions.pasteScores });
  const useButton = el('button', { type: 'button', id: 'useForPlanning', text: captions.useForPlanning });
  const status = el('p', { id: 'scoresStatus', class: 'scores-status', role: 'status' });
  area.append(el('div', { class: 'buttons' }, openButton, pasteButton, useButton, chooser), status);

  const hint = el('p', { id: 'itemHint', class: 'hint', text: captions.noScoresYet });
  const tableBox = el('div', { class: 'table-box', role: 'region', 'aria-label': captions.itemTable, tabindex: '0', id: 'itemTableBox' });
  const copyStatus = el('span', { id: 'itemCopyStatus', class: 'status', role: 'status' });
  const copyButton = el('button', { type: 'button', id: 'copyItems', text: captions.copyTable, disabled: true });
  const saveButton = el('button', { type: 'button', id: 'saveItems', text: captions.saveTable, disabled: true });
  // A group rather than a region: the table inside is the region, under the same caption.
  const group = el('section', { class: 'group', id: 'itemGroup', role: 'group', 'aria-labelledby': 'itemHeading', hidden: true },
    el('h3', { id: 'itemHeading', text: captions.itemTable }), hint, tableBox,
    el('div', { class: 'buttons' }, copyStatus, copyButton, saveButton));
  results.append(group);

  let read = null; // the scores last read, as the model tables them

  copies(copyButton, copyStatus, () => read.tsv, 'table');
  saveButton.addEventListener('click', () => saveText(read.csv, 'text/csv;charset=utf-8', m.fileName('obtained', 'items', 'csv')));

  function say(text) {
    status.textContent = text;
    status.hidden = !text;
  }
  say('');

  let latest = 0; // the newest read's number: an older read's answer comes too late to show

  // What the model made of the scores, unless a newer read or a refusal came since.
  function show(id, reading, problemOf) {
    if (id !== latest) return;
    if (!reading.analysis) {
      say(problemOf(reading.problem));
      return;
    }
    read = reading;
    showTable();
    const taken = m.withScores(app.plan, reading.analysis);
    if (!taken.plan) {
      say(taken.problem);
      return;
    }
    app.setPlan(taken.plan, m.steps().scores);
    say(reading.reading);
  }

  // One worker reads the scores beside the page, started at the first read and kept for the
  // next; null where none can run, and the page then reads them itself.
  let worker;
  const waiting = new Map(); // a read's number → what takes the worker's answer, or reads without it

  function startWorker() {
    if (worker !== undefined) return worker;
    let started;
    try {
      started = new Worker('scores-worker.js');
    } catch {
      // Chromium starts no worker for a page opened from its folder.
      worker = null;
      return worker;
    }
    worker = started;
    const fail = (event) => {
      // Not the page's own error: the page reads the scores itself, from now on.
      event?.preventDefault();
      if (worker !== started) return;
      started.terminate();
      worker = null;
      const left = [...waiting.values()];
      waiting.clear();
      for (const done of left) done();
    };
    started.addEventListener('error', fail);
    started.addEventListener('messageerror', fail);
    started.addEventListener('message', ({ data }) => {
      if (data.failed) {
        fail();
        return;
      }
      const done = waiting.get(data.id);
      waiting.delete(data.id);
      done?.(data.reading);
    });
    return worker;
  }

  // A text, or a file whose bytes are read afresh for each reader, since bytes handed to the
  // worker leave the page. The message that they are being read stays until the answer comes; on
  // the page itself, it is on screen before the page stops to read them.
  // `problemOf` says a problem with the scores as their source has it.
  async function take(scores, problemOf = (problem) => problem) {
    const id = ++latest;
    say(captions.readingScores);
    const source = () => (typeof scores === 'string' ? scores : scores.arrayBuffer());
    const readHere = async () => {
      if (id !== latest) return;
      const text = await source();
      later(() => id === latest && show(id, m.readScores(text), problemOf))();
    };
    const beside = startWorker();
    if (!beside) {
      readHere();
      return;
    }
    const text = await source();
    // The worker may have failed while the file's bytes were read.
    if (worker !== beside) {
      readHere();
      return;
    }
    waiting.set(id, (reading) => (reading ? show(id, reading, problemOf) : readHere()));
    beside.postMessage({ id, scores: text }, typeof text === 'string' ? [] : [text]);
  }

  // On the Obtained alpha tab alone, in place of the chart and the table.
  function showTable() {
    group.hidden = app.question !== obtained.name;
    hint.hidden = Boolean(read);
    copyButton.disabled = !read;
    saveButton.disabled = !read;
    if (!read) {
      tableBox.replaceChildren();
      return;
    }
    const [first, ...others] = read.columns;
    const head = el('tr', {}, el('th', { scope: 'col', text: first }), ...others.map((text) => el('th', { scope: 'col', text })));
    const body = read.rows.map(([name, ...cells]) =>
      el('tr', {}, el('th', { scope: 'row', text: name }), ...cells.map((text) => el('td', { text }))));
    tableBox.replaceChildren(el('table', { id: 'itemTable' }, el('thead', {}, head), el('tbody', {}, ...body)));
  }

  openButton.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    const file = chooser.files[0];
    chooser.value = '';
    if (!file) return;
    const problemOf = (problem) => m.cannotReadScores(file.name, problem);
    // Too large a file is refused before it is read, as a plan is.
    const refused = m.scoresFileRefusal(file.size);
    if (refused) {
      ++latest;
      say(problemOf(refused));
    } else take(file, problemOf);
  });

  function pasted(text) {
    if (text) take(text);
    else {
      ++latest;
      say(captions.noScoresPasted);
    }
  }

  pasteButton.addEventListener('click', async () => {
    let text = '';
    try {
      text = await navigator.clipboard.readText();
    } catch {
      // A browser that keeps its clipboard from the page gives it no text.
    }
    pasted(text);
  });
  // Ctrl+V on the tab reads the scores, but not in a box, which takes it first.
  document.addEventListener('paste', (event) => {
    if (app.question !== obtained.name || event.target.closest?.('input, textarea, [contenteditable]')) return;
    event.preventDefault();
    pasted(event.clipboardData?.getData('text/plain') ?? '');
  });

  useButton.addEventListener('click', () => app.setPlan(m.usedForPlanning(app.plan), m.steps().planning));

  return {
    showTable,
    // The planning values come from the alpha only while every box holds a value.
    showEnabled() {
      useButton.disabled = !app.valid();
    },
  };
}
