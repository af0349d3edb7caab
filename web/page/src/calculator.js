import { capitalised, el } from './dom.js';

export const calculatorStart = { k: 2, r: 70, o: 80, type1: 2, power: 8 };

export function buildCalculator(section, m, onChange) {
  const ranges = {};
  const outputs = {};
  const list = el('div', { class: 'sliders' });
  const sliders = m.calculatorSliders();
  const keys = sliders.map((slider) => slider.key);
  for (const slider of sliders) {
    const id = 'calc' + capitalised(slider.key);
    const range = el('input', { type: 'range', id, min: slider.min, max: slider.max, step: 1 });
    // The slider's own value text is read as it moves: its output need not say it again.
    const output = el('output', { for: id, id: id + 'Value', class: 'value', 'aria-live': 'off' });
    const aside = slider.aside ? el('span', { class: 'aside', id: id + 'Aside', text: slider.aside }) : null;
    if (aside) range.setAttribute('aria-describedby', aside.id);
    range.addEventListener('input', () => onChange(read()));
    ranges[slider.key] = range;
    outputs[slider.key] = output;
    list.append(
      el('div', { class: 'slider' },
        el('div', { class: 'slider-caption' }, output,
          el('span', {}, el('label', { for: id, text: slider.caption }), aside ? ' ' : null, aside)),
        range),
    );
  }
  const number = el('span', { class: 'result-number' });
  const result = el('output', { id: 'calcResult' }, m.resultCaption(), number);
  section.append(list, el('p', { class: 'result' }, result));

  function read() {
    const positions = {};
    for (const key of keys) positions[key] = Number(ranges[key].value);
    return positions;
  }

  // Returns the calculator's values as the model writes them.
  function show(positions) {
    const values = m.calculator(positions);
    for (const key of keys) {
      ranges[key].value = String(positions[key]);
      outputs[key].textContent = values[key];
      ranges[key].setAttribute('aria-valuetext', values[key]);
    }
    number.textContent = values.result;
    return values;
  }

  return { show, read };
}
