// Links and plan files with the Two alphas question's design, read and written by the page's own
// code against the model compiled to WebAssembly, and the Two groups links and plans before it.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test as run } from 'node:test';
import { describe as described } from '../page/src/model.js';
import { readLink, startingState, writeLink } from '../page/src/link.js';
import { calculatorStart, cases, loadModel, oldTwoGroupsLink, page } from './support.mjs';

const built = existsSync(join(page, 'tarnik-model.js'));
const m = built ? await loadModel() : null;
const model = built ? described(m) : null;
const test = (name, body) => run(name, { skip: !built && `the model is not built in ${page}: scripts/web` }, body);

// The starting state with the design chosen as the page chooses it, and values changed.
function designed(design, values, table) {
    const state = startingState(model);
    state.question = 'twoAlphas';
    Object.assign(state.plan.values, values);
    if (table)
        state.tables.twoAlphas = m.withAxisInput('twoAlphas', state.tables.twoAlphas, 'rows', table);
    const moved = m.withDesign(state, design);
    return { ...state, plan: moved.plan, tables: moved.tables };
}

test('an old Two groups link opens Two alphas as independent groups of equal items and sizes', () => {
    const { state, message } = readLink(model, oldTwoGroupsLink);
    assert.equal(message, '');
    assert.equal(state.question, 'twoAlphas');
    assert.equal(state.plan.design, 'independent');
    assert.deepEqual([state.plan.values.items1, state.plan.values.items2, state.plan.values.sizeRatio], [8, 8, 1]);
    assert.deepEqual(state.tables.twoAlphas, {
        rows: 'alpha2', rowsRange: { from: 0.75, to: 0.95, step: 0.05 },
        columns: 'items2', columnsRange: { from: 5, to: 20, step: 5 },
    });
    assert.equal(m.answer(state.question, state.plan, calculatorStart).answer, '77 in group 1 and 77 in group 2 (154 subjects)');
});

test('old links that name Two groups, or lack what came with the designs, say so', () => {
    const links = [
        { link: oldTwoGroupsLink.replace('q=twoGroups', 'q=test'), question: 'test', message: '' },
        { link: oldTwoGroupsLink.replace(/&t\.twoGroups=.*/, ''), question: 'twoAlphas', missing: ['t.twoGroups'] },
        { link: oldTwoGroupsLink.replace(/&t\.precision=.*/, '').replace('q=twoGroups', 'q=test'), question: 'test',
            missing: ['t.precision', 't.twoAlphas', 'design', 'items1'] },
        { link: oldTwoGroupsLink.replace(/items,5,20,5$/, 'nullAlpha,.6,.8,.05'), question: 'twoAlphas', ignored: true },
    ];
    for (const c of links) {
        const { state, message } = readLink(model, c.link);
        if (c.message === '') {
            assert.equal(message, '', c.link);
            assert.equal(state.question, c.question, c.link);
            assert.equal(state.plan.values.items1, state.plan.values.items, 'an old link\'s items are group 1\'s');
            continue;
        }
        assert.deepEqual(state, startingState(model), c.link);
        for (const key of c.missing ?? [])
            assert.match(message, new RegExp(`\\b${key.replace('.', '\\.')}\\b`), c.link);
        if (c.ignored)
            assert.ok(message.includes(m.linkTableProblem('twoAlphas')), `${c.link}: ${message}`);
    }
});

test('a link and a plan file carry the design, its inputs and its table', () => {
    const states = [
        designed('independent', { items1: 12, items2: 6, alpha1: 0.75, alpha2: 0.85, sizeRatio: 2.5 }, 'sizeRatio'),
        designed('same subjects', { scaleItems1: 10, scaleAlpha1: 0.6, scaleAlpha2: 0.9, correlation: 0.4 }, 'alpha1'),
    ];
    for (const state of states) {
        const what = `${state.plan.design}, table over ${state.tables.twoAlphas.rows}`;
        assert.ok(m.isShown(state.tables.twoAlphas.rows, state.plan), `${what}: the table runs over a shown input`);
        const link = writeLink(model, state);
        assert.match(link, new RegExp(`&design=${encodeURIComponent(state.plan.design)}&`), what);
        assert.deepEqual(readLink(model, link), { state, message: '' }, what);
        const { calc: _, ...plan } = state;
        const reading = m.readPlan(m.planFile(plan));
        assert.equal(reading.problem, '', what);
        assert.deepEqual(reading.state, plan, what);
    }
    const wrong = writeLink(model, states[1]).replace('design=same%20subjects', 'design=paired');
    const { state, message } = readLink(model, wrong);
    assert.deepEqual(state, startingState(model));
    assert.ok(message.includes(m.linkIgnoredValue('design', 'paired', m.oneOf(m.designs().map((x) => x.name)))), message);
});

test('a Two groups plan file opens on Two alphas as independent groups', () => {
    const file = structuredClone(cases('plan-cases.json').base);
    Object.assign(file, { question: 'twoGroups' });
    Object.assign(file.inputs, { items: 8, alpha1: 0.85, alpha2: 0.7, power: 0.8 });
    file.tables.twoGroups.rows = { input: 'items', from: 10, to: 30, step: 10 };
    file.tables.twoGroups.columns = { input: 'alpha1', from: 0.6, to: 0.8, step: 0.1 };
    const reading = m.readPlan(JSON.stringify(file));
    assert.equal(reading.problem, '');
    const { question, plan, tables } = reading.state;
    assert.equal(question, 'twoAlphas');
    assert.deepEqual([plan.design, plan.values.items1, plan.values.items2, plan.values.sizeRatio], ['independent', 8, 8, 1]);
    assert.deepEqual([tables.twoAlphas.rows, tables.twoAlphas.columns], ['items2', 'alpha1']);
    const approximation = { ...plan, method: 'approximation', tails: 'two' };
    assert.equal(m.answer(question, approximation, calculatorStart).answer, '77 in group 1 and 77 in group 2 (154 subjects)');
});

test('a link carries the simulation\'s settings, and its result while it is for the answer shown', () => {
    assert.doesNotMatch(writeLink(model, startingState(model)), /&s=/, 'nothing for the starting settings');
    const state = startingState(model);
    state.question = 'power';
    Object.assign(state.simulation, { replications: 1000, items: 'five-point symmetric', seed: 9, inReport: true });
    const settings = writeLink(model, state);
    assert.match(settings, /&s=1000,five-point%20symmetric,9,1&c=/);
    assert.deepEqual(readLink(model, settings), { state, message: '' });

    const question = m.simulationCheck(state);
    const runner = new m.SimulationRunner(question);
    while (runner.done() < runner.replications()) runner.next();
    state.simulation.result = { question, counts: runner.counts() };
    runner.delete();
    const link = writeLink(model, state);
    const { rejections, falseRejections, covered } = state.simulation.result.counts;
    assert.ok(link.includes(`&s=1000,five-point%20symmetric,9,1,${rejections},${falseRejections},${covered},0,0,0&c=`), link);
    assert.deepEqual(readLink(model, link), { state, message: '' });

    // A result for other inputs stays out of the link.
    const other = structuredClone(state);
    other.plan.values.subjects = 150;
    assert.deepEqual(readLink(model, writeLink(model, other)).state.simulation, { ...state.simulation, result: null });

    const spoilt = [
        '1000,normal,9', '999,normal,9,1', '1000,paired,9,1', '1000,normal,-9,1', '1000,normal,9,2',
        '1000,normal,9,1,1001,0,0,0,0,0', '1000,normal,9,1,5,5,5,0,0',
    ];
    for (const text of spoilt) {
        const { state: read, message } = readLink(model, link.replace(/&s=[^&]*/, `&s=${encodeURIComponent(text)}`));
        assert.deepEqual(read, startingState(model), text);
        assert.equal(message, m.linkIgnored([m.linkIgnoredValue('s', text, m.readSimulationLink(state, text).problem)]), text);
    }
    // Counts with no answer to check: after the study.
    const obtained = readLink(model, link.replace('q=power', 'q=obtained'));
    assert.deepEqual(obtained.state, startingState(model));
    assert.match(obtained.message, /the six counts of a result for the answer shown/);
});
