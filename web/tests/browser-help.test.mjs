// The planning help in Chromium, as the model writes it: the whole help in a section that opens
// and closes, and each input's and choice's tip as its title and longer text as its description.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { axeViolations, browserMissing, inChromium, open, plain, tabsOf } from './support.mjs';

const skip = browserMissing() || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

// The title of a control, and the texts of what its aria-describedby names.
function explanationOf(locator) {
    return locator.evaluate((e) => ({
        tip: e.getAttribute('title'),
        described: (e.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean)
            .map((id) => document.getElementById(id)?.textContent ?? `no #${id}`),
    }));
}

describe('help', { skip }, () => {
    test('Planning Help holds the model\'s help, closed until opened', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const help = p.page.locator('details', { has: p.page.locator('summary', { hasText: 'Planning Help' }) });
        assert.equal(await help.count(), 1);
        assert.equal(m.helpTitle(), 'Planning Help');
        assert.equal(await help.evaluate((e) => e.open), false);
        await help.locator('summary').click();
        const [shown, parsed] = await p.page.evaluate((html) => {
            const model = document.createElement('template');
            model.innerHTML = html;
            return [document.getElementById('helpBody').innerHTML, model.innerHTML];
        }, m.helpHtml());
        assert.equal(shown, parsed);
        assert.ok(await help.getByRole('heading', { name: 'Worked examples', exact: true }).isVisible());
        const found = await axeViolations(p.page);
        assert.deepEqual(found, [], `axe-core with the help open:\n${found.join('\n')}`);
        await context.close();
    });

    test('every input and choice has the model\'s tip as its title and its longer text as its description', async (t) => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        const table = p.group('Table');
        const choices = {
            tails: () => p.tails(),
            method: () => p.method(),
            criterion: () => p.criterion(),
            design: () => p.design(),
            comparison: () => p.comparison(),
            allowForDropout: () => p.page.getByLabel(m.captions().allowForDropout, { exact: true }),
            tableRows: () => table.getByLabel(m.captions().tableRows, { exact: true }),
            tableColumns: () => table.getByLabel(m.captions().tableColumns, { exact: true }),
        };
        for (const question of tabsOf(m)) {
            await t.test(question.tab, async () => {
                await p.show(question.name);
                const shared = m.inputs().filter((x) => x.shared).map((x) => x.name);
                const checked = [];
                for (const name of new Set([...shared, ...question.inputs])) {
                    const box = p.box(name);
                    if (!await box.isVisible())
                        continue;
                    const { tip, whatsThis } = m.explainInput(name);
                    assert.ok(tip && whatsThis, `the model explains ${name}`);
                    assert.deepEqual(await explanationOf(box), { tip, described: [whatsThis] }, name);
                    checked.push(name);
                }
                for (const [name, find] of Object.entries(choices)) {
                    const control = find();
                    if (!await control.count() || !await control.isVisible())
                        continue;
                    const { tip, whatsThis } = m.explainControl(name);
                    assert.ok(tip && whatsThis, `the model explains ${name}`);
                    assert.deepEqual(await explanationOf(control), { tip, described: [whatsThis] }, name);
                    checked.push(name);
                }
                // Nothing left out: every control on the tab has a tip and a description.
                const unexplained = await p.page.locator('#planning').locator('input:not([type=file]), select')
                    .filter({ visible: true }).evaluateAll((all) => all
                        .filter((e) => !e.title || !e.getAttribute('aria-describedby')).map((e) => e.id));
                assert.deepEqual(unexplained, [], `controls without an explanation beside ${checked.join(', ')}`);
            });
        }
        await context.close();
    });

    test('a box\'s message comes first in its description, before its explanation', async () => {
        const context = await browser.newContext();
        const p = await open(context, server.url, m);
        await p.box('power').fill('2');
        const { described } = await explanationOf(p.box('power'));
        assert.deepEqual(described.map(plain), [plain(m.readInput('power', '2').problem), plain(m.explainInput('power').whatsThis)]);
        await p.box('power').fill('.9');
        assert.deepEqual((await explanationOf(p.box('power'))).described, [m.explainInput('power').whatsThis]);
        await context.close();
    });
});
