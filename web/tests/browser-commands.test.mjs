// The page's commands in Chromium: its parts in order with links to them, Use the Calculator's
// Values, and Undo and Redo of the plan, one step for each value committed.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { describe as described } from '../page/src/model.js';
import { startingState } from '../page/src/link.js';
import { browserMissing, calculatorStart, inChromium, open, until } from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

const undoName = (p) => p.page.locator('#undo').getAttribute('aria-label');
const redoName = (p) => p.page.locator('#redo').getAttribute('aria-label');
const undoButton = (p) => p.page.getByRole('button', { name: /^Undo/ });
const redoButton = (p) => p.page.getByRole('button', { name: /^Redo/ });

// Types into a box as a person does, and leaves it with Tab.
async function commit(p, name, text) {
    await p.box(name).fill(text);
    await p.box(name).press('Tab');
}

describe('the page\'s parts', { skip }, () => {
    test('Planning comes first and the calculator second, each a link away at the top', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const headings = await p.page.locator('main h2').allTextContents();
        assert.deepEqual(headings, ['Planning', 'Calculator']);
        const links = p.page.getByRole('navigation').getByRole('link');
        assert.deepEqual(await links.allTextContents(), ['Planning', 'Calculator']);
        await p.page.keyboard.press('Tab');
        assert.equal(await p.page.evaluate(() => document.activeElement.textContent), 'Planning', 'the first stop of Tab');

        // The address keeps the plan: a link to a part moves there and leaves it be.
        await commit(p, 'power', '.9');
        const link = await until(() => p.page.evaluate(() => location.hash), (hash) => hash.includes('power=.9000'));
        await links.filter({ hasText: 'Calculator' }).click();
        assert.equal(await p.page.evaluate(() => document.activeElement.id), 'calculator');
        assert.ok(await p.calculator().isVisible());
        assert.equal(await p.page.evaluate(() => location.hash), link);
        assert.ok(await p.page.locator('#linkMessage').isHidden(), 'no message of a damaged link');

        // Opened at a part, the page shows the plan it kept, with nothing to say of the address.
        const again = await context.newPage();
        await again.goto(`${server.url}#calculator`);
        const power = again.locator('#testPower');
        assert.equal(await until(() => power.inputValue(), (text) => text === '.9000'), '.9000');
        assert.ok(await again.locator('#linkMessage').isHidden(), 'no message of a damaged link');
        await context.close();
    });
});

describe('Use the Calculator\'s Values', { skip }, () => {
    test('takes the calculator\'s five values and its tails into the plan, as one step', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.box('dropout').fill('10');
        await p.box('dropout').press('Tab');
        const at = { k: 12, r: 60, o: 75, type1: 1, power: 3 };
        await p.setCalculator(at);
        const before = { ...m.example(), values: { ...m.example().values, dropout: 10 } };
        const taken = m.withCalculator(before, at);
        assert.equal(taken.values.items, 12);
        assert.equal(taken.values.nullAlpha, 0.6);
        assert.equal(taken.values.alternativeAlpha, 0.75);
        await p.page.getByRole('button', { name: 'Use the Calculator\'s Values', exact: true }).click();
        for (const name of ['items', 'typeOneRate', 'nullAlpha', 'alternativeAlpha', 'power', 'dropout'])
            assert.equal(await p.box(name).inputValue(), m.boxText(name, taken.values[name]), name);
        assert.equal(await p.tails().inputValue(), taken.tails);
        const expected = m.answer('test', taken, at).answer;
        assert.equal(await p.answerText('test', expected), expected);
        assert.equal(await undoName(p), 'Undo Use the Calculator\'s Values');
        await undoButton(p).click();
        assert.equal(await p.box('items').inputValue(), '5');
        assert.equal(await p.box('dropout').inputValue(), m.boxText('dropout', 10), 'the step before stays');
        await context.close();
    });
});

describe('undo and redo', { skip }, () => {
    test('typing a value and leaving its box is one step, undone and redone by the buttons', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        assert.ok(await undoButton(p).isDisabled(), 'nothing to undo at first');
        assert.ok(await redoButton(p).isDisabled(), 'nothing to redo at first');
        assert.equal(await undoName(p), 'Undo');
        assert.deepEqual([await undoButton(p).textContent(), await redoButton(p).textContent()], ['Undo', 'Redo']);
        await p.box('power').click();
        await p.box('power').press('Control+a');
        await p.page.keyboard.type('0.9');
        assert.ok(await undoButton(p).isDisabled(), 'typing alone commits nothing');
        await p.page.keyboard.press('Tab');
        assert.equal(await undoName(p), 'Undo Power');
        assert.equal(await undoButton(p).getAttribute('title'), 'Undo Power');
        await undoButton(p).click();
        assert.equal(await p.box('power').inputValue(), '.8500');
        const answer = m.answer('test', m.example(), calculatorStart).answer;
        assert.equal(await p.answerText('test', answer), answer);
        assert.ok(await undoButton(p).isDisabled(), 'one step, undone');
        assert.equal(await redoName(p), 'Redo Power');
        // The link and the browser's storage follow the plan shown.
        const hash = await until(() => p.page.evaluate(() => location.hash), (x) => x.includes('power=.8500'));
        assert.match(hash, /power=\.8500/);
        assert.match(await p.page.evaluate(() => localStorage.getItem('tarnik.plan')), /power=\.8500/);
        await redoButton(p).click();
        assert.equal(await p.box('power').inputValue(), '.9000');
        assert.ok(await redoButton(p).isDisabled());
        assert.equal(await undoName(p), 'Undo Power');

        // Enter commits too; a box left with a text it does not take makes no step.
        await p.box('items').fill('12');
        await p.box('items').press('Enter');
        assert.equal(await undoName(p), 'Undo Number of items');
        await p.box('nullAlpha').fill('2');
        await p.box('nullAlpha').press('Tab');
        assert.equal(await p.box('nullAlpha').inputValue(), '.700');
        assert.equal(await undoName(p), 'Undo Number of items');
        await context.close();
    });

    test('Ctrl+Z and Ctrl+Y step the plan outside a text box, and in one are the box\'s own', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await commit(p, 'power', '.9');
        await commit(p, 'items', '12');
        await p.page.locator('#copyReport').focus();
        await p.page.keyboard.press('Control+z');
        assert.equal(await p.box('items').inputValue(), '5');
        await p.page.keyboard.press('Control+z');
        assert.equal(await p.box('power').inputValue(), '.8500');
        await p.page.keyboard.press('Control+y');
        assert.equal(await p.box('power').inputValue(), '.9000');
        await p.page.keyboard.press('Control+Shift+z');
        assert.equal(await p.box('items').inputValue(), '12');
        assert.equal(await undoName(p), 'Undo Number of items');

        // In a box, Ctrl+Z takes back the typing and leaves the plan's steps alone.
        await p.box('nullAlpha').click();
        await p.box('nullAlpha').press('End');
        await p.page.keyboard.type('5');
        assert.equal(await p.box('nullAlpha').inputValue(), '.7005');
        await p.page.keyboard.press('Control+z');
        assert.equal(await p.box('nullAlpha').inputValue(), '.700');
        assert.equal(await p.box('items').inputValue(), '12', 'the plan is not stepped back');
        assert.equal(await undoName(p), 'Undo Number of items');
        await context.close();
    });

    test('each committed value is a step named as the model names it, and undoing it shows the plan as it was', async (t) => {
        const context = await browser.newContext();
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
        const p = await open(context, server.url, m);
        const steps = m.steps();
        const table = p.group('Table');
        const scores = 'q1,q2,q3\n4,5,4\n2,3,3\n3,3,4\n5,4,5\n1,2,2\n';
        const elsewhere = startingState(described(m));
        elsewhere.plan.values.nullAlpha = 0.6;
        const planFile = m.planFile(elsewhere);
        const cases = [
            { step: 'Tails', question: 'test', read: () => p.tails().inputValue(),
                change: () => p.tails().selectOption('one') },
            { step: 'Method', question: 'test', read: () => p.method().inputValue(),
                change: () => p.method().selectOption('approximation') },
            { step: 'Criterion', question: 'precision', read: () => p.criterion().inputValue(),
                change: () => p.criterion().selectOption('assurance') },
            { step: 'Design', question: 'twoAlphas', read: () => p.design().inputValue(),
                change: () => p.design().selectOption('same subjects') },
            { step: 'Second alpha', question: 'obtained', read: () => p.comparison().inputValue(),
                change: () => p.comparison().selectOption('independent') },
            { step: 'Number of subjects', question: 'power', read: () => p.box('subjects').inputValue(),
                change: () => commit(p, 'subjects', '200') },
            { step: 'Table', question: 'test', read: () => table.getByLabel('Rows from', { exact: true }).inputValue(),
                change: async () => {
                    await table.getByLabel('Rows from', { exact: true }).fill('.8');
                    await table.getByLabel('Rows from', { exact: true }).press('Tab');
                } },
            { step: 'Table', question: 'test', read: () => table.getByLabel(m.captions().tableColumns, { exact: true }).inputValue(),
                change: () => table.getByLabel(m.captions().tableColumns, { exact: true }).selectOption('power') },
            { step: 'Allow for dropout', question: 'test', read: () => p.page.locator('#allowForDropout').isChecked(),
                change: () => p.page.locator('#allowForDropout').check() },
            { step: steps.openPlan, question: 'test', read: () => p.box('nullAlpha').inputValue(),
                change: () => p.page.setInputFiles('#planChooser', { name: 'other.tarnikplan', mimeType: 'application/json',
                    buffer: Buffer.from(planFile) }) },
            { step: steps.planning, question: 'obtained', read: () => p.page.locator('#precisionPlanningAlpha').inputValue(),
                before: () => commit(p, 'obtainedAlpha', '.6'),
                change: () => p.page.getByRole('button', { name: m.captions().useForPlanning, exact: true }).click() },
            { step: steps.scores, question: 'obtained', read: () => p.box('obtainedSubjects').inputValue(),
                change: async () => {
                    await p.page.evaluate((x) => navigator.clipboard.writeText(x), scores);
                    await p.page.getByRole('button', { name: m.captions().pasteScores, exact: true }).click();
                } },
        ];
        for (const c of cases) {
            await t.test(`${c.step} on the ${c.question} tab`, async () => {
                await p.show(c.question);
                await c.before?.();
                const was = await c.read();
                await c.change();
                const now = await until(c.read, (x) => x !== was);
                assert.notEqual(now, was, 'the change is shown');
                assert.equal(await until(() => undoName(p), (x) => x === `Undo ${c.step}`), `Undo ${c.step}`);
                // Undone from another tab, the step comes back to its own.
                await p.show(c.question === 'test' ? 'power' : 'test');
                await undoButton(p).click();
                assert.equal(await p.tab(c.question).getAttribute('aria-selected'), 'true', 'the tab of the step');
                assert.equal(await c.read(), was, 'undone');
                assert.equal(await redoName(p), `Redo ${c.step}`);
                await redoButton(p).click();
                await p.show(c.question);
                assert.equal(await c.read(), now, 'redone');
            });
        }
        await context.close();
    });
});
