// Runs the simulation check beside the page, so that the page answers typing while it runs. The
// same model as the page's, run a block at a time with the progress posted after each block,
// then the counts. The page stops a run by ending the worker, even inside a block.
importScripts('tarnik-model.js');

const model = createTarnikModel();

self.addEventListener('message', async (event) => {
  const { id, question } = event.data;
  let runner;
  try {
    const m = await model;
    runner = new m.SimulationRunner(question);
    const reason = runner.reason();
    if (reason) {
      self.postMessage({ id, reason });
      return;
    }
    const replications = runner.replications();
    while (runner.done() < replications) self.postMessage({ id, done: runner.next() });
    self.postMessage({ id, counts: runner.counts() });
  } catch (error) {
    // The page then runs it itself.
    self.postMessage({ id, failed: String(error?.message ?? error) });
  } finally {
    runner?.delete();
  }
});
