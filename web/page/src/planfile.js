import { el, saveText } from './dom.js';

// Plans saved and opened as files, which the model reads and writes as the desktop does, so that
// a plan saved on one opens on the other with the same answers.
export function buildPlanFiles(container, m, app, open, say) {
  const chooser = el('input', { type: 'file', id: 'planChooser', accept: '.tarnikplan,application/json', hidden: true });
  const openButton = el('button', { type: 'button', id: 'openPlan', text: 'Open plan…' });
  const saveButton = el('button', { type: 'button', id: 'savePlan', text: 'Save plan' });
  openButton.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const file = chooser.files[0];
    chooser.value = '';
    if (!file) return;
    // A file larger than a plan can be is refused before it is read, as on the desktop.
    const refused = m.planFileRefusal(file.size);
    const reading = refused ? { state: null, problem: refused } : m.readPlan(await file.text());
    if (reading.state) open(reading.state);
    else say(m.cannotOpenPlan(file.name, reading.problem));
  });
  saveButton.addEventListener('click', () => {
    saveText(m.planFile(app), 'application/json', m.fileName(app.question, 'plan', 'tarnikplan'));
  });
  container.append(el('div', { class: 'buttons plan-files' }, openButton, saveButton, chooser));
  return {
    // Saved only while every box holds a value: the file is what the boxes show.
    showEnabled: () => {
      saveButton.disabled = !app.valid();
    },
  };
}
