import { capitalised, el } from './dom.js';

// The model gives the calculator's values but not its captions, which are the desktop's.
const sliders = [
  { key: 'k', caption: 'Number of parts/items in test', min: 2, max: 100 },
  { key: 'r', caption: 'Value of coefficient alpha under the null hypothesis', min: 1, max: 99 },
  { key: 'o', caption: 'Likely value of coefficient alpha under alternative hypothesis', min: 1, max: 99 },
  { key: 'type1', caption: 'Type I error rate', aside: '(two-tailed)', min: 1, max: 6 },
  { key: 'power', caption: 'Power', min: 1, max: 8 },
];
const resultCaption = 'Number of subject needed = ';

export const calculatorStart = { k: 2, r: 70, o: 80, type1: 2, power: 8 };
export const calculatorKeys = sliders.map((slider) => slider.key);
export function calculatorLimits(key) {
  return sliders.find((slider) => slider.key === key);
}

export function buildCalculator(section, m, onChange) {
  const ranges = {};
  const outputs = {};
  const list = el('div', { class: 'sliders' });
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
  const result = el('output', { id: 'calcResult' }, resultCaption, number);
  section.append(list, el('p', { class: 'result' }, result));

  function read() {
    const positions = {};
    for (const key of calculatorKeys) positions[key] = Number(ranges[key].value);
    return positions;
  }

  // Returns the calculator's values as the model writes them.
  function show(positions) {
    const values = m.calculator(positions);
    for (const key of calculatorKeys) {
      ranges[key].value = String(positions[key]);
      outputs[key].textContent = values[key];
      ranges[key].setAttribute('aria-valuetext', values[key]);
    }
    number.textContent = values.result;
    return values;
  }

  return { show, read };
}
