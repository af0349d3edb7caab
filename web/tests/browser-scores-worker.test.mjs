// Item scores read beside the page: a large file leaves the page answering typing, gives what the
// model gives, and a newer read wins over an older one; where no worker runs, the page reads the
// scores itself.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { browserMissing, inChromium, open, page, serve, until } from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

// Scores of `items` items that agree with one another, `bytes` long or a row more, the same at
// every run; `bad` puts a cell that is no number in the last row.
function generated(bytes, { items = 12, seed = 1, bad = false } = {}) {
    let state = seed;
    const random = () => (state = (state * 1103515245 + 12345) % 2147483648) / 2147483648;
    const lines = [Array.from({ length: items }, (_, i) => `q${i + 1}`).join(',')];
    let size = lines[0].length + 1;
    while (size < bytes) {
        const level = random() * 4;
        const line = Array.from({ length: items }, () => 1 + Math.min(4, Math.floor(level + random() * 2))).join(',');
        lines.push(line);
        size += line.length + 1;
    }
    if (bad)
        lines[lines.length - 1] = lines[lines.length - 1].replace(/^\d/, 'x');
    return lines.join('\n') + '\n';
}

// Written once, since Playwright hands a file on disk to the browser by its path alone.
const folder = skip ? '' : mkdtempSync(join(tmpdir(), 'tarnik-scores-worker-'));
const files = {};
before(() => {
    if (skip)
        return;
    for (const [name, text] of Object.entries({
        'large.csv': generated(40e6),
        'other.csv': generated(30e6, { items: 9, seed: 7 }),
        'broken.csv': generated(30e6, { seed: 3, bad: true }),
    })) {
        const path = join(folder, name);
        writeFileSync(path, text);
        files[name] = { path, text };
    }
});
after(() => folder && rmSync(folder, { recursive: true, force: true }));

const filledNames = ['obtainedAlpha', 'items', 'obtainedSubjects'];

// What the Obtained alpha tab shows of scores read: the status, the boxes they fill and the table.
async function shown(p) {
    return {
        status: await p.text(p.page.locator('#scoresStatus')),
        boxes: await Promise.all(filledNames.map((name) => p.box(name).inputValue())),
        table: await p.page.locator('#itemTableBox tr').evaluateAll((trs) => trs.map((tr) =>
            [...tr.children].map((cell) => cell.textContent))),
    };
}

function expected(plan, reading, status = reading.reading) {
    const taken = m.withScores(plan, reading.analysis).plan;
    return {
        status,
        boxes: filledNames.map((name) => m.boxText(name, taken.values[name])),
        table: [reading.columns, ...reading.rows],
    };
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

describe('Item scores read beside the page', { skip }, () => {
    test('a large file leaves the page answering typing, and reads as the model reads it', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.show('obtained');
        const reading = m.captions().readingScores;
        const { nullTestCaption } = m.obtained();
        const plan = { ...m.example(), values: { ...m.example().values, nullAlpha: 0.6 } };
        const nullTest = m.obtainedAnswer(plan).nullTest;
        assert.notEqual(nullTest, m.obtainedAnswer(m.example()).nullTest, 'the typing changes the answer');
        const large = m.readScores(files['large.csv'].text);
        assert.ok(large.analysis, large.problem);

        await t.test('typed into while a 40 MB file is read', async () => {
            const start = Date.now();
            await p.page.setInputFiles('#scoresChooser', files['large.csv'].path);
            assert.equal(await until(() => p.text(p.page.locator('#scoresStatus')), (x) => x === reading), reading);
            // Long enough for a reading on the page itself to have begun and held it up.
            await new Promise((resolve) => setTimeout(resolve, 250));
            await p.box('nullAlpha').fill('.6');
            const answered = await until(() => p.text(p.output(nullTestCaption)), (x) => x === nullTest);
            const meanwhile = await p.text(p.page.locator('#scoresStatus'));
            assert.equal(answered, nullTest, 'the answer to the typing');
            assert.equal(meanwhile, reading, 'answered while the scores were still being read');
            const done = await until(() => shown(p), (x) => x.status !== reading, 60000);
            const took = Date.now() - start;
            assert.deepEqual(done, expected(plan, large), 'the model\'s reading, taken into the plan as typed');
            assert.equal(await p.box('nullAlpha').inputValue(), m.boxText('nullAlpha', 0.6), 'the typing kept');
            t.diagnostic(`read in ${took} ms`);
        });

        await t.test('a file chosen while another is read wins over it', async () => {
            const earlier = await shown(p);
            const broken = files['broken.csv'];
            const problem = m.readScores(broken.text);
            assert.equal(problem.analysis, null, 'a file the model refuses');
            const refused = m.cannotReadScores('broken.csv', problem.problem);
            // Sent to be read in the order chosen: the first one's answer comes first, after the
            // second was chosen.
            await p.page.setInputFiles('#scoresChooser', files['other.csv'].path);
            await p.page.setInputFiles('#scoresChooser', broken.path);
            const status = await until(() => p.text(p.page.locator('#scoresStatus')), (x) => x === refused, 60000);
            assert.equal(status, refused);
            // Once more, in case the first file's answer is still on its way.
            await new Promise((resolve) => setTimeout(resolve, 500));
            assert.deepEqual(await shown(p), { ...earlier, status: refused }, 'nothing of the first file');
        });
        await context.close();
    });

    test('where no worker runs, the page reads the scores itself', async (t) => {
        const small = 'q1,q2,q3\n4,5,4\n2,3,3\n3,3,4\n5,4,5\n1,2,2\n';
        const read = m.readScores(small);
        const withoutWorker = mkdtempSync(join(tmpdir(), 'tarnik-no-worker-'));
        cpSync(page, withoutWorker, { recursive: true });
        rmSync(join(withoutWorker, 'scores-worker.js'));
        const own = await serve(withoutWorker);
        try {
            const places = {
                'opened from its folder': pathToFileURL(join(page, 'index.html')).href,
                'served without the worker\'s script': own.url,
            };
            for (const [place, url] of Object.entries(places)) {
                await t.test(place, async () => {
                    const context = await browser.newContext();
                    const p = await open(context, url, m);
                    await p.show('obtained');
                    await p.page.setInputFiles('#scoresChooser', { name: 'small.csv', mimeType: 'text/csv', buffer: Buffer.from(small) });
                    const want = expected(m.example(), read);
                    assert.deepEqual(await until(() => shown(p), (x) => same(x, want), 10000), want);
                    await context.close();
                });
            }
        } finally {
            await own.close();
            rmSync(withoutWorker, { recursive: true, force: true });
        }
    });
});
