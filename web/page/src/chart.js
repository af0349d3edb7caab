import { el, inSlices } from './dom.js';


// Ticks labelled as the values are written everywhere else; fewer where labels would crowd.
function ticks(m, from, to, step, label, room, across) {
  for (let tries = 0; tries < 20; ++tries, step = m.coarserStep(step)) {
    const found = [];
    const seen = new Set();
    for (let i = Math.ceil(from / step - 1e-9); i * step <= to + step * 1e-9; ++i) {
      const value = i * step;
      const text = label(value);
      if (seen.has(text)) continue;
      seen.add(text);
      found.push({ value, text });
    }
    const widest = Math.max(...found.map((tick) => (across ? tick.text.length * 7.5 : 16)));
    if (found.length <= 2 || widest <= room / (found.length + 1) - 8) return found;
  }
  return [];
}

// Two lines, broken at the space nearest the middle.
function split(text) {
  const middle = text.length / 2;
  let at = -1;
  for (let i = text.indexOf(' '); i >= 0; i = text.indexOf(' ', i + 1)) {
    if (at < 0 || Math.abs(i - middle) < Math.abs(at - middle)) at = i;
  }
  return at < 0 ? [text] : [text.slice(0, at), text.slice(at + 1)];
}

export function buildChart(container, model, app) {
  const { m } = model;
  const svg = el('svg:svg', { id: 'chart', role: 'img', tabindex: '0', class: 'chart', 'aria-describedby': 'chartSummary chartHint' });
  // What the picture shows, for those who cannot see it.
  const summary = el('p', { id: 'chartSummary', class: 'visually-hidden' });
  const captions = m.captions();
  const hint = el('p', { id: 'chartHint', class: 'hint', text: captions.chartHint });
  const reading = el('output', { id: 'chartReading', class: 'reading', 'aria-live': 'polite', for: 'chart' });
  const frame = el('div', { class: 'chart-frame' }, svg);
  container.append(
    el('section', { class: 'group', id: 'chartGroup', 'aria-labelledby': 'chartHeading' },
      el('h3', { id: 'chartHeading', text: captions.chart }), frame, summary, hint, el('p', { class: 'reading-line' }, reading)),
  );

  let drawn = null; // what is on screen: the curve's points and how values map to pixels
  let readIndex = null;

  let stop = () => {};

  // The curve's points a few at a time, then the picture: the exact test's curve takes longer
  // than a frame.
  function draw() {
    stop();
    const question = model.byName.get(app.question);
    if (!app.valid()) {
      show(question, null);
      return;
    }
    const plan = structuredClone(app.plan);
    stop = inSlices(
      (function* () {
        const sweep = m.sweep(question.name, plan);
        const ys = [];
        // One at a time: near the null value one exact point can take a few milliseconds.
        for (let from = 0; from < sweep.xs.length; ++from) {
          ys.push(...m.heights(question.name, plan, from, from + 1));
          yield;
        }
        const top = m.chartTop(question.name, ys, sweep.current ? sweep.current.y : null);
        return { ...sweep, ys, top, plan };
      })(),
      (curve) => show(question, curve),
    );
  }

  function show(question, curve) {
    // The chart of the plan its curve was worked out for, or of the plan as it is.
    const chart = m.chartOf(question.name, curve ? curve.plan : app.plan);
    // Named with its curve, so that the name, the picture and its description always agree.
    svg.setAttribute('aria-label', chart.name);
    const width = Math.max(260, Math.round(frame.clientWidth || 560));
    const height = Math.round(Math.min(380, Math.max(220, width * 0.62)));
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
    readIndex = null;
    reading.textContent = '';
    if (!curve) {
      svg.replaceChildren(el('svg:text', { x: width / 2, y: height / 2, 'text-anchor': 'middle', class: 'chart-text', text: m.waitingText() }));
      summary.textContent = '';
      drawn = null;
      return;
    }
    const power = question.kind === 'power';
    const yName = power ? 'power' : 'subjects';
    const left = 62;
    const right = 16;
    const top = 14;
    // A long axis title takes two lines on a narrow screen.
    const xTitle = width < chart.xTitle.length * 7.8 + 20 ? split(chart.xTitle) : [chart.xTitle];
    const bottom = 30 + 18 * xTitle.length;
    const plotWidth = width - left - right;
    const plotHeight = height - top - bottom;
    const xFrom = curve.axisFrom;
    const xTo = curve.axisTo;
    const yStep = m.answerTickStep(question.name, curve.top);
    const yTo = Math.ceil(curve.top / yStep - 1e-9) * yStep || 1;
    const px = (x) => left + ((x - xFrom) / (xTo - xFrom)) * plotWidth;
    const py = (y) => top + plotHeight - (y / yTo) * plotHeight;

    const nodes = [];
    nodes.push(el('svg:defs', {}, el('svg:clipPath', { id: 'plotClip' },
      el('svg:rect', { x: left - 6, y: top - 6, width: plotWidth + 12, height: plotHeight + 12 }))));
    nodes.push(el('svg:rect', { x: left, y: top, width: plotWidth, height: plotHeight, class: 'plot' }));
    for (const tick of ticks(m, xFrom, xTo, m.tickStep(xTo - xFrom), (v) => m.valueText(chart.along, v), plotWidth, true)) {
      const x = px(tick.value);
      nodes.push(el('svg:line', { x1: x, x2: x, y1: top, y2: top + plotHeight, class: 'grid' }));
      nodes.push(el('svg:text', { x, y: top + plotHeight + 17, 'text-anchor': 'middle', class: 'tick', text: tick.text }));
    }
    for (const tick of ticks(m, 0, yTo, yStep, (v) => m.valueText(yName, v), plotHeight, false)) {
      const y = py(tick.value);
      nodes.push(el('svg:line', { x1: left, x2: left + plotWidth, y1: y, y2: y, class: 'grid' }));
      nodes.push(el('svg:text', { x: left - 6, y: y + 4, 'text-anchor': 'end', class: 'tick', text: tick.text }));
    }
    const titleX = Math.min(Math.max(left + plotWidth / 2, width / 2), width / 2 + 20);
    nodes.push(el('svg:text', { x: titleX, y: height - 8 - 18 * (xTitle.length - 1), 'text-anchor': 'middle', class: 'title' },
      ...xTitle.map((line, i) => el('svg:tspan', { x: titleX, dy: i ? 18 : 0, text: line }))));
    nodes.push(el('svg:text', {
      x: 0, y: 0, transform: `translate(14 ${top + plotHeight / 2}) rotate(-90)`, 'text-anchor': 'middle', class: 'title', text: chart.yTitle,
    }));

    // A gap where the model has no answer breaks the line.
    const points = [];
    let path = '';
    let pen = 'M';
    curve.xs.forEach((x, i) => {
      const y = curve.ys[i];
      if (y === null || y === undefined || !Number.isFinite(y)) {
        pen = 'M';
        return;
      }
      points.push({ x, y });
      path += `${pen}${px(x).toFixed(1)} ${py(y).toFixed(1)} `;
      pen = 'L';
    });
    nodes.push(el('svg:path', { d: path.trim(), class: 'curve', 'clip-path': 'url(#plotClip)' }));
    if (curve.current) {
      nodes.push(el('svg:circle', { cx: px(curve.current.x), cy: py(curve.current.y), r: 5, class: 'current', 'clip-path': 'url(#plotClip)' }));
    }
    const marker = el('svg:circle', { r: 6, class: 'marker', visibility: 'hidden' });
    nodes.push(marker);
    svg.replaceChildren(...nodes);
    const written = points.length ? `, from ${m.valueText(chart.along, points[0].x)} to ${m.valueText(chart.along, points.at(-1).x)}` : '';
    const now = curve.current ? ` The current inputs: ${m.pointText(question.name, curve.plan, curve.current.x)}.` : '';
    summary.textContent = `${chart.yTitle} against ${chart.xTitle}${written}.${now}`;
    drawn = { points, px, py, xFrom, xTo, left, plotWidth, yTo, marker, along: chart.along, question: question.name, plan: curve.plan };
  }

  function read(index) {
    if (!drawn) return;
    readIndex = index;
    if (index === null) {
      drawn.marker.setAttribute('visibility', 'hidden');
      reading.textContent = '';
      return;
    }
    const point = drawn.points[index];
    drawn.marker.setAttribute('cx', drawn.px(point.x));
    drawn.marker.setAttribute('cy', drawn.py(Math.min(point.y, drawn.yTo)));
    drawn.marker.setAttribute('visibility', 'visible');
    reading.textContent = m.pointText(drawn.question, drawn.plan, point.x);
  }

  // The input's value as its box would hold it: neighbouring points may round alike.
  function rounded(x) {
    return m.heldValue(drawn.along, x);
  }

  function next(direction) {
    const count = drawn.points.length;
    const from = rounded(readIndex !== null ? drawn.points[readIndex].x : drawn.plan.values[drawn.along]);
    let index = readIndex !== null ? readIndex : direction > 0 ? 0 : count - 1;
    for (; index >= 0 && index < count; index += direction) {
      const at = rounded(drawn.points[index].x);
      if (direction > 0 ? at > from : at < from) return index;
    }
    return null;
  }

  svg.addEventListener('keydown', (event) => {
    if (!drawn || drawn.points.length === 0) return;
    let index;
    if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      index = next(event.key === 'ArrowRight' ? 1 : -1);
      if (index === null) index = readIndex;
    } else if (event.key === 'Home') index = 0;
    else if (event.key === 'End') index = drawn.points.length - 1;
    else if (event.key === 'Escape') index = null;
    else return;
    event.preventDefault();
    read(index);
  });
  // The point nearest the pointer.
  function readAt(event) {
    if (!drawn || drawn.points.length === 0) return;
    const box = svg.getBoundingClientRect();
    const scale = box.width ? Number(svg.getAttribute('width')) / box.width : 1;
    const x = drawn.xFrom + (((event.clientX - box.left) * scale - drawn.left) / drawn.plotWidth) * (drawn.xTo - drawn.xFrom);
    let best = 0;
    drawn.points.forEach((point, i) => {
      if (Math.abs(point.x - x) < Math.abs(drawn.points[best].x - x)) best = i;
    });
    if (best !== readIndex) read(best);
  }

  svg.addEventListener('pointermove', readAt);
  // A finger or a pen that does not hover reads where it touches, and the point stays read once
  // it is lifted, when it leaves the chart.
  svg.addEventListener('pointerdown', readAt);
  svg.addEventListener('pointerup', readAt);
  svg.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse') read(null);
  });

  let width = 0;
  // Not while hidden, as on the Obtained alpha tab or on paper, where it has no width.
  new ResizeObserver(() => {
    if (frame.clientWidth && frame.clientWidth !== width) {
      width = frame.clientWidth;
      app.redrawChart();
    }
  }).observe(frame);

  // A name from the start, before the first curve is in; the Obtained alpha tab has no chart.
  const first = m.chartOf(app.question, app.plan);
  if (first) svg.setAttribute('aria-label', first.name);
  return { draw, stop: () => stop() };
}
