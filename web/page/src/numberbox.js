import { el } from './dom.js';

// A text box that reads its text as the desktop's spin box does. Browsers cannot refuse a key
// the way the desktop box does, so a refused text is kept and marked like an incomplete one.
export class NumberBox {
  // read(text) -> {state, value, problem}; textOf(value) -> text; limits: {minimum, maximum,
  // step, decimals}; onValue(value, box); onProblem(box)
  constructor({ id, label, accessibleName, read, textOf, limits, onValue, onProblem }) {
    this.read = read;
    this.textOf = textOf;
    this.limits = limits;
    this.onValue = onValue;
    this.onProblem = onProblem;
    this.value = NaN;
    this.problem = '';
    this.label = el('label', { for: id, text: label });
    this.input = el('input', {
      type: 'text',
      id,
      inputmode: 'decimal',
      autocomplete: 'off',
      spellcheck: 'false',
      'aria-label': accessibleName && accessibleName !== label ? accessibleName : undefined,
    });
    this.message = el('p', { id: id + 'Problem', class: 'problem', hidden: true });
    this.input.addEventListener('input', () => this.typed());
    this.input.addEventListener('blur', () => this.restore());
    this.input.addEventListener('keydown', (event) => this.key(event));
  }

  set(value) {
    this.value = value;
    this.input.value = this.textOf(value);
    this.setProblem('');
  }

  get disabled() {
    return this.input.disabled;
  }

  set disabled(off) {
    this.input.disabled = off;
  }

  typed() {
    const reading = this.read(this.input.value);
    if (reading.state === 'valid') {
      this.value = reading.value;
      // The value first: told of the cleared problem, the page answers once, for the new value.
      this.onValue(reading.value, this);
      this.setProblem('');
    } else {
      this.setProblem(reading.problem);
    }
  }

  // As the desktop box does on losing focus: the value in its own text (".05" as ".0500"), or
  // back to the last valid value.
  restore() {
    const text = this.textOf(this.value);
    if (this.input.value !== text) this.input.value = text;
    this.setProblem('');
  }

  key(event) {
    const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[event.key];
    if (!steps || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const { minimum, maximum, step, decimals } = this.limits;
    const scale = 10 ** decimals;
    const next = Math.round((this.value + steps * step) * scale) / scale;
    const value = Math.min(maximum, Math.max(minimum, next));
    if (value === this.value && !this.problem) return;
    this.input.value = this.textOf(value);
    this.typed();
  }

  setProblem(problem) {
    if (problem === this.problem) return;
    this.problem = problem;
    this.message.textContent = problem;
    this.message.hidden = !problem;
    if (problem) {
      this.input.setAttribute('aria-invalid', 'true');
      this.input.setAttribute('aria-describedby', this.message.id);
    } else {
      this.input.removeAttribute('aria-invalid');
      this.input.removeAttribute('aria-describedby');
    }
    this.onProblem(this);
  }
}
