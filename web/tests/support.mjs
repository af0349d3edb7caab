// What the tests share: the built page and model, the cases both builds are checked against,
// a local server and Debian's Chromium.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { after, afterEach, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const page = join(root, 'build', 'web');
export const modules = join(root, 'web', 'node_modules');

export async function loadModel() {
    const createTarnikModel = createRequire(import.meta.url)(join(page, 'tarnik-model.js'));
    return createTarnikModel();
}

// A whole table and a whole curve from the model, which the page asks for a slice at a time.
export function wholeTable(m, question, plan, rows, rowsRange, columns, columnsRange, toRecruit) {
    const layout = m.tableLayout(question, plan, rows, rowsRange, columns, columnsRange);
    if (layout.problem)
        return layout;
    const args = [question, plan, rows, rowsRange, columns, columnsRange, toRecruit];
    return { ...layout, cells: m.tableRows(...args, 0, layout.rows.length), csv: m.tableCsv(...args) };
}

export function wholeCurve(m, question, plan) {
    const sweep = m.sweep(question, plan);
    return { ...sweep, ys: m.heights(question, plan, 0, sweep.xs.length) };
}

// A table of cases in tests/model, which the desktop's tests read too.
export function cases(file) {
    return JSON.parse(readFileSync(join(root, 'tests', 'model', file), 'utf8'));
}

// What the page is made of, all of it built into build/web.
export const pageFiles = ['index.html', 'style.css', 'tarnik-page.js', 'tarnik-model.js', 'scores-worker.js',
    'simulation-worker.js', 'sw.js'];

export const chromiumPath = '/usr/bin/chromium';

// Why the browser tests cannot run here, or '' when they can.
export function browserMissing() {
    if (!existsSync(chromiumPath))
        return `no Chromium at ${chromiumPath}`;
    if (!existsSync(join(modules, 'playwright-core')))
        return 'playwright-core is not installed: npm ci --prefix web';
    const absent = pageFiles.filter((file) => !existsSync(join(page, file)));
    if (absent.length)
        return `the page is not built (${absent.join(', ')} missing from ${page}): scripts/web`;
    return '';
}

// Root in CI, no display: no sandbox, no GPU, and nothing that would reach out on its own.
export async function launch() {
    const { chromium } = await import(join(modules, 'playwright-core', 'index.mjs'));
    return chromium.launch({
        executablePath: chromiumPath,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.webmanifest': 'application/manifest+json',
};

// A static server on a free port of the loopback interface. `served` lists every path asked for,
// found or not, so that a test can say what the page fetched.
export async function serve(dir = page) {
    const served = [];
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        served.push(path);
        const file = normalize(join(dir, path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(dir + sep) || !existsSync(file) || request.method !== 'GET') {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        const body = readFileSync(file);
        response.writeHead(200, {
            'Content-Type': types[extname(file)] ?? 'application/octet-stream',
            'Content-Length': body.length,
            'Cache-Control': 'no-cache',
        }).end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    return {
        origin,
        url: `${origin}/index.html`,
        served,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

// Polls until `read` gives something `ok` accepts, and gives back the last thing read, so that
// the caller's assertion shows what the page showed.
export async function until(read, ok, timeout = 5000) {
    const end = Date.now() + timeout;
    for (;;) {
        let value;
        try {
            value = await read();
        } catch (error) {
            value = error;
        }
        if (!(value instanceof Error) && ok(value))
            return value;
        if (Date.now() > end) {
            if (value instanceof Error)
                throw value;
            return value;
        }
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
}

// The table on screen as the model lays it out.
export function shownTable(group) {
    return group.getByRole('table').evaluate((table) => {
        const texts = (es) => [...es].map((e) => e.textContent.trim());
        return {
            corner: table.caption?.textContent.trim(),
            columns: texts(table.querySelectorAll('thead th')),
            rows: texts(table.querySelectorAll('tbody th')),
            cells: [...table.querySelectorAll('tbody tr')].map((tr) => texts(tr.querySelectorAll('td'))),
        };
    });
}

// Text as the page shows it: layout white space folded, no-break spaces and the like kept.
export function plain(text) {
    return (text ?? '').replace(/[ \t\n\r]+/g, ' ').trim();
}

// The page's parts, found by role and accessible name as a screen reader would.
export class Planner {
    constructor(page, m) {
        this.page = page;
        this.m = m;
        this.inputs = Object.fromEntries(m.inputs().map((input) => [input.name, input]));
        this.questions = Object.fromEntries(tabsOf(m).map((question) => [question.name, question]));
    }

    tab(question) {
        return this.page.getByRole('tab', { name: this.questions[question].tab, exact: true });
    }

    // Hidden panels are left out, so this is the one on show.
    panel() {
        return this.page.getByRole('tabpanel');
    }

    // A group of controls under its caption: a fieldset's legend or a section's heading.
    group(name) {
        return this.page.getByRole('group', { name, exact: true })
            .or(this.page.getByRole('region', { name, exact: true }));
    }

    study() {
        return this.group('Study');
    }

    box(name) {
        const input = this.inputs[name];
        return (input.shared ? this.study() : this.panel()).getByLabel(input.accessibleName, { exact: true });
    }

    tails() {
        return this.study().locator('select').filter({ has: this.page.locator('option', { hasText: 'one-tailed' }) });
    }

    method() {
        return this.study().getByLabel('Method', { exact: true });
    }

    criterion() {
        return this.panel().getByLabel('Criterion', { exact: true });
    }

    design() {
        return this.panel().getByLabel(this.m.captions().design, { exact: true });
    }

    comparison() {
        return this.panel().getByLabel(this.m.captions().secondAlpha, { exact: true });
    }

    output(caption) {
        return this.page.getByRole('status', { name: caption, exact: true });
    }

    // After the study, the first interval stands for the answer.
    answer(question) {
        const q = this.questions[question];
        return this.output(q.answerCaption ?? q.intervalCaptions[0]);
    }

    recruit() {
        return this.output('Allowing for dropout');
    }

    async text(locator) {
        return plain(await locator.textContent({ timeout: 2000 }));
    }

    // Visible elements whose whole text is `text`, white space apart.
    shown(text) {
        return this.page.getByText(text, { exact: true }).filter({ visible: true });
    }

    async show(question) {
        await this.tab(question).click();
        await until(() => this.tab(question).getAttribute('aria-selected'), (v) => v === 'true');
    }

    // Types the plan into the page: the choices first, since they decide which boxes are read.
    async enter(question, plan) {
        const q = this.questions[question];
        await this.show(question);
        if (await this.design().count()) {
            const design = this.m.designs().find((x) => x.name === plan.design) ?? this.m.designs()[0];
            await this.design().selectOption({ label: design.text });
        }
        if (await this.comparison().count()) {
            const comparison = this.m.comparisons().find((x) => x.name === plan.comparison);
            await this.comparison().selectOption({ label: comparison.text });
        }
        if (q.sides === 'chosen' && await this.tails().isVisible())
            await this.tails().selectOption({ label: `${plan.tails}-tailed` });
        if (await this.method().isEnabled())
            await this.method().selectOption({ label: this.m.methods().find((x) => x.name === plan.method).text });
        if (question === 'precision')
            await this.criterion().selectOption({ label: this.m.criteria().find((x) => x.name === plan.criterion).text });
        const shared = Object.values(this.inputs).filter((input) => input.shared).map((input) => input.name);
        for (const name of new Set([...shared, ...q.inputs])) {
            const box = this.box(name);
            if (await box.isEnabled())
                await box.fill(this.m.boxText(name, plan.values[name]));
        }
    }

    // The answer once it reads `expected`, or whatever it reads after waiting for it.
    async answerText(question, expected) {
        return until(() => this.text(this.answer(question)), (text) => text === expected);
    }

    // The calculator: found by its result line, its sliders by their captions.
    calculator() {
        return this.page.locator('section, fieldset, [role=group], [role=region], form')
            .filter({ has: this.page.getByRole('slider', { name: /^Number of parts\/items in test/ }) })
            .filter({ hasText: 'Number of subject needed' }).last();
    }

    slider(position) {
        const names = {
            k: /^Number of parts\/items in test/,
            r: /^Value of coefficient alpha under the null hypothesis/,
            o: /^Likely value of coefficient alpha under alternative hypothesis/,
            type1: /^Type I error rate/,
            power: /^Power/,
        };
        return this.calculator().getByRole('slider', { name: names[position] });
    }

    // Slider positions as the model counts them, whatever values the range inputs carry.
    async setSlider(position, at) {
        const first = { k: 2, r: 1, o: 1, type1: 1, power: 1 }[position];
        const slider = this.slider(position);
        const [min, step] = await slider.evaluate((e) => [e.min, e.step]);
        const decimals = (step.split('.')[1] ?? '').length;
        await slider.fill((Number(min) + (at - first) * Number(step || 1)).toFixed(decimals));
    }

    async setCalculator(positions) {
        for (const [position, at] of Object.entries(positions))
            await this.setSlider(position, at);
    }
}

// Every tab: the planning questions, then the Obtained alpha question.
export function tabsOf(m) {
    return [...m.questions(), m.obtained()];
}

// A whole link as the page wrote it while Two alphas was Two groups, with one number of items
// for both groups: k 8, .85 against .70, a two-tailed .05 and power .80 by the approximation.
export const oldTwoGroupsLink = 'q=twoGroups&items=8&typeOneRate=.0500&tails=two&dropout=0.0&method=approximation' +
    '&criterion=two-stage&nullAlpha=.700&alternativeAlpha=.800&power=.800&subjects=135&planningAlpha=.800' +
    '&width=.100&assurance=.80&alpha1=.850&alpha2=.700&c=2,70,80,2,8&t.test=alternativeAlpha,.75,.95,.05,items,5,20,5' +
    '&t.power=subjects,50,300,50,items,5,20,5&t.precision=width,.05,.25,.05,items,5,20,5' +
    '&t.twoGroups=alpha2,.75,.95,.05,items,5,20,5';

// The starting calculator, Bonett's first table example.
export const calculatorStart = { k: 2, r: 70, o: 80, type1: 2, power: 8 };

// Every page opened, so that a hook can say what went wrong in any of them.
export const opened = [];

// What the pages opened so far threw or logged as errors, each told once.
export function pageErrors() {
    return opened.flatMap((planner) => planner.errors.splice(0));
}

// Opens the page and waits for its first answer: the starting example's unless told otherwise.
export async function open(context, url, m, question = 'test', expected = m.answer('test', m.example(), calculatorStart).answer) {
    const tab = await context.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    tab.on('console', (message) => message.type() === 'error' && errors.push(`console: ${message.text()}`));
    await tab.goto(url);
    const planner = new Planner(tab, m);
    planner.errors = errors;
    opened.push(planner);
    const shown = await until(() => planner.text(planner.answer(question)), (text) => text === expected, 15000);
    if (shown !== expected)
        throw new Error(`the page opened showing ${JSON.stringify(shown)} as its answer, not ${JSON.stringify(expected)}`);
    return planner;
}

// Runs axe-core in the page, and lists what it finds one line a node.
export async function axeViolations(tab, options = {}) {
    // Evaluated rather than added as a script tag, which the page's Content-Security-Policy refuses.
    if (!await tab.evaluate(() => typeof window.axe === 'object'))
        await tab.evaluate(readFileSync(join(modules, 'axe-core', 'axe.min.js'), 'utf8'));
    const result = await tab.evaluate((o) => window.axe.run(document, o), options);
    return result.violations.flatMap((v) => v.nodes.map((node) =>
        `${v.id} (${v.impact}): ${v.help} at ${node.target.join(' ')}: ${plain(node.failureSummary)}`));
}

// A file of tests in Chromium: the model, the browser and the page's server, handed to `ready` once
// started and closed at the end. An exception or a logged error in the page fails the test that
// caused it.
export function inChromium(skip, ready) {
    let browser, server;
    before(async () => {
        if (skip)
            return;
        const m = await loadModel();
        browser = await launch();
        server = await serve();
        ready({ m, browser, server });
    });
    afterEach(() => {
        assert.deepEqual(pageErrors(), [], 'errors in the page');
    });
    after(async () => {
        await browser?.close();
        await server?.close();
    });
}
