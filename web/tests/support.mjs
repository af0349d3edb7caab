// What the tests share: the built page and model, the cases both builds are checked against,
// a local server and Debian's Chromium.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const page = join(root, 'build', 'web');

export async function loadModel() {
    const createTarnikModel = createRequire(import.meta.url)(join(page, 'tarnik-model.js'));
    return createTarnikModel();
}

// A table of cases in tests/model, which the desktop's tests read too.
export function cases(file) {
    return JSON.parse(readFileSync(join(root, 'tests', 'model', file), 'utf8'));
}
