import { calculatorStart } from './calculator.js';

// The plan in the page's address, after '#', as name=value pairs.
function encode(text) {
  return encodeURIComponent(text).replace(/%2C/gi, ',');
}

function decode(text) {
  try {
    return decodeURIComponent(text.replace(/\+/g, ' '));
  } catch {
    return text;
  }
}

export function startingState(model) {
  const tables = {};
  for (const question of model.questions) tables[question.name] = model.defaultTable(question);
  return {
    plan: structuredClone(model.m.example()),
    question: model.questions[0].name,
    tables,
    recruit: false,
    calc: { ...calculatorStart },
    simulation: model.m.simulationStart(),
  };
}

export function writeLink(model, state) {
  const { m, inputs } = model;
  const pairs = [['q', state.question]];
  const value = (name) => [name, m.boxText(name, state.plan.values[name])];
  for (const about of inputs.values()) {
    if (!about.shared) continue;
    pairs.push(value(about.name));
    if (about.takesTails) pairs.push(['tails', state.plan.tails]);
  }
  pairs.push(['method', state.plan.method], ['criterion', state.plan.criterion], ['design', state.plan.design],
    ['comparison', state.plan.comparison]);
  for (const about of inputs.values()) if (!about.shared) pairs.push(value(about.name));
  // Before the calculator, so that a link cut short before it lacks what comes after too.
  const simulation = m.simulationLink(state);
  if (simulation) pairs.push(['s', simulation]);
  pairs.push(['c', m.calculatorSliders().map((slider) => state.calc[slider.key]).join(',')]);
  for (const question of model.questions) {
    const table = state.tables[question.name];
    const range = (name, r) => [name, ...['from', 'to', 'step'].map((bound) => m.tableBoxText(name, r[bound]))];
    pairs.push([
      't.' + question.name,
      [...range(table.rows, table.rowsRange), ...range(table.columns, table.columnsRange)].join(','),
    ]);
  }
  if (state.recruit) pairs.push(['recruit', '1']);
  return pairs.map(([key, text]) => `${key}=${encode(String(text))}`).join('&');
}

// The state a link gives, read as the boxes read typing; any value it spoils sends the page
// back to the starting example, with every such value named.
export function readLink(model, fragment) {
  const { m, inputs, byName, obtained } = model;
  const state = startingState(model);
  const ignored = [];
  const refuse = (key, text, why) => ignored.push(m.linkIgnoredValue(key, text, why));
  const oneOf = (names) => m.oneOf(names);
  const methods = m.methods().map((method) => method.name);
  const criteria = m.criteria().map((criterion) => criterion.name);
  const designs = m.designs().map((design) => design.name);
  const comparisons = m.comparisons().map((comparison) => comparison.name);
  const questionNames = [...byName.keys(), obtained.name];
  const pairs = fragment.split('&').filter(Boolean).map((pair) => {
    const at = pair.indexOf('=');
    return [decode(at < 0 ? pair : pair.slice(0, at)), at < 0 ? '' : decode(pair.slice(at + 1))];
  });

  // A link from before Two alphas took two designs names Two groups, as its question or by its
  // table, and lacks what came with the designs.
  const twoGroups = m.twoGroups();
  const oldTable = 't.' + twoGroups.name;
  const old = pairs.some(([key, text]) => (key === 'q' && text === twoGroups.name) || key === oldTable);
  // A link cut short lacks the keys after the cut; the last one left may be cut too.
  const missing = new Set(linkKeys(writeLink(model, state)));
  if (old) {
    for (const key of ['design', 't.' + twoGroups.question]) missing.delete(key);
    for (const about of inputs.values()) if (about.design) missing.delete(about.name);
    missing.add(oldTable);
  }
  // A link from before the Obtained alpha question lacks its comparison and its own inputs, all of
  // them, and takes their starting values.
  const planned = new Set(model.questions.flatMap((question) => question.inputs));
  const sinceObtained = ['comparison', ...obtained.inputs.filter((name) => !planned.has(name))];
  if (!pairs.some(([key]) => sinceObtained.includes(key))) {
    for (const key of sinceObtained) missing.delete(key);
  }
  let simulation = null; // read once the rest is: its result is for the answer the link shows
  for (const [key, text] of pairs) {
    missing.delete(key);
    if (inputs.has(key)) {
      const reading = m.readInput(key, text);
      if (reading.state === 'valid') state.plan.values[key] = reading.value;
      else refuse(key, text, reading.problem);
    } else if (key === 'q') {
      if (text === twoGroups.name) state.question = twoGroups.question;
      else if (questionNames.includes(text)) state.question = text;
      else refuse(key, text, oneOf(questionNames));
    } else if (key === 'tails') {
      if (text === 'two' || text === 'one') state.plan.tails = text;
      else refuse(key, text, oneOf(m.tails().map((tails) => tails.name)));
    } else if (key === 'method') {
      if (methods.includes(text)) state.plan.method = text;
      else refuse(key, text, oneOf(methods));
    } else if (key === 'criterion') {
      if (criteria.includes(text)) state.plan.criterion = text;
      else refuse(key, text, oneOf(criteria));
    } else if (key === 'design') {
      if (designs.includes(text)) state.plan.design = text;
      else refuse(key, text, oneOf(designs));
    } else if (key === 'comparison') {
      if (comparisons.includes(text)) state.plan.comparison = text;
      else refuse(key, text, oneOf(comparisons));
    } else if (key === 'recruit') {
      if (text === '1' || text === '0') state.recruit = text === '1';
      else refuse(key, text, oneOf(['1', '0']));
    } else if (key === 's') {
      simulation = text;
    } else if (key === 'c') {
      const why = readCalculator(m, text, state.calc);
      if (why) refuse(key, text, why);
    } else if (key.startsWith('t.') && byName.has(key.slice(2))) {
      const question = byName.get(key.slice(2));
      const why = readTable(model, question, text, state.tables[question.name]);
      if (why) refuse(key, text, why);
    } else if (key === oldTable) {
      const question = byName.get(twoGroups.question);
      const why = readTable(model, question, text, state.tables[question.name], m.twoGroupsTableInput);
      if (why) refuse(key, text, why);
    }
  }
  if (simulation !== null) {
    const read = m.readSimulationLink(state, simulation);
    if (read.simulation) state.simulation = read.simulation;
    else refuse('s', simulation, read.problem);
  }
  if (missing.size > 0) ignored.push(m.linkCutShort([...missing]));
  if (ignored.length > 0) return { state: startingState(model), message: m.linkIgnored(ignored) };
  if (old) state.plan = m.fromTwoGroups(state.plan, state.question);
  return { state, message: '' };
}

function linkKeys(link) {
  return link.split('&').map((pair) => decode(pair.slice(0, pair.indexOf('='))));
}

function readCalculator(m, text, calc) {
  const fields = text.split(',');
  const limits = m.calculatorSliders();
  const why = m.linkCalculatorProblem();
  if (fields.length !== limits.length) return why;
  const read = {};
  for (let i = 0; i < fields.length; ++i) {
    const { key, min, max } = limits[i];
    if (!/^\d+$/.test(fields[i])) return why;
    const position = Number(fields[i]);
    if (position < min || position > max) return why;
    read[key] = position;
  }
  Object.assign(calc, read);
  return '';
}

// `named` gives the input a field names, as the question takes it now.
function readTable(model, question, text, table, named = (name) => name) {
  const { m, inputs } = model;
  const fields = text.split(',');
  const usable = question.inputs.filter((name) => inputs.get(name).table);
  const why = m.linkTableProblem(question.name);
  if (fields.length !== 8) return why;
  const read = {};
  for (const [axis, start] of [['rows', 0], ['columns', 4]]) {
    const name = named(fields[start]);
    if (!usable.includes(name)) return why;
    const range = {};
    for (const [i, field] of ['from', 'to', 'step'].entries()) {
      const reading = m.readTableValue(name, fields[start + 1 + i]);
      if (reading.state !== 'valid') return reading.problem;
      range[field] = reading.value;
    }
    read[axis] = name;
    read[axis + 'Range'] = range;
  }
  if (read.rows === read.columns) return why;
  Object.assign(table, read);
  return '';
}
