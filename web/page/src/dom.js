// A small element builder: the page is made from the model's descriptions, so nearly all of
// its markup is written here rather than in index.html.
export function el(tag, attributes = {}, ...children) {
  const svg = tag.startsWith('svg:');
  const node = svg
    ? document.createElementNS('http://www.w3.org/2000/svg', tag.slice(4))
    : document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'text') node.textContent = value;
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : String(child));
  }
  return node;
}

// A button that puts text on the clipboard, saying beside it whether it did; `what` names what to
// select and copy instead where the browser refuses.
export function copies(button, status, textOf, what) {
  let timer = 0;
  button.addEventListener('click', async () => {
    clearTimeout(timer);
    try {
      if (!navigator.clipboard) throw new Error('this browser gives the page no clipboard here');
      await navigator.clipboard.writeText(textOf());
      status.textContent = 'Copied';
      timer = setTimeout(() => (status.textContent = ''), 3000);
    } catch (error) {
      status.textContent = `Not copied: ${error && error.message ? error.message : error}. Select the ${what} and copy it instead.`;
    }
  });
}

// Saves text as a file the browser downloads.
export function saveText(text, type, name) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = el('a', { href: url, download: name, hidden: true });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function capitalised(name) {
  return name.charAt(0).toUpperCase() + name.slice(1);
}

// Soon, but after the browser has painted what changed before. A page that is not painting
// (hidden, or a headless capture) gets no frames: a timer stands in for them.
function afterPaint(task, wait) {
  let done = false;
  let timer = 0;
  const once = () => {
    if (done) return;
    done = true;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    clearTimeout(fallback);
    task();
  };
  const frame = requestAnimationFrame(() => (timer = setTimeout(once, wait)));
  const fallback = setTimeout(once, wait + 50);
  return () => {
    done = true;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    clearTimeout(fallback);
  };
}

// Where several things change at once, the work is done once, after them; slow work waits
// until the typing pauses.
export function later(task, pause = () => 0) {
  let cancel = null;
  return () => {
    const wait = pause();
    if (cancel && !wait) return;
    if (cancel) cancel();
    cancel = afterPaint(() => {
      cancel = null;
      task();
    }, wait);
  };
}

// Long work in slices of a few milliseconds, so that typing and answers never wait for it:
// `steps` is a generator that yields between steps and returns its result to `done`, which runs
// in a task of its own. A slice ends before a step that would take it past its budget, judged by
// the longest step so far. Returns a function that stops the work.
export function inSlices(steps, done) {
  const budget = 4;
  const channel = new MessageChannel();
  let stopped = false;
  let longest = 0;
  let result;
  const finish = () => {
    channel.port1.close();
    if (!stopped) done(result);
  };
  const run = () => {
    if (stopped) return;
    const until = performance.now() + budget;
    for (;;) {
      const before = performance.now();
      const step = steps.next();
      if (step.done) {
        result = step.value;
        channel.port1.onmessage = finish;
        break;
      }
      const now = performance.now();
      longest = Math.max(longest, now - before);
      if (now + longest > until) break;
    }
    channel.port2.postMessage(null);
  };
  channel.port1.onmessage = run;
  run();
  return () => {
    stopped = true;
    channel.port1.close();
  };
}
