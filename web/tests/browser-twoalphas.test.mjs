// The Two alphas question in Chromium: what each design shows and reads, the bound on the totals'
// correlation, and links with the design, old Two groups links among them.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { describe as described } from '../page/src/model.js';
import { startingState } from '../page/src/link.js';
import {
    browserMissing, calculatorStart, inChromium, oldTwoGroupsLink, open, plain, shownTable, until, wholeTable,
} from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

function withValues(plan, values) {
    return { ...plan, values: { ...plan.values, ...values } };
}

function designText(name) {
    return m.designs().find((x) => x.name === name).text;
}

describe('Two alphas', { skip }, () => {
    test('each design shows its own rows, fixes the method where it has one, and keeps the table to its inputs',
        async (t) => {
            const context = await browser.newContext();
            const p = await open(context, server.url, m);
            await p.show('twoAlphas');
            const question = p.questions.twoAlphas;
            const shared = Object.values(p.inputs).filter((x) => x.shared).map((x) => x.name);
            const group = p.group('Table');
            const rows = group.getByLabel('Down the rows', { exact: true });
            const columns = group.getByLabel('Across the columns', { exact: true });
            // A table over an input that only independent groups have.
            let state = { ...startingState(described(m)), question: 'twoAlphas' };
            state.tables.twoAlphas = m.withAxisInput('twoAlphas', state.tables.twoAlphas, 'rows', 'alpha1');
            await rows.selectOption({ label: p.inputs.alpha1.caption });
            for (const design of ['same subjects', 'independent', 'same subjects']) {
                await t.test(design, async () => {
                    await p.design().selectOption({ label: designText(design) });
                    const moved = m.withDesign(state, design);
                    state = { ...state, plan: moved.plan, tables: moved.tables };
                    const { plan } = state;
                    const table = state.tables.twoAlphas;
                    for (const name of question.pageInputs)
                        assert.equal(await p.box(name).isVisible(), m.isShown(name, plan), `${name} shown`);
                    for (const name of shared)
                        assert.equal(await p.box(name).isEnabled(), m.isEnabled('twoAlphas', name, plan), `${name} enabled`);
                    const fixed = m.fixedMethod('twoAlphas', plan);
                    assert.equal(await p.method().isEnabled(), !fixed, 'the Method box is enabled');
                    assert.equal(await p.method().inputValue(), fixed || plan.method, 'the method shown');

                    const offered = question.inputs.filter((name) => p.inputs[name].table && m.isShown(name, plan));
                    for (const select of [rows, columns]) {
                        assert.deepEqual(await select.locator('option').evaluateAll((os) => os.map((o) => o.value)), offered,
                            'the table offers the inputs shown');
                    }
                    assert.deepEqual([await rows.inputValue(), await columns.inputValue()], [table.rows, table.columns]);
                    assert.ok(m.isShown(table.rows, plan) && m.isShown(table.columns, plan), 'the table runs over inputs shown');
                    const expected = wholeTable(m, 'twoAlphas', plan, table.rows, table.rowsRange, table.columns,
                        table.columnsRange, false);
                    assert.equal(expected.problem, '', 'the model makes the table');
                    const { csv: _, problem: __, ...layout } = expected;
                    assert.deepEqual(await until(() => shownTable(group), (x) => isDeepStrictEqual(x, layout)), layout);

                    const answer = m.answer('twoAlphas', plan, calculatorStart);
                    assert.equal(await p.answerText('twoAlphas', answer.answer), answer.answer);
                    const details = (await p.panel().locator('.details p').allTextContents()).map(plain);
                    assert.deepEqual(details, answer.details, 'the details');
                    const chart = m.chartOf('twoAlphas', plan).name;
                    assert.equal(await until(() => p.page.getByLabel(chart, { exact: true }).filter({ visible: true }).count(),
                        (n) => n === 1), 1, `one "${chart}"`);
                });
            }
            await context.close();
        });

    test('a correlation above what the alphas allow says so, and the answer is the model\'s', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const plan = { ...m.example(), design: 'same subjects' };
        await p.enter('twoAlphas', plan);
        const problem = p.panel().getByRole('status').filter({ hasText: /\S/ }).and(p.page.locator('.inputs-problem'));
        for (const correlation of [0.9, 0.5, 0.75]) {
            const expected = m.answer('twoAlphas', withValues(plan, { correlation }), calculatorStart);
            await p.box('correlation').fill(m.boxText('correlation', correlation));
            assert.equal(await p.answerText('twoAlphas', expected.answer), expected.answer, `answer at ${correlation}`);
            const said = await until(async () => (await problem.count() ? plain(await problem.textContent()) : ''),
                (text) => text === expected.problem);
            assert.equal(said, expected.problem, `the message at ${correlation}`);
        }
        assert.match(m.answer('twoAlphas', withValues(plan, { correlation: 0.9 }), calculatorStart).problem,
            /^Correlation of the scale totals: at most \.748, /);
        await p.design().selectOption({ label: designText('independent') });
        assert.equal(await until(() => problem.count(), (n) => n === 0), 0, 'no message for independent groups');
        await context.close();
    });

    test('an old Two groups link opens Two alphas with equal groups and its answer', async () => {
        const context = await browser.newContext();
        const expected = '77 in group 1 and 77 in group 2 (154 subjects)';
        const p = await open(context, `${server.url}#${oldTwoGroupsLink}`, m, 'twoAlphas', expected);
        assert.equal(await p.tab('twoAlphas').getAttribute('aria-selected'), 'true');
        assert.equal(await p.design().inputValue(), 'independent');
        for (const [name, value] of [['items1', 8], ['items2', 8], ['sizeRatio', 1], ['alpha1', 0.85], ['alpha2', 0.7]])
            assert.equal(await p.box(name).inputValue(), m.boxText(name, value), name);
        assert.equal(await p.page.getByRole('alert').filter({ hasText: /\S/ }).count(), 0, 'no alert');
        assert.equal(await p.group('Table').getByLabel('Across the columns', { exact: true }).inputValue(), 'items2');
        await context.close();
    });

    test('a link opens the design with its inputs and answer', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const plan = withValues({ ...m.example(), design: 'same subjects' }, { scaleItems1: 12, correlation: 0.3 });
        await p.enter('twoAlphas', plan);
        const expected = m.answer('twoAlphas', plan, calculatorStart);
        await p.answerText('twoAlphas', expected.answer);
        const hash = await until(() => p.page.evaluate(() => location.hash),
            (h) => new URLSearchParams(h.slice(1)).get('correlation') === m.boxText('correlation', 0.3));
        assert.equal(new URLSearchParams(hash.slice(1)).get('design'), 'same subjects', `the link ${hash}`);

        const q = await open(context, `${server.url}${hash}`, m, 'twoAlphas', expected.answer);
        assert.equal(await q.design().inputValue(), 'same subjects');
        for (const name of q.questions.twoAlphas.pageInputs) {
            assert.equal(await q.box(name).isVisible(), m.isShown(name, plan), `${name} shown`);
            assert.equal(m.readInput(name, await q.box(name).inputValue()).value, plan.values[name], name);
        }
        assert.ok(await q.method().isDisabled(), 'the Method box is disabled');
        await context.close();
    });
});
