import { el } from './dom.js';

// The planning help, written once in the model for both front ends: the whole of it in a section
// that opens and closes, and for each input and choice a tip as its title and a longer text its
// aria-describedby names, as the desktop shows them as a tooltip and as What's This?.

// The controls each of the model's explanations goes with, by their ids.
const controls = {
  tails: ['tails'],
  method: ['method'],
  criterion: ['precisionCriterion'],
  design: ['twoAlphasDesign'],
  comparison: ['obtainedComparison'],
  allowForDropout: ['allowForDropout'],
  tableRows: ['rowInput', 'rowFrom', 'rowTo', 'rowStep'],
  tableColumns: ['columnInput', 'columnFrom', 'columnTo', 'columnStep'],
  chart: ['chart'],
  replications: ['replications'],
  simulationItems: ['simulationItems'],
  seed: ['seed'],
  simulate: ['simulate'],
  includeInReport: ['includeInReport'],
  openScores: ['openScores'],
  pasteScores: ['pasteScores'],
  useForPlanning: ['useForPlanning'],
  report: ['report'],
};

export function buildHelp(model, boxes) {
  const { m } = model;
  const details = document.getElementById('help');
  document.getElementById('helpTitle').textContent = m.helpTitle();
  // Worked out when first opened: its examples take the model a few milliseconds.
  details.addEventListener('toggle', () => {
    const body = document.getElementById('helpBody');
    if (details.open && !body.hasChildNodes()) body.innerHTML = m.helpHtml();
  });

  const explanations = document.getElementById('explanations');
  function explain(element, id, { tip, whatsThis }) {
    if (!document.getElementById(id)) explanations.append(el('p', { id, text: whatsThis }));
    element.title = tip;
    const described = (element.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean);
    if (!described.includes(id)) element.setAttribute('aria-describedby', [...described, id].join(' '));
  }

  // An input on two tabs is one input, with one explanation.
  for (const { name, box } of boxes) explain(box.input, `explained-${name}`, m.explainInput(name));
  for (const [name, ids] of Object.entries(controls)) {
    const explanation = m.explainControl(name);
    for (const id of ids) explain(document.getElementById(id), `explained-${name}`, explanation);
  }
}
