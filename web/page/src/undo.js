import { el } from './dom.js';

// Undo and Redo of the plan, one step for each value committed, kept by the model's history.
// `show(state)` puts a state stepped to on the page. Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y step the
// plan outside a text box; in one they are the box's own undo of its typing.
export function buildUndo(buttons, m, app, show) {
  const history = new m.PlanHistory(app);
  // Each shows the command alone.
  const undoButton = el('button', { type: 'button', id: 'undo', text: m.undoCaption('') });
  const redoButton = el('button', { type: 'button', id: 'redo', text: m.redoCaption('') });
  buttons.prepend(undoButton, redoButton);

  // Each button is named with the step it takes: "Undo Power".
  function showSteps() {
    for (const [button, step, caption] of [[undoButton, history.undoText(), m.undoCaption],
      [redoButton, history.redoText(), m.redoCaption]]) {
      const name = caption(step);
      button.disabled = !step;
      button.title = name;
      button.setAttribute('aria-label', name);
    }
  }

  function go(state) {
    if (!state) return;
    show(state);
    showSteps();
  }

  const undo = () => go(history.undo());
  const redo = () => go(history.redo());
  undoButton.addEventListener('click', undo);
  redoButton.addEventListener('click', redo);

  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    const back = key === 'z' && !event.shiftKey;
    const forth = (key === 'z' && event.shiftKey) || (key === 'y' && !event.shiftKey);
    if (!back && !forth) return;
    if (event.target.closest?.('input[type="text"], textarea, [contenteditable]')) return;
    event.preventDefault();
    if (back) undo();
    else redo();
  });

  showSteps();
  return {
    // The page's state as it is now, a step named `step` or as the model names the change; a
    // state that changes nothing a step would undo, such as the question shown, makes no step.
    record(step = '') {
      history.record(app, step);
      showSteps();
    },
  };
}
