import { el, capitalised, copies } from './dom.js';
import { NumberBox } from './numberbox.js';


// The Study group, the question tabs with their answers, and the report. `app` holds the
// plan and is told of every change.
export function buildPlanning(container, model, app) {
  const { m, inputs, questions, obtained } = model;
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
      onCommit: () => app.commit(),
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

  function choiceRow({ label, select }) {
    return el('div', { class: 'row' }, label, el('div', { class: 'field' }, select));
  }

  // A read-only field of an answer, under its caption.
  function field(id, caption) {
    const output = el('output', { id, class: 'answer' });
    const line = el('div', { class: 'row' }, el('label', { for: id, id: id + 'Caption', text: caption }),
      el('div', { class: 'field' }, output));
    return { output, line };
  }

  // Study: the inputs every question shares.
  const study = el('section', { class: 'group', id: 'studyGroup', 'aria-labelledby': 'studyHeading' },
    el('h3', { id: 'studyHeading', text: captions.study }));
  const tails = choice('tails', captions.tails, m.tails());
  const tailsChoice = el('span', { class: 'tails' }, tails.label, tails.select);
  const twoSided = el('span', { class: 'two-sided', id: 'twoSided', text: captions.twoSided, hidden: true });
  // The interval's confidence, on the tabs that give one.
  const confidence = el('span', { class: 'confidence', id: 'confidence' });
  const form = el('div', { class: 'form' });
  for (const about of inputs.values()) {
    if (!about.shared) continue;
    const box = newBox(about.name, about.name);
    form.append(about.takesTails ? row(box, tailsChoice, twoSided, confidence) : row(box));
  }
  const method = choice('method', captions.method, m.methods());
  form.append(choiceRow(method));
  study.append(form);
  tails.select.addEventListener('change', () => {
    app.plan.tails = tails.select.value;
    app.changed();
    app.commit();
  });
  method.select.addEventListener('change', () => {
    if (method.select.disabled) return;
    app.plan.method = method.select.value;
    app.changed();
    app.commit();
  });

  // The questions as tabs.
  const tablist = el('div', { role: 'tablist', 'aria-label': 'Questions', class: 'tabs' });
  const pages = el('div', { class: 'pages' });
  const tabs = new Map();
  const answers = new Map();
  let criterion = null;
  const designs = []; // the Design boxes' selects

  function addTab(name, text) {
    const tab = el('button', {
      type: 'button',
      role: 'tab',
      id: name + 'Tab',
      'aria-controls': name + 'Page',
      'aria-selected': 'false',
      tabindex: '-1',
      text,
    });
    tab.addEventListener('click', () => app.setQuestion(name));
    tablist.append(tab);
    const page = el('div', { role: 'tabpanel', id: name + 'Page', 'aria-labelledby': tab.id, class: 'page', hidden: true });
    pages.append(page);
    tabs.set(name, { tab, page });
    return page;
  }

  // Why inputs each within its limits have no answer together.
  function inputsProblem(name) {
    return el('p', { id: name + 'InputsProblem', class: 'problem inputs-problem', role: 'status', hidden: true });
  }

  // Beside the answer, where it answers less than was asked.
  function answerWarning(name) {
    return el('p', { id: name + 'Warning', class: 'warning', role: 'status', hidden: true });
  }

  // Once on a page, after the first power or chance it gives.
  function roundingNote(name) {
    return el('p', { id: name + 'Rounding', class: 'rounding', hidden: true });
  }

  function say(line, text) {
    line.textContent = text;
    line.hidden = !text;
  }

  for (const question of questions) {
    const name = question.name;
    const page = addTab(name, question.tab);
    const pageForm = el('div', { class: 'form' });
    let design = null;
    for (const input of question.pageInputs) {
      if (input === 'assurance') {
        criterion = choice('precisionCriterion', captions.criterion, m.criteria());
        criterion.select.addEventListener('change', () => {
          app.plan.criterion = criterion.select.value;
          app.changed();
          app.commit();
        });
        pageForm.append(choiceRow(criterion));
      }
      // The choice of design comes before the inputs of either design.
      if (inputs.get(input).design && !design) {
        design = choice(name + 'Design', captions.design, m.designs());
        const { select } = design;
        select.addEventListener('change', () => app.setDesign(select.value));
        designs.push(select);
        pageForm.append(choiceRow(design));
      }
      const line = row(newBox(input, name + capitalised(input)));
      lines.push({ name: input, line });
      pageForm.append(line);
    }
    const problem = inputsProblem(name);
    const answer = field(name + 'Answer', question.answerCaption);
    const recruit = field(name + 'Recruit', captions.recruitAnswer);
    const warning = answerWarning(name);
    const details = el('div', { id: name + 'Details', class: 'details' });
    const rounding = roundingNote(name);
    const note = el('p', { id: name + 'Note', class: 'note', hidden: true });
    pageForm.append(problem, answer.line, warning, recruit.line);
    page.append(pageForm, details, rounding, note);
    answers.set(name, { answer: answer.output, recruit: recruit.output, details, note, problem, warning, rounding });
  }

  // After the study: the alpha obtained, its intervals and tests. Item scores are read below them.
  const obtainedPage = addTab(obtained.name, obtained.tab);
  const obtainedForm = el('div', { class: 'form' });
  let comparison = null;
  for (const input of obtained.pageInputs) {
    // The choice of a second alpha comes before its inputs.
    if (input === obtained.comparisonBefore) {
      comparison = choice(obtained.name + 'Comparison', captions.secondAlpha, m.comparisons());
      comparison.select.addEventListener('change', () => {
        app.plan.comparison = comparison.select.value;
        app.changed();
        app.commit();
      });
      obtainedForm.append(choiceRow(comparison));
    }
    const line = row(newBox(input, obtained.name + capitalised(input)));
    lines.push({ name: input, line });
    obtainedForm.append(line);
  }
  const obtainedFields = {
    problem: inputsProblem(obtained.name),
    intervals: obtained.intervalCaptions.map((caption, i) => field(`${obtained.name}Interval${i + 1}`, caption)),
    rounding: roundingNote(obtained.name),
    nullTest: field(obtained.name + 'NullTest', obtained.nullTestCaption),
    difference: field(obtained.name + 'Difference', obtained.differenceCaption),
  };
  obtainedForm.append(obtainedFields.problem, ...obtainedFields.intervals.map(({ line }) => line), obtainedFields.rounding,
    ...[obtainedFields.nullTest, obtainedFields.difference].map(({ line }) => line));
  const scoresArea = el('div', { class: 'scores' });
  obtainedPage.append(obtainedForm, scoresArea);

  tablist.addEventListener('keydown', (event) => {
    const names = [...questions.map((question) => question.name), obtained.name];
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
  copies(copy, copyStatus, () => report.textContent, 'report');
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
    comparison.select.value = app.plan.comparison;
    showQuestion();
  }

  // The choices as the question shown reads them.
  function showQuestion() {
    const question = model.byName.get(app.question) ?? obtained;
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
    method.select.disabled = Boolean(fixed) || !m.readsMethod(app.question);
    method.select.value = fixed || app.plan.method;
  }

  function valid() {
    return problems.size === 0;
  }

  // The answers of one question, or that they wait for a valid value.
  function showAnswer(name) {
    if (name === app.question) {
      confidence.textContent = m.confidenceText(name, app.plan);
      confidence.hidden = !confidence.textContent;
    }
    if (name === obtained.name) {
      showObtained();
      return;
    }
    const shown = answers.get(name);
    if (!valid()) {
      shown.answer.textContent = m.waitingText();
      shown.recruit.textContent = m.waitingText();
      shown.details.replaceChildren();
      shown.note.hidden = true;
      shown.problem.hidden = true;
      shown.warning.hidden = true;
      shown.rounding.hidden = true;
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
    say(shown.warning, m.warningOf(name, app.plan));
    say(shown.rounding, m.roundingNoteOf(name, app.plan));
    if (name === app.question) report.textContent = m.planReport(app);
  }

  function showObtained() {
    const { problem, intervals, rounding, nullTest, difference } = obtainedFields;
    const result = m.obtainedAnswer(app.plan);
    // With no second alpha, the model gives no test of a difference.
    difference.line.hidden = !result.difference;
    const outputs = [...intervals, nullTest, difference].map(({ output }) => output);
    const shown = app.question === obtained.name;
    if (!valid()) {
      for (const output of outputs) output.textContent = m.waitingText();
      problem.hidden = true;
      rounding.hidden = true;
      if (shown) report.textContent = m.waitingText() + '.';
      return;
    }
    [...result.intervals, result.nullTest, result.difference].forEach((text, i) => (outputs[i].textContent = text));
    problem.textContent = result.problem;
    problem.hidden = !result.problem;
    say(rounding, m.roundingNoteOf(obtained.name, app.plan));
    if (shown) report.textContent = m.planReport(app);
  }

  return { showPlan, showQuestion, showEnabled, showAnswer, valid, boxes, scoresArea };
}
