// The page as a whole in Chromium: what axe-core finds, narrow and zoomed screens, use offline and
// from a folder, and that it asks for nothing beyond its own files.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
    axeViolations, browserMissing, calculatorStart, inChromium, open, page, pageFiles, serve, tabsOf, until,
} from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

describe('accessibility', { skip }, () => {
    for (const colorScheme of ['light', 'dark']) {
        test(`axe-core finds nothing on any tab, ${colorScheme} colours`, async (t) => {
            const context = await browser.newContext({ colorScheme });
            const p = await open(context, server.url, m);
            for (const question of tabsOf(m)) {
                await t.test(question.tab, async () => {
                    await p.show(question.name);
                    const found = await axeViolations(p.page);
                    assert.deepEqual(found, [], `axe-core on the ${question.tab} tab:\n${found.join('\n')}`);
                });
            }
            await t.test('a box that holds no value', async () => {
                await p.show('test');
                await p.box('power').fill('2');
                await until(() => p.box('power').getAttribute('aria-invalid'), (v) => v === 'true');
                const found = await axeViolations(p.page);
                assert.deepEqual(found, [], `axe-core with an invalid box:\n${found.join('\n')}`);
            });
            await context.close();
        });
    }

    test('Tab reaches every control, each showing where the focus is', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        // A control as the test names it: its tag, id and label.
        const controls = await p.page.evaluate(() => {
            window.controlName = (e) => {
                const name = e.getAttribute('aria-label') || e.labels?.[0]?.textContent.trim() || e.textContent.trim().slice(0, 40);
                return `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''} "${name}"`;
            };
            return [...document.querySelectorAll('input, select, button, textarea, a[href], [tabindex]:not([tabindex="-1"])')]
                .filter((e) => !e.disabled && e.getClientRects().length > 0 && e.tabIndex >= 0).map(window.controlName);
        });
        const stops = [];
        const unmarked = [];
        for (let i = 0; i < controls.length + 5; i++) {
            await p.page.keyboard.press('Tab');
            const stop = await p.page.evaluate(() => {
                const e = document.activeElement;
                if (!e || e === document.body)
                    return null;
                const style = getComputedStyle(e);
                return { name: window.controlName(e),
                    marked: (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0) || style.boxShadow !== 'none' };
            });
            if (stop === null || stops.includes(stop.name))
                break;
            stops.push(stop.name);
            if (!stop.marked)
                unmarked.push(stop.name);
        }
        assert.deepEqual(controls.filter((control) => !stops.includes(control)), [],
            `controls Tab never reaches; it stops at ${stops.join(', ')}`);
        assert.deepEqual(unmarked, [], 'focused without a visible outline');
        await context.close();
    });

    test('axe-core finds nothing in the alert of a damaged link', async () => {
        const context = await browser.newContext();
        const p = await open(context, `${server.url}#items=abc`, m);
        const found = await axeViolations(p.page);
        assert.deepEqual(found, [], `axe-core:\n${found.join('\n')}`);
        await context.close();
    });
});

describe('narrow and zoomed screens', { skip }, () => {
    // 640 px is a 1280 px window at 200 %; 320 px is where WCAG asks content to reflow.
    const screens = [
        { name: 'a 375 px phone', viewport: { width: 375, height: 800 } },
        { name: '200 % zoom of a 1280 px window', viewport: { width: 640, height: 800 } },
        { name: '320 px, 400 % zoom', viewport: { width: 320, height: 800 } },
    ];
    for (const screen of screens) {
        test(`no sideways scrolling on ${screen.name}`, async (t) => {
            const context = await browser.newContext({ viewport: screen.viewport });
            const p = await open(context, server.url, m);
            for (const question of tabsOf(m)) {
                await t.test(question.tab, async () => {
                    await p.show(question.name);
                    const { scroll, client, wide } = await p.page.evaluate(() => {
                        const root = document.documentElement;
                        const wide = [...document.body.querySelectorAll('*')]
                            .filter((e) => e.getBoundingClientRect().right > root.clientWidth + 0.5)
                            .filter((e) => ![...e.children].some((c) => c.getBoundingClientRect().right > root.clientWidth + 0.5))
                            .slice(0, 8)
                            .map((e) => `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}${e.className && typeof e.className === 'string' ? `.${e.className.trim().split(/\s+/).join('.')}` : ''} ` +
                                `(right edge ${Math.round(e.getBoundingClientRect().right)} px)`);
                        return { scroll: root.scrollWidth, client: root.clientWidth, wide };
                    });
                    assert.ok(scroll <= client,
                        `the page is ${scroll} px wide in a ${client} px window; too wide: ${wide.join(', ')}`);
                });
            }
            await context.close();
        });
    }
});

describe('failures', { skip }, () => {
    const starts = [
        { what: 'no model', model: null,
            said: /^Tarnik could not start: its model \(tarnik-model\.js\) did not load\.$/ },
        { what: 'a model that cannot start', model: 'var createTarnikModel = () => Promise.reject(new Error("out of memory"));',
            said: /^Tarnik could not start its model: out of memory$/ },
        { what: 'a model from another build', model: 'var createTarnikModel = () => Promise.resolve({});',
            said: /^Tarnik could not start: \S.+$/ },
    ];
    for (const { what, model, said } of starts) {
        test(`the page says why it cannot start: ${what}`, async () => {
            const context = await browser.newContext();
            await context.route('**/tarnik-model.js', (route) => (model === null
                ? route.fulfill({ status: 404, body: 'not found' })
                : route.fulfill({ contentType: 'text/javascript', body: model })));
            const tab = await context.newPage();
            await tab.goto(server.url);
            const status = tab.getByRole('status').first();
            assert.match(await until(() => status.textContent(), (x) => said.test(x)), said);
            assert.ok(await status.isVisible(), 'on show');
            await context.close();
        });
    }

    test('an error in work left for later is said on the page', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.page.evaluate(() => setTimeout(() => { throw new Error('the model stopped'); }));
        const status = p.page.getByRole('status').filter({ hasText: 'the model stopped' });
        await until(() => status.count(), (n) => n === 1);
        assert.equal(await status.textContent(),
            'Tarnik could not finish working out its answers; reload the page: the model stopped');
        assert.ok(await status.isVisible(), 'on show');
        p.errors.splice(0);
        await context.close();
    });
});

describe('without a network', { skip }, () => {
    test('the page answers offline once it has been opened', async () => {
        const own = await serve();
        const context = await browser.newContext();
        try {
            const p = await open(context, own.url, m);
            await p.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
            await p.page.reload();
            const controlled = await until(() => p.page.evaluate(() => Boolean(navigator.serviceWorker.controller)),
                (x) => x, 10000);
            assert.ok(controlled, 'the service worker controls the page after a reload');
            await context.setOffline(true);
            await own.close();
            const q = await open(context, own.url, m);
            await q.box('items').fill('8');
            const plan = { ...m.example(), values: { ...m.example().values, items: 8 } };
            const expected = m.answer('test', plan, calculatorStart).answer;
            assert.equal(await q.answerText('test', expected), expected, 'an answer to a change, offline');
            assert.deepEqual(q.errors, [], 'errors in the page');
        } finally {
            await context.close();
            await own.close();
        }
    });

    test('a new build replaces the old one\'s cache and leaves other caches be', async () => {
        const dir = mkdtempSync(join(tmpdir(), 'tarnik-page-'));
        cpSync(page, dir, { recursive: true });
        const own = await serve(dir);
        const context = await browser.newContext();
        const caches = (tab) => tab.evaluate(() => caches.keys());
        try {
            const p = await open(context, own.url, m);
            await p.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
            await p.page.evaluate(() => caches.open('another-page').then((cache) => cache.put('x', new Response('x'))));
            const first = (await caches(p.page)).filter((name) => name.startsWith('tarnik-'));
            assert.equal(first.length, 1, `one cache of the page: ${first}`);

            // What the next build would change: a file and the cache's name.
            appendFileSync(join(dir, 'style.css'), '\n/* the next build */\n');
            const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
            writeFileSync(join(dir, 'sw.js'), worker.replace(first[0], 'tarnik-next'));
            await p.page.reload();
            const names = await until(() => caches(p.page), (x) => x.includes('tarnik-next') && !x.includes(first[0]), 10000);
            assert.deepEqual(names.sort(), ['another-page', 'tarnik-next']);
            const style = await p.page.evaluate(() => caches.open('tarnik-next')
                .then((cache) => cache.match('style.css')).then((r) => r.text()));
            assert.ok(style.includes('the next build'), 'the new cache holds the new files');
        } finally {
            await context.close();
            await own.close();
            rmSync(dir, { recursive: true, force: true });
        }
    });

    test('the page answers when opened from its folder', async () => {
        const context = await browser.newContext();
        const console = [];
        context.on('console', (message) => message.type() === 'error' && console.push(message.text()));
        const url = pathToFileURL(join(page, 'index.html')).href;
        const p = await open(context, url, m).catch((error) => {
            throw new Error(`${error.message}; the console said: ${console.join(' | ') || 'nothing'}`);
        });
        assert.deepEqual(p.errors, [], 'errors in the page');
        await context.close();
    });

    test('the page asks for nothing but its own files', async () => {
        const own = await serve();
        const context = await browser.newContext({ acceptDownloads: true });
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: own.origin });
        const requests = [];
        context.on('request', (request) => requests.push(request.url()));
        const sockets = [];
        try {
            const p = await open(context, own.url, m);
            p.page.on('websocket', (socket) => sockets.push(socket.url()));
            // A session of changes: every tab, a box, a choice, the calculator, the report, the table.
            for (const question of m.questions()) {
                await p.show(question.name);
                await p.page.getByRole('button', { name: 'Copy report', exact: true }).click();
            }
            await p.show('test');
            await p.box('items').fill('9');
            await p.method().selectOption({ index: 1 });
            await p.slider('k').focus();
            await p.page.keyboard.press('ArrowRight');
            await Promise.all([
                p.page.waitForEvent('download'),
                p.page.getByRole('button', { name: 'Download CSV', exact: true })
                    .or(p.page.getByRole('link', { name: 'Download CSV', exact: true })).click(),
            ]);
            await p.page.reload();
            await p.page.waitForLoadState('networkidle');
            // Chromium asks for /favicon.ico of a page that names no icon; that carries nothing.
            const own_ = new Set(['/', '/favicon.ico', ...pageFiles.map((file) => `/${file}`)]);
            const strangers = requests.filter((url) => {
                const u = new URL(url);
                if (u.protocol === 'blob:' || u.protocol === 'data:')
                    return false;
                return u.origin !== own.origin || !own_.has(u.pathname);
            });
            assert.deepEqual(strangers, [], 'requests beyond the page\'s files');
            assert.deepEqual(sockets, [], 'web sockets');
            assert.deepEqual(own.served.filter((path) => !own_.has(path)), [], 'asked of the server but not the page\'s');
            assert.deepEqual(p.errors, [], 'errors in the page');
        } finally {
            await context.close();
            await own.close();
        }
    });
});
