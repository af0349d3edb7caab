// The model compiled to WebAssembly against the cases the desktop's own tests check: the same
// number texts and the same answers, character for character.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test as run } from 'node:test';
import { describe } from '../page/src/model.js';
import { startingState } from '../page/src/link.js';
import { cases, loadModel, page, wholeTable } from './support.mjs';

const built = existsSync(join(page, 'tarnik-model.js'));
const m = built ? await loadModel() : null;
const test = (name, body) => run(name, { skip: !built && `the model is not built in ${page}: scripts/web` }, body);

test('number texts as the desktop writes them', () => {
    for (const c of cases('numbertext-cases.json')) {
        const value = { nan: NaN, inf: Infinity, '-inf': -Infinity }[c.value] ?? c.value;
        const name = `${c.function}(${JSON.stringify(c.value ?? c.text)})`;
        switch (c.function) {
        case 'decimalText':
            assert.equal(m.decimalText(value, c.most, c.least), c.text, name);
            break;
        case 'proportionText':
            assert.equal(m.proportionText(value, c.most), c.text, name);
            break;
        case 'resultText':
            assert.equal(m.resultText(value), c.text, name);
            break;
        case 'groupedText':
            assert.equal(m.groupedText(value), c.text, name);
            break;
        case 'readNumber':
            assert.equal(m.readNumber(c.text), c.value, name);
            break;
        default:
            assert.fail(`no such function: ${c.function}`);
        }
    }
});

test('answers, details, notes and reports as the desktop gives them', () => {
    for (const c of cases('planning-cases.json')) {
        const answer = m.answer(c.question, c.plan, c.calculator ?? null);
        const name = `${c.question} ${JSON.stringify(c.plan)}`;
        assert.deepEqual(
            {
                answer: answer.answer,
                recruit: answer.recruit,
                details: answer.details,
                note: answer.note,
                report: answer.report,
            },
            { answer: c.answer, recruit: c.recruit, details: c.details, note: c.note, report: c.report },
            name);
    }
});

test('tables as the desktop writes them', () => {
    const plan = m.example();
    for (const c of cases('table-cases.json')) {
        const table = wholeTable(m, c.question, { ...plan, values: { ...plan.values, dropout: c.dropout }, method: c.method },
            c.rows.input, c.rows, c.columns.input, c.columns, c.toRecruit);
        assert.equal(table.problem, '', c.question);
        assert.equal(table.csv, c.csv, c.question);
        // The rows the page asks for one slice at a time are the CSV's, shown with their
        // thousands grouped.
        const cells = table.csv.trimEnd().split('\r\n').slice(2).map((line) => line.split(',').slice(1));
        assert.deepEqual(table.cells.map((row) => row.map((cell) => cell.replaceAll(',', ''))), cells, c.question);
    }
});

test('typed text read as the desktop reads it', () => {
    for (const c of cases('input-cases.json')) {
        const reading = c.table ? m.readTableValue(c.input, c.text) : m.readInput(c.input, c.text);
        assert.deepEqual(
            { state: reading.state, value: Number.isNaN(reading.value) ? null : reading.value, problem: reading.problem },
            { state: c.state, value: c.value, problem: c.problem },
            `${c.input}${c.table ? ' table' : ''} ${JSON.stringify(c.text)}`);
    }
});

test('steps land on the decimals a box shows, and leaving a box says what it kept', () => {
    const boxes = cases('box-cases.json');
    const valueOf = (c, text) => (c.table ? m.readTableValue(c.input, text) : m.readInput(c.input, text)).value;
    for (const c of boxes.steps) {
        const name = `${c.input}${c.table ? ' table' : ''} ${c.from} by ${c.steps}`;
        assert.equal(m.steppedValue(c.input, c.table, valueOf(c, c.from), c.steps), valueOf(c, c.to), name);
    }
    for (const c of boxes.leaving) {
        const name = `${c.input}${c.table ? ' table' : ''} ${JSON.stringify(c.text)}`;
        assert.equal(m.keptText(c.input, c.table, c.text, valueOf(c, c.entered)), c.note, name);
    }
});

test('plan files read as the desktop reads them, each value as its box reads it', () => {
    const { base, cases: planCases } = cases('plan-cases.json');
    for (const c of planCases) {
        const file = structuredClone(base);
        for (const [path, value] of Object.entries(c.set)) {
            const keys = path.split('/');
            const last = keys.pop();
            keys.reduce((object, key) => object[key], file)[last] = value;
        }
        const reading = m.readPlan(JSON.stringify(file));
        assert.equal(reading.problem, c.problem, c.name);
        if (!c.problem) assert.deepEqual(reading.state.plan, m.example(), c.name);
    }
});

test('simulations count as the desktop counts them, a block at a time', () => {
    let split = 0; // cases run in more than one block, whose counts add up to the desktop's whole run
    for (const c of cases('simulation-cases.json')) {
        const name = `${c.question} ${c.simulation.items} seed ${c.simulation.seed}`;
        const state = { ...startingState(describe(m)), plan: c.plan, question: c.question,
            simulation: { ...m.simulationStart(), ...c.simulation } };
        const question = m.simulationCheck(state);
        const runner = new m.SimulationRunner(question);
        try {
            assert.equal(runner.reason(), '', name);
            let blocks = 0;
            while (runner.done() < c.simulation.replications && blocks <= c.simulation.replications) {
                runner.next();
                ++blocks;
            }
            split += blocks > 1;
            const counts = runner.counts();
            assert.deepEqual(counts, { replications: c.simulation.replications, ...c.counts }, name);
            const result = { question, counts };
            assert.equal(m.simulationResultText(result), c.resultText, name);
            // What the page shows and reports of it, while it is for the inputs shown.
            state.simulation = { ...state.simulation, inReport: true, result };
            assert.equal(m.simulationShown(state), c.resultText, name);
            assert.ok(m.planReport(state).endsWith(` By simulation: ${c.resultText.charAt(0).toLowerCase()}${c.resultText.slice(1)}`), name);
        } finally {
            runner.delete();
        }
    }
    assert.ok(split > 0, 'some case runs in several blocks');
});
