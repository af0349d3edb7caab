// Puts the page together in build/web: the HTML, the styles, the page's modules bundled into one
// classic script (module scripts do not load from a folder opened as file://), the model built
// by the web preset, the workers that read item scores and run the simulation beside the page, and
// the service worker that keeps all of it for use offline.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const page = join(here, 'page');
const out = join(root, 'build', 'web');
const model = join(root, 'build', 'web-model', 'bin', 'tarnik-model.js');

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

await build({
    entryPoints: [join(page, 'src', 'main.js')],
    bundle: true,
    format: 'iife',
    minify: true,
    target: ['es2022'],
    legalComments: 'none',
    outfile: join(out, 'tarnik-page.js'),
    logLevel: 'warning',
});
for (const file of ['index.html', 'style.css', 'scores-worker.js', 'simulation-worker.js'])
    copyFileSync(join(page, file), join(out, file));
copyFileSync(model, join(out, 'tarnik-model.js'));

// A cache named after what it holds, so that a new build replaces the old one at its next visit.
const cached = ['index.html', 'style.css', 'tarnik-page.js', 'tarnik-model.js', 'scores-worker.js', 'simulation-worker.js'];
const hash = createHash('sha256');
for (const file of cached)
    hash.update(readFileSync(join(out, file)));
const worker = readFileSync(join(page, 'sw.js'), 'utf8');
if (!worker.includes('@CACHE@'))
    throw new Error('sw.js names its cache @CACHE@, which the build fills in');
writeFileSync(join(out, 'sw.js'), worker.replaceAll('@CACHE@', `tarnik-${hash.digest('hex').slice(0, 16)}`));
