// The Obtained alpha question as the page gets it from the model compiled to WebAssembly: its
// intervals, tests and report, item scores and the inputs they fill, and links and plan files
// that carry the question and its comparison.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test as run } from 'node:test';
import { describe as described } from '../page/src/model.js';
import { readLink, startingState, writeLink } from '../page/src/link.js';
import { loadModel, page } from './support.mjs';

const built = existsSync(join(page, 'tarnik-model.js'));
const m = built ? await loadModel() : null;
const model = built ? described(m) : null;
const test = (name, body) => run(name, { skip: !built && `the model is not built in ${page}: scripts/web` }, body);

// .70 with 2 items and 20 subjects against H0: α = .50 at .05; a second alpha of .85 with 6
// items, in 30 other subjects or the same 20 with totals correlating .45.
function twoItems(comparison = 'none', tails = 'two') {
    const plan = m.example();
    Object.assign(plan.values, {
        items: 2, typeOneRate: 0.05, obtainedAlpha: 0.7, obtainedSubjects: 20, nullAlpha: 0.5,
        secondObtainedAlpha: 0.85, obtainedItems2: 6, obtainedSubjects2: 30, obtainedScaleItems2: 6,
        obtainedCorrelation: 0.45,
    });
    return { ...plan, comparison, tails };
}

const first = 'Coefficient alpha was .70, 95\u00a0% CI [.24, .88] (Feldt, 1965), n = 20, k = 2; '
    + 'H0: α = .50, F(19, 19) = 1.67, p = .274.';
// Each report ends with what its methods assume.
const assumed = ' Feldt\'s interval and test assume normally distributed items with equal variances and equal covariances';

test('intervals, tests and report of an obtained alpha', () => {
    const intervals = ['.242 to .881', '.282 to .887; covers 94.8\u00a0%', '.437 to .963; covers 91.0\u00a0%'];
    const cases = [
        { comparison: 'none', difference: '', report: first + assumed + '.' },
        { comparison: 'independent', difference: 'Exact p = .191 (W = 2.00); Bonett\'s z = 1.22, p = .223',
            report: first + ' In an independent group, alpha was .85, n = 30, k = 6; the exact test of equal alphas '
                + 'under the model gave W = 2.00, p = .191 (Feldt, 1965; Feldt, Woodruff & Salih, 1987), and '
                + 'Bonett\'s test z = 1.22, p = .223 (Bonett, 2003).' + assumed + '; the test of the difference also assumes independent groups.' },
        { comparison: 'same subjects', difference: 'Log-ratio z = 1.24, p = .214',
            report: first + ' A second scale the same subjects answered had alpha .85, k = 6, its total correlating '
                + 'r = .45 with the first\'s; the log-ratio z test of equal alphas gave z = 1.24, p = .214.' + assumed
                + '; the log-ratio z test also assumes a sample large enough for its normal approximation.' },
    ];
    for (const c of cases) {
        const answer = m.obtainedAnswer(twoItems(c.comparison));
        assert.deepEqual(answer, { intervals, nullTest: 'F(19, 19) = 1.67, p = .274', difference: c.difference,
            report: c.report, problem: '' }, c.comparison);
    }
    // One-tailed, a lower limit alone.
    const one = m.obtainedAnswer(twoItems('none', 'one'));
    assert.match(one.intervals[0], /^\.35\d to 1$/);
    assert.ok(one.report.endsWith(`p = .137, one-tailed.${assumed}.`), one.report);
    assert.match(one.report, /one-sided 95\u00a0% CI \[\.35, 1\]/);
    // Outside its limits, every field says so in words.
    const outside = m.obtainedAnswer({ ...twoItems('independent'), values: { ...twoItems().values, obtainedSubjects: 2 } });
    const invalid = 'no answer: an input is outside its limits';
    assert.deepEqual([...outside.intervals, outside.nullTest, outside.difference], Array(5).fill(invalid));
    assert.equal(outside.report, 'No answer: an input is outside its limits.');
});

test('the Obtained alpha tab as the model lays it out', () => {
    const obtained = m.obtained();
    assert.deepEqual([obtained.name, obtained.tab, obtained.sides], ['obtained', 'Obtained alpha', 'chosen']);
    assert.deepEqual(obtained.pageInputs, ['obtainedAlpha', 'obtainedSubjects', 'nullAlpha', 'secondObtainedAlpha',
        'obtainedItems2', 'obtainedSubjects2', 'obtainedScaleItems2', 'obtainedCorrelation']);
    assert.equal(obtained.comparisonBefore, 'secondObtainedAlpha');
    assert.deepEqual(obtained.intervalCaptions, ['Feldt\'s interval', 'Bonett\'s interval', 'Normal-theory interval']);
    assert.deepEqual(m.questions().map((q) => q.name), ['test', 'power', 'precision', 'twoAlphas']);
    const plan = twoItems();
    assert.deepEqual(['items', 'typeOneRate', 'dropout', 'nullAlpha', 'power'].map((name) => m.isEnabled('obtained', name, plan)),
        [true, true, false, true, false]);
    assert.equal(m.readsMethod('obtained'), false);
    assert.equal(m.readsMethod('test'), true);
    const confidence = [['obtained', 0.05, '95\u00a0% interval'], ['precision', 0.1, '90\u00a0% interval'],
        ['test', 0.05, ''], ['obtained', 0.7, '']];
    for (const [question, rate, text] of confidence) {
        assert.equal(m.confidenceText(question, { ...plan, values: { ...plan.values, typeOneRate: rate } }), text,
            `${question} at ${rate}`);
    }
});

// Cronbach's alpha, worked out here from its definition.
function alphaOf(rows) {
    const variance = (xs) => {
        const mean = xs.reduce((a, b) => a + b, 0) / xs.length;
        return xs.reduce((a, x) => a + (x - mean) ** 2, 0) / (xs.length - 1);
    };
    const k = rows[0].length;
    const items = rows[0].map((_, j) => variance(rows.map((row) => row[j])));
    const total = variance(rows.map((row) => row.reduce((a, b) => a + b, 0)));
    return (k / (k - 1)) * (1 - items.reduce((a, b) => a + b, 0) / total);
}

test('item scores fill the obtained alpha, items and subjects, and table the items', () => {
    const rows = [[4, 5, 4], [2, 3, 3], [3, 3, 4], [5, 4, 5], [1, 2, 2]];
    const text = 'q1,q2,q3\n' + rows.map((row) => row.join(',')).join('\n') + '\n3,NA,2\n';
    const alpha = alphaOf(rows);
    const read = m.readScores(text);
    assert.equal(read.problem, '');
    assert.deepEqual([read.analysis.k, read.analysis.n, read.analysis.leftOut], [3, 5, 1]);
    assert.ok(Math.abs(read.analysis.alpha - alpha) < 1e-12, `${read.analysis.alpha} against ${alpha}`);
    assert.equal(read.reading, 'Read 5 subjects and 3 items. 1 row with a missing score was left out.');
    assert.deepEqual(read.columns, ['Item', 'Mean', 'SD', 'Corrected item–total r', 'Alpha if item deleted']);
    assert.deepEqual(read.rows.map((row) => row.slice(0, 2)), [['q1', '3.00'], ['q2', '3.40'], ['q3', '3.60']]);
    // Alpha without an item is the alpha of the other two.
    const without = [0, 1, 2].map((j) => alphaOf(rows.map((row) => row.filter((_, i) => i !== j))).toFixed(4));
    const csv = read.csv.split('\r\n').filter(Boolean).map((line) => line.split(','));
    assert.deepEqual(csv[0], read.columns);
    assert.deepEqual(csv.slice(1).map((line) => Number(line[4]).toFixed(4)), without);
    assert.equal(read.tsv.split('\n')[0], read.columns.join('\t'));
    // The same bytes from a file read alike.
    assert.deepEqual(m.readScores(new TextEncoder().encode(text).buffer), read);

    const taken = m.withScores(twoItems('independent'), read.analysis);
    assert.equal(taken.problem, '');
    const expected = twoItems('independent');
    Object.assign(expected.values, { obtainedAlpha: m.heldValue('obtainedAlpha', alpha), items: 3, obtainedSubjects: 5 });
    assert.deepEqual(taken.plan, expected);

    // Scores that give no alpha an obtained alpha can be, and text that holds no scores.
    const against = m.readScores('1,4\n2,5\n3,1\n4,2\n5,3\n');
    assert.equal(against.analysis.alpha, -2);
    assert.deepEqual(m.withScores(twoItems(), against.analysis),
        { plan: null, problem: 'The scores\' alpha is \u22122.000, and an obtained alpha must be from .001 to .999.' });
    const refused = m.readScores('a,b\n1,2\n3,x\n4,5\n');
    assert.equal(refused.analysis, null);
    assert.match(refused.problem, /column 2: "x" is not a number/);
});

test('a file of item scores larger than the model reads is refused unread, named as a plan would be', () => {
    const largest = 64 * 1024 * 1024;
    assert.equal(m.scoresFileRefusal(largest), '');
    const refusal = m.scoresFileRefusal(largest + 1);
    assert.match(refusal, /67,108,865 bytes.*67,108,864/);
    assert.equal(m.cannotReadScores('big.csv', refusal), `Tarnik cannot read the item scores in big.csv: ${refusal}.`);
});

test('links and plan files carry the Obtained alpha question, its comparison and its inputs', () => {
    const state = startingState(model);
    state.question = 'obtained';
    state.plan = twoItems('same subjects');
    const link = writeLink(model, state);
    assert.match(link, /^q=obtained&/);
    assert.match(link, /&comparison=same%20subjects&/);
    assert.match(link, /&obtainedCorrelation=\.450&/);
    assert.deepEqual(readLink(model, link), { state, message: '' });

    const { calc: _, ...plan } = state;
    const reading = m.readPlan(m.planFile(plan));
    assert.equal(reading.problem, '');
    assert.deepEqual(reading.state, plan);
    assert.equal(m.fileName('obtained', 'plan', 'tarnikplan'), 'obtained-plan.tarnikplan');

    // A link from before the question lacks all of its keys and takes their starting values; one
    // that lacks some of them was cut short, and one with another comparison is refused.
    const since = ['comparison', 'obtainedAlpha', 'obtainedSubjects', 'secondObtainedAlpha', 'obtainedItems2',
        'obtainedSubjects2', 'obtainedScaleItems2', 'obtainedCorrelation'];
    const without = (keys) => link.split('&').filter((pair) => !keys.includes(pair.split('=')[0])).join('&');
    const older = readLink(model, without(since).replace('q=obtained', 'q=test'));
    assert.equal(older.message, '');
    const starting = startingState(model).plan;
    for (const key of since.slice(1))
        assert.equal(older.state.plan.values[key], starting.values[key], key);
    assert.equal(older.state.plan.comparison, starting.comparison);
    assert.equal(older.state.plan.values.items, 2);
    const cut = readLink(model, without(['obtainedCorrelation']));
    assert.equal(cut.message, m.linkIgnored([m.linkCutShort(['obtainedCorrelation'])]));
    const other = readLink(model, link.replace('comparison=same%20subjects', 'comparison=paired'));
    assert.deepEqual(other.state, startingState(model));
    assert.ok(other.message.includes(m.linkIgnoredValue('comparison', 'paired', m.oneOf(m.comparisons().map((x) => x.name)))),
        other.message);
});
