// Reads item scores beside the page, so that the page answers typing while a large file is read.
// The same model as the page's, asked the same question; its answer is plain data, which posts
// as it is.
importScripts('tarnik-model.js');

const model = createTarnikModel();

self.addEventListener('message', async (event) => {
  const { id, scores } = event.data;
  try {
    const m = await model;
    self.postMessage({ id, reading: m.readScores(scores) });
  } catch (error) {
    // The page then reads the scores itself.
    self.postMessage({ id, failed: String(error?.message ?? error) });
  }
});
