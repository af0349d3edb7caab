// The check by simulation in Chromium: a run beside the page with its progress and the desktop's
// counts, Cancel and the long-run question, a result for other inputs and in the report, the
// link, the page's storage and plan files that keep it, and the page running it itself where no
// worker starts.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { describe as described } from '../page/src/model.js';
import { startingState } from '../page/src/link.js';
import { browserMissing, cases, inChromium, open, page, serve, until } from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server, words;

inChromium(skip, (started) => {
    ({ m, browser, server } = started);
    words = m.simulationPanel();
});

// The panel's controls, found by their captions.
function panel(p) {
    const group = p.group(words.simulation);
    const named = (role, name) => group.getByRole(role, { name, exact: true });
    return {
        group,
        replications: group.getByLabel(words.replications, { exact: true }),
        items: group.getByLabel(words.simulationItems, { exact: true }),
        seed: group.getByLabel(words.seed, { exact: true }),
        inReport: group.getByLabel(words.includeInReport, { exact: true }),
        simulate: named('button', words.simulate),
        cancel: named('button', words.cancelSimulation),
        progress: named('progressbar', words.simulationProgress),
        result: p.output(words.simulationResult),
    };
}

// The case's inputs typed into the page, and its settings into the panel.
async function enter(p, c) {
    await p.enter(c.question, c.plan);
    const controls = panel(p);
    await controls.replications.fill(m.simulationSettingText('replications', c.simulation.replications));
    await controls.items.selectOption(c.simulation.items);
    await controls.seed.fill(m.simulationSettingText('seed', c.simulation.seed));
}

// What the result field reads once `ok` takes it.
async function resultOnceItReads(p, ok, timeout = 30000) {
    return until(() => p.text(panel(p).result), ok, timeout);
}

// The model's own result for the example's question with these values and settings.
function expectedRun(question, values, settings) {
    const state = startingState(described(m));
    Object.assign(state, { question, simulation: { ...state.simulation, ...settings } });
    Object.assign(state.plan.values, values);
    const check = m.simulationCheck(state);
    const runner = new m.SimulationRunner(check);
    try {
        while (runner.done() < runner.replications()) runner.next();
        return { text: m.simulationResultText({ question: check, counts: runner.counts() }), check };
    } finally {
        runner.delete();
    }
}

const sentence = (text) => ` By simulation: ${text.charAt(0).toLowerCase()}${text.slice(1)}`;
const report = (p) => p.text(p.page.locator('#report'));
// Read whether the bar is shown or not.
const progressValue = (p) => p.page.locator('#simulationProgress').evaluate((bar) => bar.value);
// The simulation's workers the page has running.
const workers = (p) => p.page.workers().filter((worker) => worker.url().endsWith('/simulation-worker.js')).length;

// The case of two scales with five-point items: the same subjects' design, the long path.
const sameSubjects = () => cases('simulation-cases.json').find((c) => c.question === 'twoAlphas' && c.plan.design === 'same subjects');

describe('Check by simulation', { skip }, () => {
    test('a case runs beside the page and shows what the desktop counts, on the planning questions alone', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const controls = panel(p);
        for (const question of ['test', 'power', 'precision', 'twoAlphas', 'obtained']) {
            await p.show(question);
            assert.equal(await controls.group.isVisible(), question !== 'obtained', question);
        }
        const c = sameSubjects();
        await enter(p, c);
        await controls.simulate.click();
        assert.equal(await resultOnceItReads(p, (text) => text === c.resultText), c.resultText);
        assert.equal(workers(p), 1, 'run in the worker, kept for the next run');
        assert.ok(await controls.progress.isHidden(), 'no progress once done');
        assert.ok(await controls.simulate.isEnabled() && await controls.cancel.isDisabled());
        await context.close();
    });

    test('a long run shows its progress while the page answers typing, and Cancel ends it', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const controls = panel(p);
        await p.show('power');
        await controls.replications.fill('1000000');
        await controls.simulate.click();
        assert.ok(await until(() => progressValue(p), (done) => done > 0, 15000) > 0, 'progress');
        assert.equal(await controls.progress.evaluate((bar) => bar.max), 1e6);
        assert.ok(await controls.simulate.isDisabled() && await controls.cancel.isEnabled());
        await p.box('subjects').fill('140');
        const answer = m.answer('power', { ...m.example(), values: { ...m.example().values, subjects: 140 } }, null).answer;
        assert.equal(await p.answerText('power', answer), answer, 'answered while the run goes on');
        assert.ok(await controls.progress.isVisible(), 'still running');
        assert.equal(workers(p), 1);
        await controls.cancel.click();
        assert.equal(await resultOnceItReads(p, (text) => text === words.simulationCancelled), words.simulationCancelled);
        assert.ok(await controls.progress.isHidden());
        assert.ok(await controls.simulate.isEnabled() && await controls.cancel.isDisabled());
        assert.equal(await until(() => workers(p), (n) => n === 0), 0, 'the worker ended');
        await context.close();
    });

    test('a run of the largest samples is asked for first, and Cancel stops it inside its first sample', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const controls = panel(p);
        await p.show('power');
        await p.box('items').fill('1000');
        await p.box('subjects').fill('10000000');
        const runner = new m.SimulationRunner(m.simulationCheck({ ...startingState(described(m)), question: 'power',
            plan: { ...m.example(), values: { ...m.example().values, items: 1000, subjects: 1e7 } } }));
        const asked = runner.longRunQuestion();
        runner.delete();
        assert.match(asked, /^The simulation is expected to take about .* Start it\?$/);

        for (const agreed of [false, true]) {
            let message = '';
            p.page.once('dialog', (dialog) => {
                message = dialog.message();
                if (agreed) dialog.accept();
                else dialog.dismiss();
            });
            await controls.simulate.click();
            assert.equal(await until(() => message, (x) => x !== ''), asked, 'the model\'s question');
            assert.equal(await controls.cancel.isEnabled(), agreed, agreed ? 'started' : 'nothing started');
        }
        assert.equal(await progressValue(p), 0, 'inside the first replication');
        await controls.cancel.click();
        assert.equal(await resultOnceItReads(p, (text) => text === words.simulationCancelled), words.simulationCancelled);

        // The worker that was stopped inside a sample of minutes does not hold up the next run.
        await p.box('items').fill('5');
        await p.box('subjects').fill('135');
        await controls.replications.fill('1000');
        const expected = expectedRun('power', {}, { replications: 1000 }).text;
        await controls.simulate.click();
        assert.equal(await resultOnceItReads(p, (text) => text === expected, 15000), expected);
        await context.close();
    });

    test('a result for other inputs says so, and the report gives it only while it is for the inputs shown', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const controls = panel(p);
        await p.show('power');
        await controls.replications.fill('1,000');
        await controls.replications.press('Tab');
        assert.equal(await controls.replications.inputValue(), '1000');
        await controls.simulate.click();
        const shown = expectedRun('power', {}, { replications: 1000 }).text;
        assert.equal(await resultOnceItReads(p, (text) => text === shown), shown);
        const alone = await report(p);
        assert.ok(!alone.includes('By simulation'), alone);

        await controls.inReport.check();
        assert.equal(await until(() => report(p), (text) => text !== alone), alone + sentence(shown));
        const stale = words.otherInputs + shown;
        await p.box('subjects').fill('200');
        assert.equal(await resultOnceItReads(p, (text) => text === stale), stale);
        assert.ok(!(await report(p)).includes('By simulation'), 'no sentence for other inputs');
        await p.box('subjects').fill('135');
        assert.equal(await resultOnceItReads(p, (text) => text === shown), shown);
        assert.equal(await until(() => report(p), (text) => text.endsWith(sentence(shown))), alone + sentence(shown));
        // The settings are inputs too: an arrow key moves the replications by a thousand.
        await controls.replications.press('ArrowUp');
        assert.equal(await controls.replications.inputValue(), '2000');
        assert.equal(await resultOnceItReads(p, (text) => text === stale), stale);
        await context.close();
    });

    test('the link, the page\'s storage and a plan file bring the result back', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const controls = panel(p);
        await p.show('test');
        await controls.replications.fill('2000');
        await controls.items.selectOption({ label: words.items[2].text });
        await controls.seed.fill('7');
        await controls.inReport.check();
        await controls.simulate.click();
        const settings = { replications: 2000, items: words.items[2].name, seed: 7 };
        const shown = expectedRun('test', {}, settings).text;
        assert.equal(await resultOnceItReads(p, (text) => text === shown), shown);
        const counted = /&s=2000,five-point%20skewed,7,1,(\d+,){5}\d+&c=/;
        assert.match(await until(() => p.page.evaluate(() => location.hash), (hash) => counted.test(hash)), counted,
            'the settings and the counts');

        const again = async (q, what) => {
            const shownAgain = panel(q);
            assert.equal(await resultOnceItReads(q, (text) => text === shown, 15000), shown, what);
            assert.ok(await shownAgain.inReport.isChecked(), what);
            assert.deepEqual([await shownAgain.replications.inputValue(), await shownAgain.items.inputValue(),
                await shownAgain.seed.inputValue()], ['2000', settings.items, '7'], what);
            assert.ok((await report(q)).endsWith(sentence(shown)), what);
        };
        await p.page.reload();
        await again(p, 'reloaded from its link');
        const kept = await open(context, server.url, m);
        await again(kept, 'opened without a link, from storage');

        // A result for other inputs is left out of the link, but kept in the plan file.
        await p.box('nullAlpha').fill('.65');
        await p.box('nullAlpha').press('Tab');
        assert.match(await until(() => p.page.evaluate(() => location.hash), (hash) => /&s=2000,five-point%20skewed,7,1&/.test(hash)),
            /&s=2000,five-point%20skewed,7,1&/);
        const [download] = await Promise.all([p.page.waitForEvent('download'), p.page.click('#savePlan')]);
        const file = readFileSync(await download.path(), 'utf8');
        const elsewhere = await browser.newContext();
        const q = await open(elsewhere, server.url, m);
        await q.page.setInputFiles('#planChooser', { name: 'plan.tarnikplan', mimeType: 'application/json', buffer: Buffer.from(file) });
        assert.equal(await resultOnceItReads(q, (text) => text === words.otherInputs + shown), words.otherInputs + shown);
        await q.box('nullAlpha').fill('.7');
        await again(q, 'opened from a plan file, back at its inputs');
        await elsewhere.close();
        await context.close();
    });

    test('a question the model cannot run is refused in its words', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const controls = panel(p);
        const plan = { ...m.example(), design: 'same subjects',
            values: { ...m.example().values, scaleAlpha1: 0.8, scaleAlpha2: 0.7, correlation: 0.748 } };
        await p.enter('twoAlphas', plan);
        await controls.items.selectOption('five-point skewed');
        const check = m.simulationCheck({ ...startingState(described(m)), question: 'twoAlphas', plan,
            simulation: { ...m.simulationStart(), items: 'five-point skewed' } });
        const runner = new m.SimulationRunner(check);
        const reason = runner.reason();
        runner.delete();
        assert.match(reason, /^No simulation: /);
        await controls.simulate.click();
        assert.equal(await resultOnceItReads(p, (text) => text === reason), reason);
        assert.ok(await controls.cancel.isDisabled(), 'nothing started');
        await context.close();
    });

    test('where no worker starts, the page runs the check itself, and Cancel stops it between blocks', async (t) => {
        const withoutWorker = mkdtempSync(join(tmpdir(), 'tarnik-no-simulation-worker-'));
        cpSync(page, withoutWorker, { recursive: true });
        rmSync(join(withoutWorker, 'simulation-worker.js'));
        const own = await serve(withoutWorker);
        try {
            const places = {
                'opened from its folder': pathToFileURL(join(page, 'index.html')).href,
                'served without the worker\'s script': own.url,
            };
            const c = sameSubjects();
            for (const [place, url] of Object.entries(places)) {
                await t.test(place, async () => {
                    const context = await browser.newContext();
                    const p = await open(context, url, m);
                    const controls = panel(p);
                    await enter(p, c);
                    await controls.simulate.click();
                    assert.equal(await resultOnceItReads(p, (text) => text === c.resultText), c.resultText);
                    assert.equal(workers(p), 0, 'no worker runs');

                    await p.show('power');
                    await controls.replications.fill('1000000');
                    await controls.simulate.click();
                    assert.ok(await until(() => progressValue(p), (done) => done > 0, 15000) > 0, 'progress');
                    await p.box('subjects').fill('140');
                    const answer = m.answer('power', { ...c.plan, values: { ...c.plan.values, subjects: 140 } }, null).answer;
                    assert.equal(await p.answerText('power', answer), answer, 'answered while the run goes on');
                    await controls.cancel.click();
                    assert.equal(await resultOnceItReads(p, (text) => text === words.simulationCancelled), words.simulationCancelled);
                    const stopped = await progressValue(p);
                    await new Promise((resolve) => setTimeout(resolve, 200));
                    assert.equal(await progressValue(p), stopped, 'no block after Cancel');
                    assert.ok(stopped < 1e6, `stopped at ${stopped}`);
                    await context.close();
                });
            }
            assert.ok(own.served.includes('/simulation-worker.js'), 'a worker was tried');
        } finally {
            await own.close();
            rmSync(withoutWorker, { recursive: true, force: true });
        }
    });
});
