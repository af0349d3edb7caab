// The page in Chromium, used as a person would: boxes found by their labels, answers read from the
// outputs a screen reader announces, against the desktop model's answers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import {
    browserMissing, calculatorStart, cases, inChromium, open, plain, shownTable, tabsOf, until, wholeCurve, wholeTable,
} from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

const planning = cases('planning-cases.json');
const waiting = 'Waiting for a valid value';

function withValues(plan, values) {
    return { ...plan, values: { ...plan.values, ...values } };
}

// Spaces and hyphens that look alike, spelled out.
const spelled = (text) => JSON.stringify(text).replace(/[\u00a0\u2009\u202f\u2011]/g,
    (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);

// Every element showing exactly `text`, so that a space where a no-break space belongs is caught.
async function assertShown(p, text, what) {
    const texts = (await p.shown(text).allTextContents()).map(plain);
    assert.ok(texts.includes(text), `${what}: ${spelled(text)} is not on the page${
        texts.length ? `; found ${texts.map(spelled).join(', ')}` : ''}`);
}

async function assertNotShown(p, text, what) {
    assert.equal(await p.shown(text).count(), 0, `${what}: ${JSON.stringify(text)} is still on the page`);
}

describe('answers on the page', { skip }, () => {
    test('each planning case as the desktop answers it', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const details = new Set(planning.flatMap((c) => c.details));
        const notes = new Set(planning.map((c) => c.note).filter(Boolean));
        for (const c of planning) {
            const calculator = c.calculator ?? calculatorStart;
            const name = `${c.question}, ${c.plan.method}, ${c.plan.tails}-tailed, ${c.plan.criterion}: ${c.answer}` +
                (c.calculator ? ' (calculator set)' : '');
            await t.test(name, async () => {
                await p.setCalculator(calculator);
                await p.enter(c.question, c.plan);
                assert.equal(await p.answerText(c.question, c.answer), c.answer, 'answer');
                assert.equal(await p.text(p.recruit()), c.recruit, 'Allowing for dropout');
                for (const line of c.details)
                    await assertShown(p, line, 'details');
                for (const line of details)
                    if (!c.details.includes(line) && line !== c.answer)
                        await assertNotShown(p, line, 'details of another plan');
                await assertShown(p, c.report, 'report');
                // The cases' notes come with the calculator they were given; without one the page's
                // calculator is at its start, which may ask the same question.
                const note = c.calculator ? c.note : m.answer(c.question, c.plan, calculator).note;
                if (note)
                    await assertShown(p, note, 'note');
                for (const other of notes)
                    if (other !== note)
                        await assertNotShown(p, other, 'note');
            });
        }
        assert.deepEqual(p.errors, [], 'errors in the page');
        await context.close();
    });

    test('the note goes when the calculator asks another question', async () => {
        const c = planning.find((x) => x.calculator && x.note);
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.setCalculator(c.calculator);
        await p.enter(c.question, c.plan);
        await p.answerText(c.question, c.answer);
        await assertShown(p, c.note, 'note');
        await p.slider('k').press('ArrowRight');
        const moved = { ...c.calculator, k: c.calculator.k + 1 };
        const note = m.answer(c.question, c.plan, moved).note;
        assert.notEqual(note, c.note, 'the model gives the same note for another calculator question');
        await until(() => p.shown(c.note).count(), (n) => n === 0);
        await assertNotShown(p, c.note, 'note after the calculator moved');
        if (note)
            await assertShown(p, note, 'note after the calculator moved');
        await context.close();
    });
});

describe('beside the answer', { skip }, () => {
    const rounding = 'Powers and chances are rounded down, so that they never overstate.';

    test('the model\'s rounding note, once on each tab that gives a power or a chance', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const approximation = { ...m.example(), method: 'approximation' };
        const cases = [...tabsOf(m).map((question) => ({ question, plan: m.example() })),
            { question: m.questions()[0], plan: approximation }];
        for (const { question, plan } of cases) {
            await t.test(`${question.tab}, ${plan.method}`, async () => {
                await p.enter(question.name, plan);
                const expected = m.roundingNoteOf(question.name, plan) ? 1 : 0;
                const shown = () => p.panel().getByText(rounding, { exact: true }).filter({ visible: true }).count();
                assert.equal(await until(shown, (n) => n === expected), expected);
            });
        }
        assert.equal(m.roundingNoteOf('test', approximation), '', 'the approximation\'s answer gives no power');
        await context.close();
    });

    test('a width the planning value leaves no room for is warned of, and Precision reads no method', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.show('precision');
        assert.ok(await p.method().isDisabled(), 'no method to choose');
        const warning = 'An interval must fit between 0 and 1: a width of .90 around .80 cannot; at most .40 can.';
        const plan = { ...m.example(), values: { ...m.example().values, planningAlpha: 0.8, width: 0.9 } };
        assert.equal(m.warningOf('precision', plan), warning);
        await p.enter('precision', plan);
        const shown = () => p.panel().getByText(warning, { exact: true }).filter({ visible: true }).count();
        assert.equal(await until(shown, (n) => n === 1), 1, 'the warning');
        await p.box('width').fill('.4');
        assert.equal(await until(shown, (n) => n === 0), 0, 'no warning where the interval fits');
        await context.close();
    });
});

describe('what each question reads', { skip }, () => {
    test('the Study group follows the question', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const plan = m.example();
        const shared = m.inputs().filter((x) => x.shared).map((x) => x.name);
        for (const question of tabsOf(m)) {
            await t.test(question.tab, async () => {
                await p.show(question.name);
                if (question.sides === 'chosen') {
                    assert.ok(await p.tails().isVisible(), 'the tails can be chosen');
                } else {
                    assert.ok(!await p.tails().isVisible(), 'no choice of tails');
                    assert.ok(await p.study().getByText('two-sided', { exact: true }).isVisible(), '"two-sided" instead');
                }
                assert.equal(await p.method().isEnabled(), !m.fixedMethod(question.name, plan) && m.readsMethod(question.name),
                    'the Method box is enabled');
                for (const name of shared)
                    assert.equal(await p.box(name).isEnabled(), m.isEnabled(question.name, name, plan), `${name} is enabled`);
                for (const name of question.pageInputs)
                    assert.equal(await p.box(name).isVisible(), m.isShown(name, plan), `${name} is on the ${question.tab} tab`);
            });
        }
        await context.close();
    });

    test('the Assurance box is read under the Assurance criterion only', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.show('precision');
        for (const criterion of m.criteria()) {
            await t.test(criterion.text, async () => {
                await p.criterion().selectOption({ label: criterion.text });
                const read = m.isEnabled('precision', 'assurance', { ...m.example(), criterion: criterion.name });
                assert.equal(await until(() => p.box('assurance').isEnabled(), (x) => x === read), read, 'the box is enabled');
                const expected = m.answer('precision', { ...m.example(), criterion: criterion.name }, calculatorStart);
                assert.equal(await p.answerText('precision', expected.answer), expected.answer);
            });
        }
        await context.close();
    });
});

describe('the chart', { skip }, () => {
    // What the page may say of a point: any point of the curve, or one a few steps from the answer.
    function pointTexts(question, plan) {
        const curve = wholeCurve(m, question.name, plan);
        const step = m.inputs().find((x) => x.name === m.chartOf(question.name, plan).along).step;
        const xs = [...curve.xs];
        for (let i = -5; i <= 5; i++)
            xs.push(curve.current.x + i * step);
        return new Set(xs.map((x) => m.pointText(question.name, plan, x)));
    }

    test('the arrow keys on the chart read its points', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        for (const question of m.questions()) {
            await t.test(question.tab, async () => {
                await p.show(question.name);
                // The chart takes the tab's name at once, and its curve, described in its summary, once
                // worked out: keys read nothing before, as on a busy machine they may come.
                const { name } = m.chartOf(question.name, m.example());
                const chart = p.page.getByLabel(name, { exact: true }).filter({ visible: true });
                await until(() => chart.count(), (n) => n > 0);
                assert.equal(await chart.count(), 1, `one "${name}"`);
                const summary = await until(() => p.page.locator('#chartSummary').textContent(), (x) => x.length > 0, 30000);
                assert.ok(summary, 'the curve is drawn');
                const texts = pointTexts(question, m.example());
                const said = async () => {
                    const group = p.group('Chart');
                    // What is announced: a live region's text or the chart's value text.
                    const all = [...(await group.locator('output, [aria-live], [role=status]').allTextContents()).map(plain),
                        ...await group.locator('[aria-valuetext]').evaluateAll((es) => es.map((e) => e.getAttribute('aria-valuetext')))];
                    return [...texts].filter((text) => all.some((x) => x?.includes(text)));
                };
                await chart.focus();
                const read = [];
                for (const key of ['ArrowRight', 'ArrowRight', 'ArrowLeft']) {
                    const before = read.at(-1);
                    await p.page.keyboard.press(key);
                    const now = await until(said, (x) => x.length === 1 && x[0] !== before);
                    assert.equal(now.length, 1, `after ${key}, the chart should read one point; it reads ${JSON.stringify(now)}`);
                    read.push(now[0]);
                }
                assert.notEqual(read[0], read[1], 'ArrowRight moves along the curve');
                assert.equal(read[2], read[0], 'ArrowLeft comes back');
            });
        }
        await context.close();
    });
});

describe('the chart by touch', { skip }, () => {
    test('a tap reads the point nearest it, which stays read', async () => {
        const context = await browser.newContext({ hasTouch: true });
        const p = await open(context, server.url, m);
        await until(() => p.page.locator('#chartSummary').textContent(), (x) => x.length > 0, 30000);
        const curve = wholeCurve(m, 'test', m.example());
        const xs = curve.xs.filter((x, i) => Number.isFinite(curve.ys[i]));
        const plot = await p.page.locator('#chart .plot').boundingBox();
        const reading = p.page.locator('#chartReading');
        for (const [edge, x, nearest] of [['left', plot.x + 1, xs[0]], ['right', plot.x + plot.width - 1, xs.at(-1)]]) {
            await p.page.touchscreen.tap(x, plot.y + plot.height / 2);
            const expected = m.pointText('test', m.example(), nearest);
            assert.equal(await until(() => p.text(reading), (text) => text === expected), expected, `a tap at the ${edge} edge`);
        }
        await context.close();
    });
});

describe('references', { skip }, () => {
    test('the references are the desktop\'s, in italics where it sets them so', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const html = m.references();
        const expected = await p.page.evaluate((h) => {
            const d = document.createElement('div');
            d.innerHTML = h;
            return { paragraphs: [...d.querySelectorAll('p')].map((e) => e.textContent),
                italics: [...d.querySelectorAll('i')].map((e) => e.textContent) };
        }, html);
        assert.ok(expected.paragraphs.length > 0, 'the model lists references');
        const group = p.group('References');
        const shown = (await group.locator('p').allTextContents()).map(plain);
        assert.deepEqual(shown, expected.paragraphs.map(plain));
        const italics = (await group.locator('i, em, cite').allTextContents()).map(plain);
        assert.deepEqual(italics, expected.italics.map(plain));
        await context.close();
    });
});

describe('the calculator', { skip }, () => {
    // The value each slider shows, read from the outputs beside them.
    async function shownValues(p) {
        return (await p.calculator().locator('output').allTextContents()).map(plain);
    }

    async function assertCalculator(p, positions, what) {
        const expected = m.calculator(positions);
        const line = `Number of subject needed = ${expected.result}`;
        await until(() => p.calculator().textContent(), (text) => plain(text).includes(line));
        assert.ok(plain(await p.calculator().textContent()).includes(line), `${what}: no "${line}"`);
        const values = await shownValues(p);
        for (const position of ['k', 'r', 'o', 'type1', 'power'])
            assert.ok(values.includes(expected[position]),
                `${what}: ${position} should show ${expected[position]}; the outputs show ${JSON.stringify(values)}`);
    }

    test('opens at Bonett\'s first example', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        assert.equal(m.calculator(calculatorStart).result, '266');
        await assertCalculator(p, calculatorStart, 'at load');
        assert.ok(plain(await p.calculator().textContent()).includes('Number of subject needed = 266'));
        await context.close();
    });

    test('a slider moved with the keyboard changes its value and the result', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const positions = { ...calculatorStart };
        const moves = [
            { slider: 'k', key: 'ArrowRight', by: 1 },
            { slider: 'r', key: 'ArrowRight', by: 1 },
            { slider: 'o', key: 'ArrowLeft', by: -1 },
            { slider: 'type1', key: 'ArrowRight', by: 1 },
            { slider: 'power', key: 'ArrowLeft', by: -1 },
            { slider: 'k', key: 'Home', to: 2 },
            { slider: 'power', key: 'End', to: 8 },
        ];
        for (const move of moves) {
            await t.test(`${move.slider}: ${move.key}`, async () => {
                const before = m.calculator(positions);
                positions[move.slider] = move.to ?? positions[move.slider] + move.by;
                await p.slider(move.slider).focus();
                await p.page.keyboard.press(move.key);
                await assertCalculator(p, positions, `after ${move.key} on ${move.slider}`);
                const now = m.calculator(positions);
                if (move.by)
                    assert.notEqual(now[move.slider], before[move.slider], 'the move changes the value');
            });
        }
        await context.close();
    });
});

describe('links', { skip }, () => {
    test('a link opens the same plan, answers and calculator', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const plan = withValues(m.example(), { items: 8, dropout: 15, subjects: 200 });
        plan.tails = 'one';
        await p.enter('power', plan);
        await p.slider('k').focus();
        await p.page.keyboard.press('ArrowRight');
        const calculator = { ...calculatorStart, k: 3 };
        const expected = m.answer('power', plan, calculator);
        assert.equal(await p.answerText('power', expected.answer), expected.answer);
        const result = `Number of subject needed = ${m.calculator(calculator).result}`;
        await until(() => p.calculator().textContent(), (text) => plain(text).includes(result));
        const rowsTo = (x) => x.group('Table').getByLabel('Rows to', { exact: true });
        await rowsTo(p).fill('250');

        const hash = await until(() => p.page.evaluate(() => location.hash),
            (h) => m.readInput('subjects', new URLSearchParams(h.slice(1)).get('subjects') ?? '').value === 200 &&
                (new URLSearchParams(h.slice(1)).get('t.power') ?? '').includes('250'));
        const fields = new URLSearchParams(hash.slice(1));
        assert.deepEqual([fields.get('q'), fields.get('tails')], ['power', 'one'], `the link ${hash}`);
        for (const name of ['items', 'dropout', 'subjects'])
            assert.equal(m.readInput(name, fields.get(name) ?? '').value, plan.values[name], `${name} in the link ${hash}`);

        const q = await open(context, `${server.url}${hash}`, m, 'power', expected.answer);
        assert.equal(await q.tab('power').getAttribute('aria-selected'), 'true', 'the Power tab is selected');
        assert.equal(await q.answerText('power', expected.answer), expected.answer, 'answer');
        assert.equal(await q.text(q.recruit()), expected.recruit, 'Allowing for dropout');
        for (const name of m.questions().find((x) => x.name === 'power').inputs)
            assert.equal(m.readInput(name, await q.box(name).inputValue()).value, plan.values[name], name);
        assert.equal(await q.tails().inputValue(), await p.tails().inputValue(), 'tails');
        assert.ok(plain(await q.calculator().textContent()).includes(result), `calculator: ${result}`);
        const rows = m.questions().find((x) => x.name === 'power').tableRows;
        assert.equal(m.readTableValue(rows, await rowsTo(q).inputValue()).value, 250, 'the table\'s rows end at 250');
        assert.equal(await q.page.getByRole('alert').filter({ hasText: /\S/ }).count(), 0, 'no alert');
        await context.close();
    });

    test('a value a box goes back to on leaving it is the one it was entered with, and in the link', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const box = p.box('items');
        await box.fill('50');
        await box.press('Tab');
        await box.focus();
        await box.fill('500');
        await box.fill('5000');
        assert.notEqual(m.readInput('items', '5000').state, 'valid', '5000 items is no value');
        // Long enough for the link to have been written, had it been written while 5000 stood.
        await p.page.waitForTimeout(500);
        await box.press('Tab');
        assert.equal(await box.inputValue(), m.boxText('items', 50), 'the box goes back to 50, not 500');
        assert.equal(await p.page.locator('#itemsProblem').textContent(), 'Number of items: 5000 is above 1000; kept 50');
        const hash = await until(() => p.page.evaluate(() => location.hash),
            (h) => new URLSearchParams(h.slice(1)).get('items') === m.boxText('items', 50));
        assert.equal(new URLSearchParams(hash.slice(1)).get('items'), m.boxText('items', 50), `the link ${hash}`);
        await context.close();
    });

    const damaged = [
        { hash: 'items=abc&power=2', ignored: ['items', 'power'] },
        { hash: 'q=test&items=5&nullAlpha=1.5&alternativeAlpha=.80', ignored: ['nullAlpha'] },
        { hash: 'q=test&dropout=-3&method=best', ignored: ['dropout', 'method'] },
    ];
    for (const link of damaged) {
        test(`a damaged link (#${link.hash}) opens the starting example and names what it ignored`, async () => {
            const context = await browser.newContext();
            const p = await open(context, `${server.url}#${link.hash}`, m);
            const example = m.example();
            for (const name of m.questions().find((x) => x.name === 'test').inputs) {
                const shown = await p.box(name).inputValue();
                assert.equal(m.readInput(name, shown).value, example.values[name], `${name} shows ${shown}`);
            }
            const alert = p.page.getByRole('alert').filter({ hasText: /\S/ });
            assert.equal(await alert.count(), 1, 'one alert');
            const said = plain(await alert.textContent());
            const inputs = Object.fromEntries(m.inputs().map((x) => [x.name, x]));
            for (const name of link.ignored) {
                const caption = inputs[name]?.caption ?? { method: 'Method', tails: 'tails' }[name];
                assert.ok(said.includes(name) || said.includes(caption),
                    `the alert "${said}" does not name ${name}`);
            }
            await context.close();
        });
    }
});

describe('report and table', { skip }, () => {
    test('Copy report puts the report on the clipboard', async (t) => {
        const context = await browser.newContext();
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
        const p = await open(context, server.url, m);
        for (const question of m.questions()) {
            await t.test(question.tab, async () => {
                await p.show(question.name);
                const report = m.answer(question.name, m.example(), calculatorStart).report;
                await assertShown(p, report, 'report');
                await p.page.evaluate(() => navigator.clipboard.writeText(''));
                await p.page.getByRole('button', { name: 'Copy report', exact: true }).click();
                const copied = await until(() => p.page.evaluate(() => navigator.clipboard.readText()), (x) => x !== '');
                assert.equal(copied, report);
            });
        }
        await context.close();
    });

    test('Download CSV saves the table the model makes', async (t) => {
        const context = await browser.newContext({ acceptDownloads: true });
        const p = await open(context, server.url, m);
        const inputs = Object.fromEntries(m.inputs().map((x) => [x.name, x]));
        const dropout = p.page.getByLabel('Allow for dropout', { exact: true });
        const plans = [
            { question: 'test', values: {} },
            { question: 'test', values: { items: 8 }, toggle: true },
            { question: 'power', values: {} },
            { question: 'precision', values: {} },
            { question: 'twoAlphas', values: {} },
        ];
        for (const { question, values, toggle } of plans) {
            await t.test(`${question} ${JSON.stringify(values)}${toggle ? ', dropout toggled' : ''}`, async () => {
                const plan = withValues(m.example(), values);
                await p.enter(question, plan);
                if (toggle)
                    await dropout.setChecked(!await dropout.isChecked());
                const q = m.questions().find((x) => x.name === question);
                const rows = inputs[q.tableRows].table;
                const columns = inputs[q.tableColumns].table;
                const expected = wholeTable(m, question, plan, q.tableRows, rows, q.tableColumns, columns,
                    await dropout.isChecked());
                assert.equal(expected.problem, '', 'the model makes the starting table');
                // At once: the CSV is for the inputs as they are, whether or not the table on
                // show has caught up with them.
                const [download] = await Promise.all([
                    p.page.waitForEvent('download'),
                    p.page.getByRole('button', { name: 'Download CSV', exact: true })
                        .or(p.page.getByRole('link', { name: 'Download CSV', exact: true })).click(),
                ]);
                assert.equal(download.suggestedFilename(), `${question}-table.csv`);
                const csv = readFileSync(await download.path(), 'utf8').replace(/^\uFEFF/, '');
                assert.equal(csv, expected.csv);
                const lines = csv.split('\r\n');
                assert.ok(!lines.some((line) => line.includes('\n') || line.includes('\r')), 'CR LF line ends only');
                if (question === 'test')
                    assert.match(lines[0], /^"?Subjects needed \(Feldt, 1965; .*\); /);
                const corner = question === 'test'
                    ? 'Alpha under the alternative hypothesis \\ Number of items' : expected.corner;
                assert.ok(lines[1].replace(/^"/, '').startsWith(corner), `second line: ${lines[1]}`);
            });
        }
        await context.close();
    });
});

describe('the table', { skip }, () => {
    const setups = [
        { question: 'test', rows: ['power', '.70', '.90', '.10'], columns: ['items', '5', '10', '5'], recruit: true },
        { question: 'power', rows: ['subjects', '100', '300', '100'], columns: ['nullAlpha', '.60', '.70', '.05'] },
        { question: 'precision', rows: ['planningAlpha', '.70', '.90', '.05'], columns: ['width', '0,05', '.15', '.05'] },
        { question: 'twoAlphas', rows: ['alpha1', '.60', '.70', '.1'], columns: ['alpha2', '.80', '.90', '.05'], recruit: true },
    ];

    test('the rows and columns chosen give the model\'s table, on screen and as CSV', async (t) => {
        const context = await browser.newContext({ acceptDownloads: true });
        const p = await open(context, server.url, m);
        const group = p.group('Table');
        const inputs = Object.fromEntries(m.inputs().map((x) => [x.name, x]));
        for (const setup of setups) {
            await t.test(`${setup.question}: ${setup.rows.join(' ')} by ${setup.columns.join(' ')}`, async () => {
                await p.show(setup.question);
                const ranges = {};
                for (const [axis, select, [name, ...bounds]] of
                    [['Rows', 'Down the rows', setup.rows], ['Columns', 'Across the columns', setup.columns]]) {
                    await group.getByLabel(select, { exact: true }).selectOption({ label: inputs[name].caption });
                    const range = {};
                    for (const [i, bound] of ['from', 'to', 'step'].entries()) {
                        await group.getByLabel(`${axis} ${bound}`, { exact: true }).fill(bounds[i]);
                        range[bound] = m.readTableValue(name, bounds[i]).value;
                    }
                    ranges[axis] = range;
                }
                const check = group.getByLabel('Allow for dropout', { exact: true });
                const power = m.questions().find((x) => x.name === setup.question).kind === 'power';
                assert.equal(await check.isDisabled(), power, 'Allow for dropout is disabled for a power');
                if (!power)
                    await check.setChecked(Boolean(setup.recruit));
                const expected = wholeTable(m, setup.question, m.example(), setup.rows[0], ranges.Rows,
                    setup.columns[0], ranges.Columns, Boolean(setup.recruit) && !power);
                assert.equal(expected.problem, '', 'the model makes this table');
                const { csv: _, problem: __, ...layout } = expected;
                const shown = await until(() => shownTable(group), (x) => isDeepStrictEqual(x, layout));
                assert.deepEqual(shown, layout);
                const [download] = await Promise.all([
                    p.page.waitForEvent('download'),
                    group.getByRole('button', { name: 'Download CSV', exact: true }).click(),
                ]);
                const csv = readFileSync(await download.path(), 'utf8').replace(/^\uFEFF/, '');
                assert.equal(csv, expected.csv);
            });
        }
        await context.close();
    });

    test('choosing for the rows the input across the columns swaps the two', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const group = p.group('Table');
        const rows = group.getByLabel('Down the rows', { exact: true });
        const columns = group.getByLabel('Across the columns', { exact: true });
        const before = [await rows.inputValue(), await columns.inputValue()];
        const caption = m.inputs().find((x) => x.name === before[1]).caption;
        await rows.selectOption({ label: caption });
        assert.deepEqual([await rows.inputValue(), await columns.inputValue()], [before[1], before[0]]);
        await context.close();
    });

    test('a table the model cannot make says why', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const group = p.group('Table');
        const q = m.questions().find((x) => x.name === 'test');
        const inputs = Object.fromEntries(m.inputs().map((x) => [x.name, x]));
        await group.getByLabel('Rows step', { exact: true }).fill('0');
        const expected = wholeTable(m, 'test', m.example(), q.tableRows, { ...inputs[q.tableRows].table, step: 0 },
            q.tableColumns, inputs[q.tableColumns].table, false);
        assert.ok(expected.problem, 'the model gives a reason');
        assert.ok(await until(() => p.page.getByText(expected.problem).filter({ visible: true }).count(), (n) => n > 0) > 0,
            `${expected.problem} is not on show`);
        assert.ok(await group.getByRole('button', { name: 'Download CSV', exact: true }).isDisabled(), 'no download');
        await context.close();
    });

    test('a range box says what is wrong with its text', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const group = p.group('Table');
        const rowsName = await group.getByLabel('Down the rows', { exact: true }).inputValue();
        for (const [bound, text] of [['to', '2'], ['from', '.123456']]) {
            await t.test(`Rows ${bound} "${text}"`, async () => {
                const read = m.readTableValue(rowsName, text);
                assert.equal(read.state, 'incomplete', `the model reads ${text} as not a value`);
                const box = group.getByLabel(`Rows ${bound}`, { exact: true });
                const was = await box.inputValue();
                await box.fill(text);
                assert.equal(await until(() => box.getAttribute('aria-invalid'), (v) => v === 'true'), 'true', 'aria-invalid');
                assert.ok(await p.page.getByText(read.problem).filter({ visible: true }).count() > 0,
                    `${read.problem} is not on show`);
                const download = group.getByRole('button', { name: 'Download CSV', exact: true });
                assert.ok(await until(() => download.isDisabled(), (off) => off), 'no download of a table that is not there');
                await box.fill(was);
                await until(() => box.getAttribute('aria-invalid'), (v) => v !== 'true');
            });
        }
        await context.close();
    });
});

describe('keyboard only', { skip }, () => {
    async function focused(p) {
        return p.page.evaluate(() => {
            const e = document.activeElement;
            return { role: e?.getAttribute('role'), text: e?.textContent?.trim(), tag: e?.tagName,
                label: e?.labels?.[0]?.textContent?.trim() ?? e?.getAttribute('aria-label') };
        });
    }

    async function tabTo(p, wanted, what) {
        for (let i = 0; i < 60; i++) {
            await p.page.keyboard.press('Tab');
            if (await wanted())
                return;
        }
        assert.fail(`Tab never reaches ${what}`);
    }

    test('the tabs follow the arrow keys, Home and End', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await tabTo(p, async () => (await focused(p)).role === 'tab', 'the tab list');
        assert.equal((await focused(p)).text, 'Test', 'Tab lands on the selected tab');
        const tabs = tabsOf(m).map((q) => q.tab);
        const steps = [
            ['ArrowRight', tabs[1]], ['ArrowRight', tabs[2]], ['ArrowLeft', tabs[1]],
            ['End', tabs.at(-1)], ['Home', tabs[0]], ['ArrowLeft', tabs.at(-1)], ['ArrowRight', tabs[0]],
        ];
        for (const [key, tab] of steps) {
            await t.test(`${key} to ${tab}`, async () => {
                await p.page.keyboard.press(key);
                assert.equal((await focused(p)).text, tab, 'focus');
                for (const other of tabs)
                    assert.equal(await p.page.getByRole('tab', { name: other, exact: true }).getAttribute('aria-selected'),
                        String(other === tab), `aria-selected of ${other}`);
                assert.equal(await p.page.getByRole('tabpanel').count(), 1, 'one panel on show');
                assert.ok(await p.page.getByRole('tabpanel', { name: tab, exact: true }).isVisible(), `the ${tab} panel`);
            });
        }
        await context.close();
    });

    test('a box changed with the keyboard alone', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const items = m.inputs().find((x) => x.name === 'items');
        await tabTo(p, () => p.box('items').evaluate((e) => e === document.activeElement), items.accessibleName);
        await p.page.keyboard.press('ControlOrMeta+A');
        await p.page.keyboard.type('8');
        const plan = withValues(m.example(), { items: 8 });
        const expected = m.answer('test', plan, calculatorStart).answer;
        assert.notEqual(expected, m.answer('test', m.example(), calculatorStart).answer);
        assert.equal(await p.answerText('test', expected), expected);
        await context.close();
    });
});

describe('input that is not a value', { skip }, () => {
    // The text of what the box points to as its description or error message.
    function described(box) {
        return box.evaluate((e) => ['aria-describedby', 'aria-errormessage']
            .flatMap((a) => (e.getAttribute(a) ?? '').split(/\s+/))
            .map((id) => document.getElementById(id)?.textContent ?? '').join(' '));
    }

    const typed = [
        { question: 'test', name: 'items', text: 'abc' },
        { question: 'test', name: 'items', text: '1,5' },
        { question: 'test', name: 'items', text: '1.5' },
        { question: 'test', name: 'items', text: '1' },
        { question: 'test', name: 'items', text: '12' },
        { question: 'test', name: 'dropout', text: '1,5' },
        { question: 'test', name: 'dropout', text: '1.5' },
        { question: 'test', name: 'power', text: '0,75' },
        { question: 'test', name: 'power', text: '.75' },
        { question: 'test', name: 'power', text: '2' },
        { question: 'test', name: 'power', text: '.12345' },
        { question: 'test', name: 'nullAlpha', text: '0,7' },
        { question: 'power', name: 'subjects', text: '-5' },
        { question: 'precision', name: 'width', text: '' },
    ];

    test('each box reads text as the desktop box does', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        for (const { question, name, text } of typed) {
            await t.test(`${name} "${text}"`, async () => {
                await p.show(question);
                const plan = m.example();
                const box = p.box(name);
                await box.fill(m.boxText(name, plan.values[name]));
                const start = m.answer(question, plan, calculatorStart);
                await p.answerText(question, start.answer);
                await box.click();
                await p.page.keyboard.press('ControlOrMeta+A');
                if (text)
                    await box.pressSequentially(text);
                else
                    await p.page.keyboard.press('Backspace');
                // A browser cannot refuse a key: the box keeps every one, and says what is wrong.
                const shown = await box.inputValue();
                assert.equal(shown, text, 'the box after typing');
                const read = m.readInput(name, shown);
                let last = plan.values[name];
                if (read.state === 'valid') {
                    last = read.value;
                    const expected = m.answer(question, withValues(plan, { [name]: read.value }), calculatorStart);
                    assert.equal(await p.answerText(question, expected.answer), expected.answer);
                    assert.equal(await until(() => p.text(p.recruit()), (x) => x === expected.recruit), expected.recruit,
                        'Allowing for dropout');
                    assert.notEqual(await box.getAttribute('aria-invalid'), 'true', 'aria-invalid');
                } else {
                    assert.equal(await until(() => box.getAttribute('aria-invalid'), (v) => v === 'true'), 'true',
                        `aria-invalid with ${JSON.stringify(shown)} in the box`);
                    if (read.problem) {
                        assert.ok(plain(await described(box)).includes(read.problem),
                            `the box's description ${JSON.stringify(await described(box))} lacks ${JSON.stringify(read.problem)}`);
                        assert.ok(await p.page.getByText(read.problem).filter({ visible: true }).count() > 0,
                            `${read.problem} is not on show`);
                    }
                    assert.equal(await p.answerText(question, waiting), waiting, 'answer');
                    assert.equal(await p.text(p.recruit()), waiting, 'Allowing for dropout');
                }
                // Leaving the box shows the last value that was read, written as the box writes it.
                await p.page.keyboard.press('Tab');
                assert.equal(await box.inputValue(), m.boxText(name, last), 'the box after leaving it');
                assert.notEqual(await box.getAttribute('aria-invalid'), 'true', 'aria-invalid after leaving');
                const expected = m.answer(question, withValues(plan, { [name]: last }), calculatorStart);
                assert.equal(await p.answerText(question, expected.answer), expected.answer, 'answer after leaving');
                await box.fill(m.boxText(name, plan.values[name]));
                await p.answerText(question, start.answer);
            });
        }
        await context.close();
    });

    test('a comma reads as a decimal point', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const start = m.answer('test', m.example(), calculatorStart);
        const pairs = [['power', '0,75', '.75'], ['dropout', '12,5', '12.5'], ['nullAlpha', '0,65', '0.65']];
        for (const [name, comma, point] of pairs) {
            await t.test(`${name}: ${comma} and ${point}`, async () => {
                const expected = m.answer('test', withValues(m.example(), { [name]: Number(point) }), calculatorStart);
                assert.notDeepEqual([expected.answer, expected.recruit], [start.answer, start.recruit],
                    'the value changes what the page shows');
                for (const text of [comma, point]) {
                    await p.box(name).fill(text);
                    const shown = await until(async () => [await p.text(p.answer('test')), await p.text(p.recruit())],
                        (x) => x[0] === expected.answer && x[1] === expected.recruit);
                    assert.deepEqual(shown, [expected.answer, expected.recruit], `typed ${text}`);
                }
                await p.box(name).fill(m.boxText(name, m.example().values[name]));
                await p.answerText('test', start.answer);
            });
        }
        await context.close();
    });
});
