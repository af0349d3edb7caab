import { el, inSlices } from './dom.js';

// The check by simulation under the question's answers, as the desktop's panel: Replications,
// Items, Seed and Include in Report, Simulate and Cancel, a progress bar while it runs, and the
// result with the inputs it ran on, marked once they change. The settings and the last result
// are the plan's (app.simulation), so that the link, plan files and the report keep them; app is
// told of each change with simulationChanged().
export function buildSimulation(model, app) {
  const { m } = model;
  const words = m.simulationPanel();
  const settings = ['replications', 'seed'];

  const boxes = new Map(settings.map((name) => [name, el('input', {
    type: 'text', id: name, inputmode: 'numeric', autocomplete: 'off', spellcheck: 'false',
  })]));
  for (const [name, box] of boxes) {
    box.addEventListener('input', () => {
      const value = m.readSimulationSetting(name, box.value);
      if (value === null) {
        box.setAttribute('aria-invalid', 'true');
        return;
      }
      box.removeAttribute('aria-invalid');
      if (value !== app.simulation[name]) changed({ [name]: value });
    });
    // As the desktop's box does on losing focus: a text it does not take goes back to the value.
    box.addEventListener('blur', () => showSetup());
    box.addEventListener('keydown', (event) => {
      const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[event.key];
      if (!steps || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      const value = m.steppedSimulationSetting(name, app.simulation[name], steps);
      box.value = m.simulationSettingText(name, value);
      box.removeAttribute('aria-invalid');
      if (value !== app.simulation[name]) changed({ [name]: value });
    });
  }
  const items = el('select', { id: 'simulationItems' },
    words.items.map((choice) => el('option', { value: choice.name, text: choice.text })));
  items.addEventListener('change', () => changed({ items: items.value }));
  const inReport = el('input', { type: 'checkbox', id: 'includeInReport' });
  inReport.addEventListener('change', () => changed({ inReport: inReport.checked }));

  const row = (control, caption) => el('div', { class: 'row' }, el('label', { for: control.id, text: caption }),
    el('div', { class: 'field' }, control));
  const progress = el('progress', { id: 'simulationProgress', 'aria-label': words.simulationProgress, hidden: true });
  const simulate = el('button', { type: 'button', id: 'simulate', text: words.simulate });
  const cancel = el('button', { type: 'button', id: 'cancelSimulation', text: words.cancelSimulation });
  const output = el('output', { id: 'simulation', class: 'answer', 'aria-label': words.simulationResult, hidden: true });
  const group = el('section', { class: 'group simulation', id: 'simulationGroup', 'aria-labelledby': 'simulationHeading' },
    el('h3', { id: 'simulationHeading', text: words.simulation }),
    el('div', { class: 'form' }, row(boxes.get('replications'), words.replications), row(items, words.simulationItems),
      row(boxes.get('seed'), words.seed)),
    el('p', { class: 'check' }, inReport, el('label', { for: inReport.id, text: words.includeInReport })),
    progress, el('div', { class: 'buttons' }, simulate, cancel), output);
  // Below the question's answers, above the report, as on the desktop.
  document.getElementById('reportGroup').before(group);

  let stop = null; // ends the run under way
  let message = ''; // why the last start gave no result, until the next result

  function changed(setting) {
    Object.assign(app.simulation, setting);
    show();
    app.simulationChanged();
  }

  simulate.addEventListener('click', () => {
    if (stop) return;
    const question = m.simulationCheck(app);
    if (!question) return;
    const runner = new m.SimulationRunner(question);
    const reason = runner.reason();
    const longRun = runner.longRunQuestion();
    const replications = runner.replications();
    runner.delete();
    if (reason) {
      message = reason;
      show();
      return;
    }
    if (longRun && !confirm(longRun)) return;
    progress.max = replications;
    progress.value = 0;
    stop = run(m, question, (done) => (progress.value = done), (counts) => {
      stop = null;
      app.simulation.result = { question, counts };
      show();
      app.simulationChanged();
    });
    show();
  });

  cancel.addEventListener('click', () => {
    if (!stop) return;
    stop();
    stop = null;
    message = words.simulationCancelled;
    show();
  });

  // The settings as the plan has them: after a plan was read, or on leaving a box.
  function showSetup() {
    for (const [name, box] of boxes) {
      box.value = m.simulationSettingText(name, app.simulation[name]);
      box.removeAttribute('aria-invalid');
    }
    items.value = app.simulation.items;
    inReport.checked = app.simulation.inReport;
  }

  // A result read from a plan replaces the one shown, and the message with it.
  let shownResult = JSON.stringify(app.simulation.result);

  // Shown on the planning questions, not after the study. A result for other inputs stays, but
  // says so.
  function show() {
    const result = JSON.stringify(app.simulation.result);
    if (result !== shownResult) {
      message = '';
      shownResult = result;
    }
    group.hidden = !model.byName.has(app.question);
    if (group.hidden) return;
    simulate.disabled = Boolean(stop) || !m.simulationCheck(app);
    cancel.disabled = !stop;
    progress.hidden = !stop;
    if (stop) return;
    const text = message || m.simulationShown(app);
    output.textContent = text;
    output.hidden = !text;
  }

  return { show, showSetup };
}

// One run at a time, beside the page where a worker starts, on the page itself in blocks where
// none does. `progress(done)` after each block, then `finished(counts)` once; the function
// returned stops the run, the worker at once even inside a block, the page between blocks, and
// neither is called after it.
let worker; // kept from one run to the next: undefined until one starts, null where none can
let latest = 0; // the newest run's number: an older run's messages are left unread

function run(m, question, progress, finished) {
  const id = ++latest;
  const beside = startWorker();
  if (!beside) return runHere(m, question, progress, finished);
  let stopHere = null;
  const listen = (on) => {
    for (const type of ['message', 'error', 'messageerror']) beside[on](type, type === 'message' ? take : fail);
  };
  const take = ({ data }) => {
    if (data.id !== id) return;
    if (data.counts) {
      listen('removeEventListener');
      finished(data.counts);
    } else if (data.failed || data.reason) {
      fail();
    } else {
      progress(data.done);
    }
  };
  // The worker did not start or its model did not load: the page runs it from the start, and
  // every run after it.
  const fail = (event) => {
    event?.preventDefault();
    listen('removeEventListener');
    beside.terminate();
    if (worker === beside) worker = null;
    stopHere = runHere(m, question, progress, finished);
  };
  listen('addEventListener');
  beside.postMessage({ id, question });
  return () => {
    if (stopHere) {
      stopHere();
      return;
    }
    listen('removeEventListener');
    beside.terminate();
    // The next run starts a worker afresh.
    if (worker === beside) worker = undefined;
  };
}

function startWorker() {
  if (worker !== undefined) return worker;
  try {
    worker = new Worker('simulation-worker.js');
  } catch {
    // Chromium starts no worker for a page opened from its folder.
    worker = null;
  }
  return worker;
}

// On the page, a block at a time with a pause between blocks, so that the page keeps answering.
function runHere(m, question, progress, finished) {
  const runner = new m.SimulationRunner(question);
  let ended = false;
  const end = () => {
    if (ended) return;
    ended = true;
    runner.delete();
  };
  function* blocks() {
    const replications = runner.replications();
    while (runner.done() < replications) {
      progress(runner.next());
      yield;
    }
    return runner.counts();
  }
  const stop = inSlices(blocks(), (counts) => {
    end();
    finished(counts);
  });
  return () => {
    stop();
    end();
  };
}
