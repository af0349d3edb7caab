// Prints how fast the page answers in headless Chromium and how much it loads: the first answer
// after a cold load and with a plan kept in the browser, the answer to an input change, back to
// back and typed, and the bytes fetched, raw and gzipped.
// Figures only, with the limits beside them; nothing here passes or fails.
//   node bench/web.mjs   (after scripts/web; needs /usr/bin/chromium and npm ci --prefix web)
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
    browserMissing, calculatorStart, launch, loadModel, open, page, serve,
} from '../web/tests/support.mjs';

const missing = browserMissing();
if (missing) {
    console.log(`web: not measured: ${missing}`);
    process.exit(0);
}

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${Math.round(x)} ms`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const m = await loadModel();
const browser = await launch();
const server = await serve();
const first = m.answer('test', m.example(), calculatorStart).answer;

// Runs in the page before its scripts: notes the frame that paints the first answer.
function watchFirstAnswer(expected) {
    const seen = () => [...document.querySelectorAll('output, [role=status]')]
        .some((e) => e.textContent.trim() === expected && e.getClientRects().length > 0);
    const observer = new MutationObserver(() => {
        if (seen()) {
            observer.disconnect();
            requestAnimationFrame(() => { window.firstAnswerAt = performance.now(); });
        }
    });
    observer.observe(document, { subtree: true, childList: true, characterData: true });
}

// A fresh context each time: no HTTP cache, no service worker, as at a first visit.
const loads = [];
for (let i = 0; i < 5; i++) {
    const context = await browser.newContext();
    await context.addInitScript(watchFirstAnswer, first);
    const tab = await context.newPage();
    await tab.goto(server.url);
    await tab.waitForFunction(() => window.firstAnswerAt !== undefined, null, { timeout: 30000 });
    loads.push(await tab.evaluate(() => window.firstAnswerAt));
    await context.close();
}
console.log(`web: first answer after a cold load: median ${ms(median(loads))}, runs ${loads.map(ms).join(', ')} (limit 1 s)`);

// A returning visitor: the bare address brings back the plan the page kept in the browser.
{
    const context = await browser.newContext();
    const setup = await context.newPage();
    await setup.goto(server.url);
    await setup.getByLabel('Number of items', { exact: true }).fill('12');
    await setup.waitForFunction(() => (localStorage.getItem('tarnik.plan') ?? '').includes('items=12'));
    await setup.close();
    const plan = m.example();
    await context.addInitScript(watchFirstAnswer,
        m.answer('test', { ...plan, values: { ...plan.values, items: 12 } }, calculatorStart).answer);
    const kept = [];
    for (let i = 0; i < 5; i++) {
        const tab = await context.newPage();
        await tab.goto(server.url);
        await tab.waitForFunction(() => window.firstAnswerAt !== undefined, null, { timeout: 30000 });
        kept.push(await tab.evaluate(() => window.firstAnswerAt));
        await tab.close();
    }
    await context.close();
    console.log(`web: first answer with a plan kept in the browser: median ${ms(median(kept))}, runs ${kept.map(ms).join(', ')}`);
}

// In the page: from the input event to the frame that paints the changed answer.
function timeChanges([box, answer, texts]) {
    const times = [];
    return texts.reduce((done, text) => done.then(() => new Promise((resolve) => {
        const before = answer.textContent;
        let start;
        const timeout = setTimeout(() => { observer.disconnect(); times.push(null); resolve(); }, 5000);
        const observer = new MutationObserver(() => {
            if (answer.textContent === before)
                return;
            observer.disconnect();
            requestAnimationFrame(() => {
                clearTimeout(timeout);
                times.push(performance.now() - start);
                resolve();
            });
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true });
        start = performance.now();
        box.value = text;
        box.dispatchEvent(new Event('input', { bubbles: true }));
    })), Promise.resolve()).then(() => times);
}

// Each step changes the answer, one way then back, so that every change shows.
const steps = (from, to, step, decimals) => {
    const up = [];
    for (let x = from; x <= to + 1e-9; x += step)
        up.push(x.toFixed(decimals).replace(/^0\./, '.'));
    return [...up, ...up.slice(0, -1).reverse()].slice(1);
};
const changes = [
    { question: 'test', name: 'alternativeAlpha', texts: steps(0.74, 0.81, 0.01, 2) },
    { question: 'power', name: 'subjects', texts: steps(60, 130, 10, 0) },
    { question: 'precision', name: 'width', texts: steps(0.08, 0.15, 0.01, 2) },
    { question: 'twoAlphas', name: 'alpha2', texts: steps(0.76, 0.83, 0.01, 2) },
];
{
    const context = await browser.newContext();
    const p = await open(context, server.url, m);
    const all = [];
    const lines = [];
    for (const { question, name, texts } of changes) {
        await p.show(question);
        const box = await p.box(name).elementHandle();
        const answer = await p.answer(question).elementHandle();
        const times = await p.page.evaluate(timeChanges, [box, answer, texts]);
        const seen = times.filter((x) => x !== null);
        all.push(...seen);
        lines.push(`${p.questions[question].tab} ${ms(median(seen))}/${ms(Math.max(...seen))}` +
            (seen.length < times.length ? ` (${times.length - seen.length} unchanged)` : ''));
    }
    console.log(`web: input change to new answer: median ${ms(median(all))}, worst ${ms(Math.max(...all))} ` +
        `over ${all.length} changes (limit 50 ms)`);
    console.log(`web: input change to new answer, median/worst by tab: ${lines.join(', ')}`);
    await context.close();
}

// Real key presses at a typist's pace, timed from each key's own time stamp, which the browser
// takes as the key arrives, to the frame that paints the answer it changed.
function watchTyping(answer) {
    window.stopWatching?.();
    const watching = new AbortController();
    window.stopWatching = () => watching.abort();
    window.typed = [];
    let last = answer.textContent;
    let key = 0;
    document.addEventListener('keydown', (event) => { key = event.timeStamp; }, { capture: true, signal: watching.signal });
    document.addEventListener('input', () => {
        if (answer.textContent === last)
            return;
        last = answer.textContent;
        const pressed = key;
        requestAnimationFrame(() => window.typed.push(performance.now() - pressed));
    }, { signal: watching.signal });
}
{
    const typing = [
        { question: 'test', name: 'alternativeAlpha', texts: ['.75', '.8', '.77', '.84'] },
        { question: 'power', name: 'subjects', texts: ['90', '125', '60', '200'] },
        { question: 'precision', name: 'width', texts: ['.12', '.09', '.15', '.1'] },
        { question: 'twoAlphas', name: 'alpha2', texts: ['.85', '.78', '.9', '.82'] },
    ];
    const context = await browser.newContext();
    const p = await open(context, server.url, m);
    const all = [];
    for (const { question, name, texts } of typing) {
        await p.show(question);
        await p.page.evaluate(watchTyping, await p.answer(question).elementHandle());
        const box = p.box(name);
        for (const text of texts) {
            await box.selectText();
            await p.page.keyboard.type(text, { delay: 120 });
            await p.page.waitForTimeout(300);
        }
        all.push(...await p.page.evaluate(() => window.typed));
    }
    console.log(`web: typed at 120 ms a key, key to new answer: median ${ms(median(all))}, worst ${ms(Math.max(...all))} ` +
        `over ${all.length} keys that changed it (limit 50 ms)`);
    await context.close();
}

// What one visit fetches, the service worker's script and cache included, sized as built: the
// server's own list, since the worker's fetches do not all show as the page's requests.
{
    const own = await serve();
    const context = await browser.newContext();
    const p = await open(context, own.url, m);
    await p.page.evaluate(() => navigator.serviceWorker?.ready.then(() => true));
    await p.page.waitForLoadState('networkidle');
    const fetched = new Set(own.served.map((path) => (path === '/' ? '/index.html' : path))
        .filter((path) => existsSync(join(page, path))));
    const files = [...fetched].sort().map((path) => {
        const body = readFileSync(join(page, path));
        return { path: path.slice(1), raw: body.length, gzip: gzipSync(body, { level: 9 }).length };
    });
    const raw = files.reduce((sum, f) => sum + f.raw, 0);
    const gzip = files.reduce((sum, f) => sum + f.gzip, 0);
    console.log(`web: bytes the page loads: ${kb(raw)} raw, ${kb(gzip)} gzip (limit 600 KB)`);
    console.log(`web: by file, raw/gzip: ${files.map((f) => `${f.path} ${kb(f.raw)}/${kb(f.gzip)}`).join(', ')}`);
    await context.close();
    await own.close();
}

await browser.close();
await server.close();
