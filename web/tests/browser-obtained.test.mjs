// The Obtained alpha tab in Chromium: its answers and second alpha, the confidence beside the Type I
// error rate, item scores pasted or opened and their table, and Use for Planning.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { browserMissing, calculatorStart, inChromium, open, plain, until } from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

// The example with .70 from 2 items and 20 subjects, against .50.
function twoItems(comparison = 'none') {
    const plan = m.example();
    Object.assign(plan.values, { items: 2, obtainedAlpha: 0.7, obtainedSubjects: 20, nullAlpha: 0.5 });
    return { ...plan, comparison };
}

// What the tab's fields show, by their captions; null for a field not on show.
async function fields(p) {
    const { intervalCaptions, nullTestCaption, differenceCaption } = m.obtained();
    const shown = {};
    for (const caption of [...intervalCaptions, nullTestCaption, differenceCaption]) {
        const output = p.output(caption);
        shown[caption] = await output.count() ? plain(await output.textContent()) : null;
    }
    return shown;
}

function expectedFields(plan) {
    const { intervalCaptions, nullTestCaption, differenceCaption } = m.obtained();
    const answer = m.obtainedAnswer(plan);
    return {
        ...Object.fromEntries(intervalCaptions.map((caption, i) => [caption, answer.intervals[i]])),
        [nullTestCaption]: answer.nullTest,
        [differenceCaption]: answer.difference || null,
    };
}

async function assertFields(p, plan, what) {
    const expected = expectedFields(plan);
    const shown = await until(() => fields(p), (x) => JSON.stringify(x) === JSON.stringify(expected));
    assert.deepEqual(shown, expected, what);
    assert.equal(await until(() => p.text(p.page.locator('#report')), (x) => x === m.obtainedAnswer(plan).report),
        m.obtainedAnswer(plan).report, `${what}: the report`);
}

const confidence = (p) => p.text(p.page.locator('#confidence'));

const rows = [[4, 5, 4], [2, 3, 3], [3, 3, 4], [5, 4, 5], [1, 2, 2]];
const scores = 'q1,q2,q3\n' + rows.map((row) => row.join(',')).join('\n') + '\n';

describe('Obtained alpha', { skip }, () => {
    test('the tab answers as the model does, each second alpha with its own rows, and a link opens it again', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        assert.equal(await confidence(p), '', 'no interval on Test');
        await p.show('precision');
        assert.equal(await until(() => confidence(p), (x) => x !== ''), m.confidenceText('precision', m.example()));
        let plan = twoItems();
        await p.enter('obtained', plan);
        assert.equal(await confidence(p), '95\u00a0% interval');
        assert.ok(await p.tails().isVisible(), 'the tails can be chosen');
        assert.ok(await p.method().isDisabled(), 'no method to choose');
        assert.ok(await p.box('dropout').isDisabled(), 'no dropout');
        await assertFields(p, plan, 'typed');
        assert.deepEqual(Object.values(await fields(p)).slice(0, 3),
            ['.242 to .881', '.282 to .887; covers 94.8\u00a0%', '.437 to .963; covers 91.0\u00a0%']);

        for (const comparison of ['independent', 'same subjects', 'none']) {
            await t.test(comparison, async () => {
                plan = { ...plan, comparison };
                await p.comparison().selectOption({ label: m.comparisons().find((x) => x.name === comparison).text });
                for (const name of m.obtained().pageInputs)
                    assert.equal(await p.box(name).isVisible(), m.isShown(name, plan), `${name} shown`);
                await assertFields(p, plan, comparison);
            });
        }

        plan = { ...plan, comparison: 'independent', tails: 'one', values: { ...plan.values, typeOneRate: 0.1 } };
        await p.comparison().selectOption({ label: m.comparisons().find((x) => x.name === 'independent').text });
        await p.tails().selectOption({ label: 'one-tailed' });
        await p.box('typeOneRate').fill('.1');
        assert.equal(await until(() => confidence(p), (x) => x.startsWith('90')), '90\u00a0% interval');
        await assertFields(p, plan, 'one-tailed at .10');
        const hash = await until(() => p.page.evaluate(() => location.hash), (h) => h.includes('typeOneRate=.1000'));
        const q = await open(context, `${server.url}${hash}`, m, 'obtained', expectedFields(plan)[m.obtained().intervalCaptions[0]]);
        assert.equal(await q.tab('obtained').getAttribute('aria-selected'), 'true');
        assert.equal(await q.comparison().inputValue(), 'independent');
        await assertFields(q, plan, 'from the link');
        await context.close();
    });

    test('item scores pasted or opened fill the alpha, items and subjects and table their items', async (t) => {
        const context = await browser.newContext({ acceptDownloads: true });
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
        const p = await open(context, server.url, m);
        await p.show('obtained');
        const items = p.page.getByRole('region', { name: m.captions().itemTable, exact: true });
        const status = p.page.locator('#scoresStatus');
        assert.ok(await p.page.getByText(m.captions().noScoresYet, { exact: true }).isVisible(), 'the hint before scores');
        assert.ok(await p.page.getByRole('button', { name: m.captions().copyTable, exact: true }).isDisabled());
        const read = m.readScores(scores);
        const taken = m.withScores(m.example(), read.analysis).plan;
        const boxes = () => Promise.all(['obtainedAlpha', 'items', 'obtainedSubjects'].map((name) => p.box(name).inputValue()));
        const filled = ['obtainedAlpha', 'items', 'obtainedSubjects'].map((name) => m.boxText(name, taken.values[name]));
        const shownTable = () => items.locator('tr').evaluateAll((trs) => trs.map((tr) =>
            [...tr.children].map((cell) => cell.textContent)));
        const ways = {
            'Paste Item Scores': async (text) => {
                await p.page.evaluate((x) => navigator.clipboard.writeText(x), text);
                await p.page.getByRole('button', { name: m.captions().pasteScores, exact: true }).click();
            },
            'Ctrl+V on the tab': async (text) => {
                await p.tab('obtained').focus();
                await p.page.evaluate((x) => {
                    const data = new DataTransfer();
                    data.setData('text/plain', x);
                    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
                }, text);
            },
            'Open Item Scores…': async (text) => {
                await p.page.setInputFiles('#scoresChooser', { name: 'scores.csv', mimeType: 'text/csv', buffer: Buffer.from(text) });
            },
        };
        for (const [way, give] of Object.entries(ways)) {
            await t.test(way, async () => {
                for (const [name, text] of [['items', '7'], ['obtainedSubjects', '50']]) {
                    await p.box(name).fill(text);
                    await p.box(name).press('Tab');
                }
                await give(scores);
                assert.deepEqual(await until(boxes, (x) => x.join() === filled.join()), filled);
                assert.equal(await until(() => p.text(status), (x) => x === read.reading), read.reading);
                assert.deepEqual(await shownTable(), [read.columns, ...read.rows]);
                await assertFields(p, taken, way);
            });
        }

        await t.test('a box takes its own paste, and an empty clipboard gives no scores', async () => {
            await p.box('obtainedSubjects').focus();
            await p.page.evaluate(() => {
                const data = new DataTransfer();
                data.setData('text/plain', '1,2\n2,4\n3,5\n4,4\n');
                document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
            });
            await new Promise((resolve) => setTimeout(resolve, 300));
            assert.equal(await p.text(status), read.reading, 'not read as scores');
            await p.page.evaluate(() => navigator.clipboard.writeText(''));
            await p.page.getByRole('button', { name: m.captions().pasteScores, exact: true }).click();
            assert.equal(await until(() => p.text(status), (x) => x === m.captions().noScoresPasted), m.captions().noScoresPasted);
            assert.deepEqual(await boxes(), filled, 'nothing changed');
        });

        await t.test('Copy table and Save table…', async () => {
            await p.page.getByRole('button', { name: m.captions().copyTable, exact: true }).click();
            assert.equal(await until(() => p.page.evaluate(() => navigator.clipboard.readText()), (x) => x === read.tsv), read.tsv);
            const [download] = await Promise.all([p.page.waitForEvent('download'),
                p.page.getByRole('button', { name: m.captions().saveTable, exact: true }).click()]);
            assert.equal(download.suggestedFilename(), m.fileName('obtained', 'items', 'csv'));
            assert.equal(readFileSync(await download.path(), 'utf8'), read.csv);
        });

        await t.test('a file that holds no scores, and one too large to read', async () => {
            const bad = 'a,b\n1,2\n3,x\n4,5\n';
            await p.page.setInputFiles('#scoresChooser', { name: 'bad.csv', mimeType: 'text/csv', buffer: Buffer.from(bad) });
            const said = m.cannotReadScores('bad.csv', m.readScores(bad).problem);
            assert.equal(await until(() => p.text(status), (x) => x === said), said);
            const folder = mkdtempSync(join(tmpdir(), 'tarnik-scores-'));
            try {
                const big = join(folder, 'big.csv');
                writeFileSync(big, scores);
                truncateSync(big, 64 * 1024 * 1024 + 1);
                await p.page.setInputFiles('#scoresChooser', big);
                const refused = m.cannotReadScores('big.csv', m.scoresFileRefusal(64 * 1024 * 1024 + 1));
                assert.equal(await until(() => p.text(status), (x) => x === refused), refused);
            } finally {
                rmSync(folder, { recursive: true, force: true });
            }
            assert.deepEqual(await boxes(), filled, 'nothing changed');
            assert.deepEqual(await shownTable(), [read.columns, ...read.rows], 'the table of the scores read before');
        });

        await t.test('the table shows on this tab alone, in place of the chart and table', async () => {
            await p.show('test');
            assert.ok(await items.isHidden());
            assert.ok(await p.group('Table').isVisible());
            await p.show('obtained');
            assert.ok(await items.isVisible());
            assert.ok(await p.group('Table').isHidden());
            assert.ok(await p.group('Chart').isHidden());
        });
        await context.close();
    });

    test('Use for Planning makes the obtained alpha the planning values', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const plan = twoItems();
        await p.enter('obtained', plan);
        await assertFields(p, plan, 'typed');
        await p.page.getByRole('button', { name: m.captions().useForPlanning, exact: true }).click();
        const used = m.usedForPlanning(plan);
        assert.notEqual(used.values.planningAlpha, m.example().values.planningAlpha, 'the example plans for another alpha');
        await p.show('precision');
        assert.equal(await p.box('planningAlpha').inputValue(), m.boxText('planningAlpha', 0.7));
        const precision = m.answer('precision', used, calculatorStart).answer;
        assert.equal(await p.answerText('precision', precision), precision);
        await p.show('test');
        assert.equal(await p.box('alternativeAlpha').inputValue(), m.boxText('alternativeAlpha', 0.7));
        await context.close();
    });
});
