// Plans kept in the browser and moved as files: the page's storage, Save plan and Open plan, and
// links cut short.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { readFileSync } from 'node:fs';
import { browserMissing, calculatorStart, cases, inChromium, open, plain, until } from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

// The Test answer for the example with some values changed.
function answerWith(values) {
    const plan = m.example();
    return m.answer('test', { ...plan, values: { ...plan.values, ...values } }, calculatorStart).answer;
}

async function alertText(p) {
    const alert = p.page.getByRole('alert').filter({ hasText: /\S/ });
    return plain(await alert.textContent({ timeout: 5000 }));
}

describe('plans', { skip }, () => {
    test('the page opened without a plan in its address brings back the one it kept', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.box('items').fill('12');
        await p.box('items').press('Tab');
        await until(() => p.page.evaluate(() => localStorage.getItem('tarnik.plan') ?? ''), (link) => link.includes('items=12'));
        const again = await open(context, server.url, m, 'test', answerWith({ items: 12 }));
        assert.equal(await again.box('items').inputValue(), '12');
        await context.close();
    });

    test('Save plan writes the file Open plan reads back, in another browser', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.box('nullAlpha').fill('.65');
        await p.box('nullAlpha').press('Tab');
        const expected = answerWith({ nullAlpha: 0.65 });
        await until(() => p.text(p.answer('test')), (text) => text === expected);
        const [download] = await Promise.all([p.page.waitForEvent('download'), p.page.click('#savePlan')]);
        assert.equal(download.suggestedFilename(), 'test-plan.tarnikplan');
        const path = await download.path();
        assert.equal(m.readPlan(readFileSync(path, 'utf8')).state.plan.values.nullAlpha, 0.65);

        const elsewhere = await browser.newContext();
        const q = await open(elsewhere, server.url, m);
        await q.page.setInputFiles('#planChooser', path);
        await until(() => q.text(q.answer('test')), (text) => text === expected);
        assert.equal(await q.box('nullAlpha').inputValue(), '.650');
        await elsewhere.close();
        await context.close();
    });

    test('a plan the desktop saved opens with the same answers', async () => {
        const { base } = cases('plan-cases.json');
        const file = structuredClone(base);
        file.inputs.items = 20;
        file.question = 'power';
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.page.setInputFiles('#planChooser',
            { name: 'study.tarnikplan', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(file)) });
        const plan = m.example();
        const power = m.answer('power', { ...plan, values: { ...plan.values, items: 20 } }, calculatorStart).answer;
        await until(() => p.text(p.answer('power')), (text) => text === power);
        assert.equal(await p.text(p.answer('power')), power);
        await context.close();
    });

    test('a file that is no plan changes nothing and says why', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const text = '{"format": 1.5, "inputs": {}}';
        await p.page.setInputFiles('#planChooser',
            { name: 'odd.tarnikplan', mimeType: 'application/json', buffer: Buffer.from(text) });
        assert.equal(await alertText(p), m.cannotOpenPlan('odd.tarnikplan', m.readPlan(text).problem));
        assert.equal(await p.box('items').inputValue(), '5');
        await context.close();
    });

    test('a link cut short opens the starting example and names what it lacks', async () => {
        const context = await browser.newContext();
        const p = await open(context, `${server.url}#q=test&items=12`, m);
        const said = await alertText(p);
        assert.match(said, /cut short/);
        assert.match(said, /typeOneRate/);
        assert.equal(await p.box('items').inputValue(), '5');
        // The alert goes with the first change.
        await p.box('items').fill('6');
        await until(() => p.page.locator('#linkMessage').isHidden(), (hidden) => hidden);
        assert.ok(await p.page.locator('#linkMessage').isHidden());
        await context.close();
    });
});
