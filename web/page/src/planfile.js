import { el, saveText } from './dom.js';

// Plans saved and opened as files, which the model reads and writes as the desktop does, so that
// a plan saved on one opens on the other with the same answers. `open(state, name)` shows a plan
// read from the file named. The calculator's values replace the plan's as the desktop's Plan
// menu does, under the name the model gives that step.
export function buildPlanFiles(container, m, app, open, say) {
  const chooser = el('input', { type: 'file', id: 'planChooser', accept: '.tarnikplan,application/json', hidden: true });
  const openButton = el('button', { type: 'button', id: 'openPlan', text: 'Open plan…' });
  const saveButton = el('button', { type: 'button', id: 'savePlan', text: 'Save plan' });
  const calculatorButton = el('button', { type: 'button', id: 'useCalculator', text: m.steps().calculator });
  openButton.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const file = chooser.files[0];
    chooser.value = '';
    if (!file) return;
    // A file larger than a plan can be is refused before it is read, as on the desktop.
    const refused = m.planFileRefusal(file.size);
    const reading = refused ? { state: null, problem: refused } : m.readPlan(await file.text());
    if (reading.state) open(reading.state, file.name);
    else say(m.cannotOpenPlan(file.name, reading.problem));
  });
  saveButton.addEventListener('click', () => {
    const name = m.fileName(app.question, 'plan', 'tarnikplan');
    saveText(m.planFile(app), 'application/json', name);
    app.fileName = name;
  });
  calculatorButton.addEventListener('click', () => app.useCalculator());
  const buttons = el('div', { class: 'buttons plan-files' }, openButton, saveButton, calculatorButton, chooser);
  container.append(buttons);
  return {
    buttons,
    // Saved only while every box holds a value: the file is what the boxes show.
    showEnabled: () => {
      saveButton.disabled = !app.valid();
    },
  };
}
