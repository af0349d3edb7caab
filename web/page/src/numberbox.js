import { el } from './dom.js';

// A text box that reads its text as the desktop's spin box does. Browsers cannot refuse a key
// the way the desktop box does, so a refused text is kept and marked like an incomplete one.
export class NumberBox {
  // read(text) -> {state, value, problem}; textOf(value) -> text; kept(text, value) -> what
  // leaving with that text says; step(value, steps) -> value; onValue(value, box);
  // onProblem(box); onCommit(), when Enter or leaving the box commits what it holds
  constructor({ id, label, accessibleName, read, textOf, kept, step, onValue, onProblem, onCommit }) {
    this.read = read;
    this.textOf = textOf;
    this.kept = kept;
    this.step = step;
    this.onValue = onValue;
    this.onProblem = onProblem;
    this.onCommit = onCommit;
    this.value = NaN;
    this.entered = NaN; // the value when the box was entered, which leaving a refused text keeps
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
    this.input.addEventListener('focus', () => {
      this.entered = this.value;
    });
    this.input.addEventListener('blur', () => this.restore());
    // Enter, or leaving a box whose text changed; stepped with the keys, it commits on leaving.
    this.input.addEventListener('change', () => this.onCommit());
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

  // As the desktop box does on losing focus: a value in its own text (".05" as ".0500"); a text
  // it does not take goes back to the value the box was entered with, and says so until the
  // next change.
  restore() {
    const typed = this.input.value;
    const kept = this.read(typed).state === 'valid' ? '' : this.kept(typed, this.entered);
    if (kept && this.value !== this.entered) {
      this.value = this.entered;
      this.onValue(this.value, this);
    }
    const text = this.textOf(this.value);
    if (this.input.value !== text) this.input.value = text;
    this.setProblem('', kept);
    this.onCommit();
  }

  key(event) {
    const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[event.key];
    if (!steps || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const value = this.step(this.value, steps);
    if (value === this.value && !this.problem) return;
    this.input.value = this.textOf(value);
    this.typed();
  }

  // A problem makes the answers wait; a note of a value kept does not.
  setProblem(problem, note = '') {
    const changed = problem !== this.problem;
    this.problem = problem;
    const message = problem || note;
    this.message.textContent = message;
    this.message.hidden = !message;
    if (problem) this.input.setAttribute('aria-invalid', 'true');
    else this.input.removeAttribute('aria-invalid');
    // Its message first, before what else describes the box.
    const others = (this.input.getAttribute('aria-describedby') ?? '').split(' ')
      .filter((id) => id && id !== this.message.id);
    const described = message ? [this.message.id, ...others] : others;
    if (described.length) this.input.setAttribute('aria-describedby', described.join(' '));
    else this.input.removeAttribute('aria-describedby');
    if (changed) this.onProblem(this);
  }
}
