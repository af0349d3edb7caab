// Takes the page's pictures in docs/ from headless Chromium at its starting example: the whole
// page in a desktop window 1280 px wide, and its planning part on a phone 375 px wide at twice
// the pixels.
//   node tools/web-screenshots.mjs   (after scripts/web)
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserMissing, launch, loadModel, open, serve } from '../web/tests/support.mjs';

const docs = join(dirname(fileURLToPath(import.meta.url)), '..', 'docs');
const missing = browserMissing();
if (missing) {
    console.error(`web-screenshots: ${missing}`);
    process.exit(1);
}

const shots = [
    { file: 'web-desktop.png', viewport: { width: 1280, height: 1000 }, scale: 1, from: 'body', height: 2200 },
    { file: 'web-phone.png', viewport: { width: 375, height: 812 }, scale: 2, from: '#planning', height: 1400 },
];

const m = await loadModel();
const browser = await launch();
const server = await serve();
mkdirSync(docs, { recursive: true });
try {
    for (const shot of shots) {
        const context = await browser.newContext({
            viewport: shot.viewport, deviceScaleFactor: shot.scale, colorScheme: 'light', reducedMotion: 'reduce',
        });
        const p = await open(context, server.url, m);
        await p.page.evaluate(() => document.fonts.ready.then(() => true));
        const [top, bottom] = await p.page.evaluate((from) => [
            document.querySelector(from).getBoundingClientRect().top + window.scrollY,
            document.documentElement.scrollHeight,
        ], shot.from);
        const height = Math.min(shot.height, bottom - top);
        await p.page.screenshot({
            path: join(docs, shot.file),
            fullPage: true,
            clip: { x: 0, y: top, width: shot.viewport.width, height },
            animations: 'disabled',
        });
        console.log(`docs/${shot.file}: ${shot.viewport.width}x${Math.round(height)} CSS px at ${shot.scale}x`);
        await context.close();
    }
} finally {
    await browser.close();
    await server.close();
}
