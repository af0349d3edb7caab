// The page printed, as Chromium prints it to PDF, read back with pdftotext: the model's sheet of
// the plan, with the curve as vectors and the table, and none of the page's controls.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { describe as described } from '../page/src/model.js';
import { startingState } from '../page/src/link.js';
import { browserMissing, inChromium, open, until } from './support.mjs';

const noPdftotext = spawnSync('pdftotext', ['-v']).error ? 'no pdftotext (poppler-utils)' : '';
const skip = browserMissing() || noPdftotext || false;
let m, browser, server;

inChromium(skip, (started) => ({ m, browser, server } = started));

// Text as the PDF gives it, lines joined: a line may break after a hyphen or a dash, and a
// no-break space reads as a space.
function flat(text) {
    return text.replace(/([-–‑])\n/g, '$1').replace(/\s+/g, ' ').trim();
}

function printed(pdf) {
    const dir = mkdtempSync(join(tmpdir(), 'tarnik-print-'));
    try {
        const file = join(dir, 'plan.pdf');
        writeFileSync(file, pdf);
        const run = spawnSync('pdftotext', ['-raw', '-enc', 'UTF-8', file, '-'], { encoding: 'utf8' });
        assert.equal(run.status, 0, run.stderr);
        return flat(run.stdout);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

const sheetOf = (state, name, day) => m.planSheet(state, name, day.getFullYear(), day.getMonth() + 1, day.getDate());

// The references as a reader sees them, one paragraph each.
function references(html) {
    return html.split('</p>').map((p) => p.replace(/<[^>]+>/g, '').replaceAll('&amp;', '&')).filter(Boolean);
}

describe('printing', { skip }, () => {
    test('the PDF holds the model\'s sheet of the plan, its curve and table, and no control', async () => {
        const context = await browser.newContext({ colorScheme: 'dark' });
        const p = await open(context, server.url, m);
        // A plan from a file, on a tab whose answer comes with a warning.
        const state = startingState(described(m));
        Object.assign(state, { question: 'precision' });
        Object.assign(state.plan.values, { planningAlpha: 0.8, width: 0.9 });
        await p.page.setInputFiles('#planChooser', { name: 'grant.tarnikplan', mimeType: 'application/json',
            buffer: Buffer.from(m.planFile(state)) });
        await until(() => p.tab('precision').getAttribute('aria-selected'), (x) => x === 'true');
        await until(() => p.page.locator('#chartSummary').textContent(), (x) => x.length > 0, 30000);
        await until(() => p.page.locator('#answerTable').count(), (n) => n === 1, 30000);
        const buttons = await p.page.locator('button:not([role="tab"])').evaluateAll((all) =>
            [...new Set(all.flatMap((b) => [b.textContent.trim(), b.getAttribute('aria-label')]).filter(Boolean))]);

        const before = new Date();
        const text = printed(await p.page.pdf({ format: 'A4' }));
        const after = new Date();
        const sheet = sheetOf(state, 'grant.tarnikplan', before);
        const headings = m.sheetHeadings();
        assert.match(sheet.notes.join(' '), /An interval must fit between 0 and 1/, 'the sheet carries the warning');
        const expected = [
            sheet.title, sheet.source,
            headings.inputs, ...sheet.inputs.map(({ caption, text: shown }) => `${caption} ${shown}`),
            headings.answer, ...sheet.answers.map(({ caption, text: shown }) => `${caption} ${shown}`), ...sheet.notes,
            headings.chart, sheet.chartTitle,
            headings.table, sheet.tableTitle,
            headings.report, sheet.report,
            headings.references, ...references(sheet.referencesHtml),
        ];
        for (const part of expected)
            assert.ok(text.includes(flat(part)), `the PDF lacks ${JSON.stringify(part)}:\n${text}`);
        const footers = [sheet.footer, sheetOf(state, 'grant.tarnikplan', after).footer].map(flat);
        assert.ok(footers.some((footer) => text.endsWith(footer)), `the PDF ends with ${footers[0]}:\n${text}`);
        assert.match(sheet.footer, /^Tarnik \d+\.\d+, \d+ \w+ \d{4}$/);
        assert.ok(!text.includes(headings.simulation), 'no simulation has run');
        // The curve's words are in the PDF as text: it prints as vectors.
        const chart = m.chartOf('precision', state.plan);
        const curve = text.slice(text.indexOf(flat(sheet.chartTitle)), text.indexOf(flat(`${headings.table} ${sheet.tableTitle}`)));
        for (const title of [chart.xTitle, chart.yTitle])
            assert.ok(curve.includes(title), `the curve lacks ${JSON.stringify(title)}: ${curve}`);
        // The order of the sheet's parts.
        const at = [sheet.title, headings.inputs, headings.answer, headings.chart, headings.table, headings.report,
            headings.references].map((part) => text.indexOf(flat(part)));
        assert.deepEqual(at, [...at].sort((a, b) => a - b), 'the parts in order');

        assert.ok(buttons.includes('Undo') && buttons.includes('Copy report'), `the page's buttons: ${buttons.join(', ')}`);
        const shown = buttons.filter((caption) => new RegExp(`(^|\\W)${caption.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}(\\W|$)`).test(text));
        assert.deepEqual(shown, [], 'buttons\' captions in the PDF');
        await context.close();
    });
});
