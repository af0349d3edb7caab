import { later } from './dom.js';
import { describe } from './model.js';
import { buildCalculator } from './calculator.js';
import { buildPlanning } from './planning.js';
import { buildChart } from './chart.js';
import { buildTable } from './table.js';
import { buildPlanFiles } from './planfile.js';
import { buildScores } from './scores.js';
import { buildSimulation } from './simulation.js';
import { buildUndo } from './undo.js';
import { buildPrintSheet } from './print.js';
import { buildHelp } from './help.js';
import { readLink, startingState, writeLink } from './link.js';

const status = document.getElementById('status');

// What goes wrong is said on the page, not only in the console.
function fail(what, error) {
  status.textContent = `${what}: ${error && error.message ? error.message : error}`;
  status.hidden = false;
}

function start(m) {
  const model = describe(m);
  const linkMessage = document.getElementById('linkMessage');
  // Without a plan in its address, the page opens the plan it last kept.
  const kept = location.hash.length > 1 && !sectionOf(location.hash) ? location.hash.slice(1) : storedLink();
  const first = kept ? readLink(model, kept) : { state: startingState(model), message: '' };

  let undo = null; // the plan's steps, from the plan the page opens with
  const app = {
    ...first.state,
    fileName: '', // the plan file last opened or saved
    valid: () => planning.valid(),
    changed() {
      recompute();
      remember();
    },
    // A value committed, by leaving its box or pressing Enter in it, or a choice made: a step to
    // undo, named `step` or as the model names the change.
    commit(step = '') {
      if (planning.valid() && table.valid()) undo?.record(step);
    },
    setQuestion(name) {
      if (name === app.question) return;
      app.question = name;
      planning.showQuestion();
      if (planningShown()) table.showSetup();
      recompute();
      remember();
      app.commit();
    },
    // A plan the model changed, one step named `step`: every box shows it.
    setPlan(plan, step) {
      app.plan = plan;
      planning.showPlan();
      recompute();
      remember();
      app.commit(step);
    },
    useCalculator: () => app.setPlan(m.withCalculator(app.plan, app.calc), m.steps().calculator),
    // The model moves the Two alphas table onto the new design's inputs.
    setDesign(name) {
      const moved = m.withDesign(app, name);
      app.plan = moved.plan;
      app.tables = moved.tables;
      table.showSetup();
      recompute();
      remember();
      app.commit();
    },
    tableChanged() {
      redrawTable();
      remember();
    },
    // The simulation's settings or result: the report may give it.
    simulationChanged() {
      planning.showAnswer(app.question);
      remember();
    },
    redrawChart: () => redrawChart(),
    redrawTable: () => redrawTable(),
  };

  // Only the answer's note speaks of the calculator.
  const calculator = buildCalculator(document.getElementById('calculatorBody'), m, (positions) => {
    app.calc = positions;
    calculator.show(positions);
    planning.showAnswer(app.question);
    remember();
  });
  const planning = buildPlanning(document.getElementById('planningInputs'), model, app);
  const planFiles = buildPlanFiles(document.getElementById('planFiles'), m, app, (state, name) => {
    shown({ ...state, calc: app.calc });
    app.fileName = name;
    app.commit(m.steps().openPlan);
  }, (message) => say(message));
  const results = document.getElementById('planningResults');
  const chart = buildChart(results, model, app);
  const table = buildTable(results, model, app);
  const scores = buildScores(planning.scoresArea, results, model, app);
  const simulation = buildSimulation(model, app);
  const sheet = buildPrintSheet(document.getElementById('printSheet'), model, app);
  buildHelp(model, planning.boxes);
  const planningGroups = ['chartGroup', 'tableGroup'].map((id) => document.getElementById(id));
  document.getElementById('references').innerHTML = m.references();

  // A planning question has a chart and a table; the Obtained alpha tab shows its items there.
  const planningShown = () => model.byName.has(app.question);
  const redrawChart = later(() => planningShown() && chart.draw());
  const redrawTable = later(() => planningShown() && table.draw(), () => table.pause());

  // The answer at once, the chart and the table just after it. A tab's answer is worked out
  // when the tab is chosen.
  function recompute() {
    planning.showEnabled();
    planFiles.showEnabled();
    scores.showEnabled();
    planning.showAnswer(app.question);
    simulation.show();
    // What is still being worked out is for the old inputs.
    chart.stop();
    table.stop();
    for (const group of planningGroups) group.hidden = !planningShown();
    scores.showTable();
    redrawChart();
    redrawTable();
    sheet.refill();
  }

  // Chromium may take several milliseconds to change the address: when the typing pauses, so
  // that it never delays the next answer.
  // The message of a link or a file read goes with the first change.
  function writeAddress() {
    say('');
    if (!planning.valid()) return;
    const link = writeLink(model, app);
    if ('#' + link !== location.hash) history.replaceState(history.state, '', '#' + link);
    keepLink(link);
  }
  const remember = later(writeAddress, () => 150);

  function say(message) {
    linkMessage.textContent = message;
    linkMessage.hidden = !message;
  }

  // A plan read may hold a table over the other design's inputs.
  function show(state, message) {
    const designed = m.withDesign(state, state.plan.design);
    Object.assign(app, state, { plan: designed.plan, tables: designed.tables });
    calculator.show(app.calc);
    planning.showPlan();
    simulation.showSetup();
    if (planningShown()) table.showSetup();
    recompute();
    say(message);
  }

  // A plan shown in place of the one on the page, which the link and the browser's storage keep.
  function shown(state) {
    show(state, '');
    remember();
  }

  window.addEventListener('hashchange', () => {
    if (sectionOf(location.hash)) return;
    const read = readLink(model, location.hash.slice(1));
    show(read.state, read.message);
    app.fileName = '';
    app.commit();
  });

  // The links to the page's parts move there without changing the address, which holds the plan.
  for (const link of document.querySelectorAll('nav a[href^="#"]')) {
    link.addEventListener('click', (event) => {
      event.preventDefault();
      const section = sectionOf(link.hash);
      section.scrollIntoView();
      section.focus({ preventScroll: true });
    });
  }

  show(first.state, first.message);
  undo = buildUndo(planFiles.buttons, m, app, (state) => shown({ ...state, calc: app.calc }));
  status.textContent = '';
  status.hidden = true;
  document.body.classList.add('ready');
}

// The part of the page a link of its navigation names ("#planning"), which is no plan.
function sectionOf(hash) {
  const link = document.querySelector(`nav a[href="${CSS.escape(hash)}"]`);
  return link ? document.getElementById(hash.slice(1)) : null;
}

// The browser's storage may be off, full or refused to a page opened from a file: the page then
// works as before, from its address alone.
const storageKey = 'tarnik.plan';

function storedLink() {
  try {
    return localStorage.getItem(storageKey) ?? '';
  } catch {
    return '';
  }
}

function keepLink(link) {
  try {
    localStorage.setItem(storageKey, link);
  } catch {
    // Kept in the address all the same.
  }
}

async function main() {
  if (typeof createTarnikModel !== 'function') {
    status.textContent = 'Tarnik could not start: its model (tarnik-model.js) did not load.';
    return;
  }
  let m;
  try {
    m = await createTarnikModel();
  } catch (error) {
    fail('Tarnik could not start its model', error);
    return;
  }
  try {
    start(m);
  } catch (error) {
    fail('Tarnik could not start', error);
  }
}

// Work in slices and timers runs outside any caller that could tell of it.
const unfinished = 'Tarnik could not finish working out its answers; reload the page';
window.addEventListener('error', (event) => fail(unfinished, event.error ?? event.message));
window.addEventListener('unhandledrejection', (event) => fail(unfinished, event.reason));

if (location.protocol === 'http:' || location.protocol === 'https:') {
  // Only for use offline: the page works without it, so a refusal is told, not shown.
  if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`Tarnik will not open offline: ${error}`));
}
main();
