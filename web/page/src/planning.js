import { el, capitalised } from './dom.js';
import { NumberBox } from './numberbox.js';


// The Study group, the question tabs with their answers, and the report. `app` holds the
// plan and is told of every change.
export function buildPlanning(container, model, app) {
  const { m, inputs, questions } = model;
  const captions = m.captions();
  const boxes = []; // every box, with the input it holds
  const lines = []; // every question's own rows, with the input each holds
  const problems = new Set();

  function newBox(name, id) {
    const about = inputs.get(name);
    const box = new NumberBox({
      id,
      label: about.caption,
      accessibleName: about.accessibleName,
      read: (text) => m.readInput(name, text),
      textOf: (value) => m.boxText(name, value),
      kept: (text, value) => m.keptText(name, false, text, value),
      step: (value, steps) => m.steppedValue(name, false, value, steps),
      onValue: (value, changed) => {
        app.plan.values[name] = value;
        // An input shown on two pages is one value.
        for (const other of boxes) {
          if (other.name === name && other.box !== changed) other.box.set(value);
        }
        app.changed();
      },
      onProblem: (changed) => {
        if (changed.problem) problems.add(changed);
        else problems.delete(changed);
        // A box gone back to its last value on leaving changes the plan's link too.
        app.changed();
      },
    });
    boxes.push({ name, box });
    return box;
  }

  function row(box, ...extra) {
    return el('div', { class: 'row' }, box.label, el('div', { class: 'field' }, box.input, ...extra, box.message));
  }

  function choice(id, caption, options) {
    const select = el('select', { id });
    for (const option of options) select.append(el('option', { value: option.name, text: option.text }));
    return { label: el('label', { for: id, text: caption }), select };
  }

  // Study: the inputs every question shares.
  const study = el('section', { class: 'group', id: 'studyGroup', 'aria-labelledby': 'studyHeading' },
    el('h3', { id: 'studyHeading', text: captions.study }));
  const tails = choice('tails', captions.tails, m.tails());
  const tailsChoice = el('span', { class: 'tails' }, tails.label, tails.select);
  const twoSided = el('span', { class: 'two-sided', id: 'twoSided', text: captions.twoSided, hidden: true });
  const form = el('div', { class: 'form' });
  for (const about of inputs.values()) {
    if (!about.shared) continue;
    const box = newBox(about.name, about.name);
    form.append(about.takesTails ? row(box, tailsChoice, twoSided) : row(box));
  }
  const method = choice('method', captions.method, m.methods());
  form.append(el('div', { class: 'row' }, method.label, el('div', { class: 'field' }, method.select)));
  study.append(form);
  tails.select.addEventListener('change', () => {
    app.plan.tails = tails.select.value;
    app.changed();
  });
  method.select.addEventListener('change', () => {
    if (method.select.disabled) return;
    app.plan.method = method.select.value;
    app.changed();
  });

  // The questions as tabs.
  const tablist = el('div', { role: 'tablist', 'aria-label': 'Questions', class: 'tabs' });
  const pages = el('div', { class: 'pages' });
  const tabs = new Map();
  const answers = new Map();
  let criterion = null;
  const designs = []; // the Design boxes' selects
  for (const question of questions) {
    const name = question.name;
    const tab = el('button', {
      type: 'button',
      role: 'tab',
      id: name + 'Tab',
      'aria-controls': name + 'Page',
      'aria-selected': 'false',
      tabindex: '-1',
      text: question.tab,
    });
    tab.addEventListener('click', () => app.setQuestion(name));
    tablist.append(tab);
    const page = el('div', { role: 'tabpanel', id: name + 'Page', 'aria-labelledby': tab.id, class: 'page', hidden: true });
    const pageForm = el('div', { class: 'form' });
    let design = null;
    for (const input of question.pageInputs) {
      if (input === 'assurance') {
        criterion = choice('precisionCriterion', captions.criterion, m.criteria());
        criterion.select.addEventListener('change', () => {
          app.plan.criterion = criterion.select.value;
          app.changed();
        });
        pageForm.append(el('div', { class: 'row' }, criterion.label, el('div', { class: 'field' }, criterion.select)));
      }
      // The choice of design comes before the inputs of either design.
      if (inputs.get(input).design && !design) {
        design = choice(name + 'Design', captions.design, m.designs());
        const { select } = design;
        select.addEventListener('change', () => app.setDesign(select.value));
        designs.push(select);
        pageForm.append(el('div', { class: 'row' }, design.label, el('div', { class: 'field' }, design.select)));
      }
      const line = row(newBox(input, name + capitalised(input)));
      lines.push({ name: input, line });
      pageForm.append(line);
    }
    // Why inputs each within its limits have no answer together.
    const problem = el('p', { id: name + 'InputsProblem', class: 'problem inputs-problem', role: 'status', hidden: true });
    const answer = el('output', { id: name + 'Answer', class: 'answer' });
    const recruit = el('output', { id: name + 'Recruit', class: 'answer' });
    const details = el('div', { id: name + 'Details', class: 'details' });
    const note = el('p', { id: name + 'Note', class: 'note', hidden: true });
    pageForm.append(
      problem,
      el('div', { class: 'row' }, el('label', { for: answer.id, id: answer.id + 'Caption', text: question.answerCaption }),
        el('div', { class: 'field' }, answer)),
      el('div', { class: 'row' }, el('label', { for: recruit.id, id: recruit.id + 'Caption', text: captions.recruitAnswer }),
        el('div', { class: 'field' }, recruit)),
    );
    page.append(pageForm, details, note);
    pages.append(page);
    tabs.set(name, { tab, page });
    answers.set(name, { answer, recruit, details, note, problem });
  }
  tablist.addEventListener('keydown', (event) => {
    const names = questions.map((question) => question.name);
    const at = names.indexOf(app.question);
    const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: names.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    const next = names[(to + names.length) % names.length];
    app.setQuestion(next);
    tabs.get(next).tab.focus();
  });
  const questionsBox = el('div', { class: 'questions' }, tablist, pages);

  // The report of the question shown.
  const report = el('p', { id: 'report', class: 'report' });
  const copyStatus = el('span', { id: 'copyStatus', class: 'status', role: 'status' });
  const copy = el('button', { type: 'button', id: 'copyReport', text: captions.copyReport });
  let copyTimer = 0;
  copy.addEventListener('click', async () => {
    clearTimeout(copyTimer);
    try {
      if (!navigator.clipboard) throw new Error('this browser gives the page no clipboard here');
      await navigator.clipboard.writeText(report.textContent);
      copyStatus.textContent = 'Copied';
      copyTimer = setTimeout(() => (copyStatus.textContent = ''), 3000);
    } catch (error) {
      copyStatus.textContent = `Not copied: ${error && error.message ? error.message : error}. Select the report and copy it instead.`;
    }
  });
  const reportGroup = el('section', { class: 'group', id: 'reportGroup', 'aria-labelledby': 'reportHeading' },
    el('h3', { id: 'reportHeading', text: captions.report }), report,
    el('div', { class: 'buttons' }, copyStatus, copy));

  container.append(study, questionsBox, reportGroup);

  // Everything the plan shows, as the plan has it.
  function showPlan() {
    for (const { name, box } of boxes) box.set(app.plan.values[name]);
    tails.select.value = app.plan.tails;
    criterion.select.value = app.plan.criterion;
    for (const select of designs) select.value = app.plan.design;
    showQuestion();
  }

  // The choices as the question shown reads them.
  function showQuestion() {
    const question = model.byName.get(app.question);
    for (const [name, { tab, page }] of tabs) {
      const shown = name === app.question;
      tab.setAttribute('aria-selected', String(shown));
      tab.tabIndex = shown ? 0 : -1;
      page.hidden = !shown;
    }
    const two = question.sides === 'two';
    tailsChoice.hidden = two;
    twoSided.hidden = !two;
    showEnabled();
  }

  // The boxes and the method as the question shown reads them with the plan's choices.
  function showEnabled() {
    for (const { name, box } of boxes) box.disabled = !m.isEnabled(app.question, name, app.plan);
    for (const { name, line } of lines) line.hidden = !m.isShown(name, app.plan);
    const fixed = m.fixedMethod(app.question, app.plan);
    method.select.disabled = Boolean(fixed);
    method.select.value = fixed || app.plan.method;
  }

  function valid() {
    return problems.size === 0;
  }

  // The answers of one question, or that they wait for a valid value.
  function showAnswer(name) {
    const shown = answers.get(name);
    if (!valid()) {
      shown.answer.textContent = m.waitingText();
      shown.recruit.textContent = m.waitingText();
      shown.details.replaceChildren();
      shown.note.hidden = true;
      shown.problem.hidden = true;
      if (name === app.question) report.textContent = m.waitingText() + '.';
      return;
    }
    // The calculator's positions: the note speaks of it only while it asks the same.
    const result = m.answer(name, app.plan, app.calc);
    shown.answer.textContent = result.answer;
    shown.recruit.textContent = result.recruit;
    shown.details.replaceChildren(...result.details.filter(Boolean).map((line) => el('p', { text: line })));
    const note = result.note;
    shown.note.textContent = note;
    shown.note.hidden = !note;
    shown.problem.textContent = result.problem;
    shown.problem.hidden = !result.problem;
    if (name === app.question) report.textContent = result.report;
  }

  return { showPlan, showQuestion, showEnabled, showAnswer, valid, boxes };
}
