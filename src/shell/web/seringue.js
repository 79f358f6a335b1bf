// Form1 in a browser. The window is drawn from the layout table and every
// answer comes from the core, both compiled from the desktop programs' own
// C++ (seringue-core.wasm), the window by the build into the page: this
// script wires its controls, reads the fields and shows the box it is given;
// it computes and decides nothing of its own.

// Room left beside a box on a narrow screen, both sides together, in CSS
// pixels: as the report's maximum width in seringue.css leaves.
const kBoxMargin = 16;

const windowElement = document.getElementById('Form1');
const clientElement = windowElement.querySelector('.client');

// The browser's number format in its language, or its default format where
// Intl refuses the language's tag (WebKitGTK under LANG=C.UTF-8 says "C").
function browserNumberFormat() {
  try {
    return new Intl.NumberFormat(navigator.language);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return new Intl.NumberFormat();
  }
}

// The separators the browser's language writes numbers with: the nurse
// types them as she reads them everywhere else in her browser.
function browserSeparators() {
  const parts = browserNumberFormat().formatToParts(12345.6);
  const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
  return {decimal: part('decimal'), grouping: part('group')};
}

// The window's controls, by name: the build wrote them into the page where
// the layout table puts them (core_answers.mjs).
function formElements(form) {
  return new Map(form.controls.map((c) => [c.name, document.getElementById(c.name)]));
}

function captionFits(element) {
  return element.scrollWidth <= element.clientWidth &&
         element.scrollHeight <= element.clientHeight;
}

// Whether the browser has the face: text in it measures otherwise than in
// both generic faces it would fall back to.
function installed(context, family) {
  const sample = 'Posologie horaire 0123456789';
  return ['monospace', 'serif'].some((generic) => {
    context.font = `16px ${generic}`;
    const fallback = context.measureText(sample).width;
    context.font = `16px "${family}", ${generic}`;
    return context.measureText(sample).width !== fallback;
  });
}

// The faces the stylesheet gives the window, the design's first, as the
// build wrote them (core_answers.mjs), without the generic face they end in.
function stylesheetFamilies() {
  const stack = getComputedStyle(document.documentElement).getPropertyValue('--form-font');
  return stack.split(',').map((family) => family.trim().replace(/^"(.*)"$/, '$1'))
      .filter((family) => family !== 'sans-serif');
}

// The design's face where the browser has it, otherwise the first in which
// every caption stays whole within its control. Given them all in turn, as
// the stylesheet gives them, the browser takes the first it has, without a
// face being looked for: most often the captions fit in that one, and
// nothing more is done. Otherwise each face is looked for, in turn, until
// one fits; where none does, the browser's own sans-serif is left.
function chooseFont(form, elements) {
  const captioned = form.controls
      .filter((c) => c.kind === 'label' || c.kind === 'button')
      .map((c) => elements.get(c.name));
  if (captioned.every(captionFits)) return;
  const use = (...families) => document.documentElement.style.setProperty(
      '--form-font', [...families.map((family) => `"${family}"`), 'sans-serif'].join(', '));
  const context = document.createElement('canvas').getContext('2d');
  if (installed(context, form.fontFamily)) {
    use(form.fontFamily);
    return;
  }
  for (const family of stylesheetFamilies().filter((f) => f !== form.fontFamily)) {
    if (!installed(context, family)) continue;
    use(family);
    if (captioned.every(captionFits)) return;
  }
  use();
}

// On a screen narrower than the window, the window shrinks as a whole to
// the width: a form that reflowed would no longer be the one the nurse
// knows. It never grows beyond its size.
function fitToWidth() {
  const place = windowElement.parentElement;
  windowElement.style.transform = '';
  place.style.width = '';
  place.style.height = '';
  const room = document.documentElement.clientWidth -
               2 * parseFloat(getComputedStyle(document.body).paddingLeft);
  const scale = Math.min(1, room / windowElement.offsetWidth);
  if (scale < 1) {
    // The window keeps its own size under the transform; its place takes
    // the shrunk one, so that the page does not scroll sideways.
    place.style.width = `${windowElement.offsetWidth * scale}px`;
    place.style.height = `${windowElement.offsetHeight * scale}px`;
    windowElement.style.transform = `scale(${scale})`;
  }
}

class MessageBox {
  // `keepsLines`: each line stays whole, the box shrunk as a whole to fit
  // the screen; otherwise its lines wrap, as the stylesheet says.
  constructor(id, {keepsLines}) {
    this.dialog = document.getElementById(id);
    this.keepsLines = keepsLines;
    this.title = this.dialog.querySelector('.box-title');
    this.text = this.dialog.querySelector('.box-text');
    this.ok = this.dialog.querySelector('.box-buttons button');
    this.returnTo = null;
    this.copyWhole = false;
    this.ok.addEventListener('click', () => this.dialog.close());
    this.dialog.addEventListener('close', () => this.returnFocus());
    this.dialog.addEventListener('keydown', (event) => this.keyDown(event));
    this.dialog.addEventListener('copy', (event) => this.copy(event));
    window.addEventListener('resize', () => {
      if (this.dialog.open && this.keepsLines) this.fitToWidth();
    });
  }

  // One element per line, so that each stays whole; blank lines too.
  // `returnTo` puts the focus back once the box is closed.
  show(box, returnTo) {
    this.title.textContent = box.title;
    this.lines = box.text.split('\r\n');
    this.text.replaceChildren(...this.lines.map((line) => {
      const element = document.createElement('div');
      element.className = 'line';
      element.textContent = line;
      return element;
    }));
    this.returnTo = returnTo;
    this.dialog.showModal();
    if (this.keepsLines) this.fitToWidth();
    this.ok.focus();
  }

  // A line is never cut: on a screen narrower than the box, the box shrinks
  // as a whole, as the window does. Laid out wider than the screen, it
  // starts at the screen's left edge; shrunk, it is moved to the middle.
  fitToWidth() {
    this.dialog.style.transform = '';
    const width = document.documentElement.clientWidth;
    const scale = Math.min(1, (width - kBoxMargin) / this.dialog.offsetWidth);
    if (scale === 1) return;
    const laidOut = this.dialog.getBoundingClientRect();
    const left = (width - laidOut.width * scale) / 2;
    this.dialog.style.transform = `translateX(${left - laidOut.left}px) scale(${scale})`;
  }

  returnFocus() {
    const returnTo = this.returnTo;
    this.returnTo = null;
    returnTo?.();
  }

  // Ctrl+C with nothing selected copies the whole message, as a desktop
  // message box does.
  keyDown(event) {
    const copying = (event.ctrlKey || event.metaKey) && !event.altKey &&
                    event.key.toLowerCase() === 'c';
    if (!copying || !document.getSelection().isCollapsed) return;
    this.copyWhole = true;
    document.getSelection().selectAllChildren(this.text);
  }

  copy(event) {
    if (!this.copyWhole) return;
    this.copyWhole = false;
    event.clipboardData.setData('text/plain', this.lines.join('\n'));
    event.preventDefault();
    document.getSelection().removeAllRanges();
  }
}

// A field can hold half of a UTF-16 pair, pasted from a broken text. It
// goes to the core as U+FFFD, so that the report quotes "�" where it
// stands, as for any text that is not Unicode, rather than a character the
// nurse never typed: the binding's UTF-8 would pair the half with whatever
// character follows it. A pair is matched whole before a lone half, so that
// no lookbehind is needed (Safari has had it only since 16.4).
function wellFormed(text) {
  return text.replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g,
                      (units) => (units.length === 2 ? units : '\uFFFD'));
}

// How long a text is once a text field holds it: the field drops the line
// breaks at its end and turns each other one, CR LF included, into a space.
// Counted without a regular expression, which could take minutes over a
// pasted page of line breaks.
function heldLength(text) {
  const isBreak = (at) => text[at] === '\r' || text[at] === '\n';
  let end = text.length;
  while (end > 0 && isBreak(end - 1)) --end;
  let pairs = 0;
  for (let at = text.indexOf('\r\n'); at >= 0 && at < end;
       at = text.indexOf('\r\n', at + 2)) {
    ++pairs;
  }
  return end - pairs;
}

// How long the field would be once the edit is made, in UTF-16 code units
// as the core counts them: the text inserted replaces the selection (which a
// drop has already moved to where it falls).
function lengthAfter(event, element) {
  const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
  const replaced = element.selectionEnd - element.selectionStart;
  return element.value.length - replaced + heldLength(data);
}

// The core's answers the build wrote into the page (core_answers.mjs):
// Form1 as data, the fields' numbers, descriptions and start texts, the
// longest text a field takes. The form is wired from them before the core
// has arrived.
function builtAnswers() {
  return JSON.parse(document.getElementById('coreAnswers').textContent);
}

class Form1 {
  // `answers` stand for the core until it has arrived (see arrived()); what
  // only the core can do waits for it in `waiting`.
  constructor(answers, elements) {
    const form = answers.form1;
    this.answers = answers;
    this.core = null;
    this.waiting = null;
    this.tabCycle = form.tabCycle.map((name) => elements.get(name));
    this.fields = new Map(form.controls.filter((c) => c.kind === 'field')
                              .map((c) => [c.field, elements.get(c.name)]));
    this.resultBox = new MessageBox('resultBox', {keepsLines: true});
    this.errorReport = new MessageBox('errorReport', {keepsLines: false});
    this.focusingClick = null;
    this.textBeforeComposition = '';
    for (const [name, element] of this.fields) this.wireField(name, element);
    // Asked of Intl at the first "Calculer", which alone needs them: Intl is
    // slow to start, and the form answers sooner without it.
    this.separators = null;
    window.addEventListener('languagechange', () => {
      this.separators = null;
    });
    for (const control of form.controls) {
      const element = elements.get(control.name);
      if (control.role === 'calculate') {
        element.addEventListener('click', () => this.calculerClicked(element));
      } else if (control.role === 'quit') {
        element.addEventListener('click', () => this.arretClicked());
      }
    }
    windowElement.addEventListener('keydown', (event) => this.keyDown(event));
  }

  // Tab goes round the window's own stops and never out to the browser;
  // neither Enter nor Esc does anything: a stray key must not calculate.
  keyDown(event) {
    if (event.key === 'Enter' || event.key === 'Escape') {
      event.preventDefault();
    } else if (event.key === 'Tab' && !event.ctrlKey && !event.altKey &&
               !event.metaKey) {
      event.preventDefault();
      this.moveFocus(event.shiftKey ? -1 : 1);
    }
  }

  moveFocus(step) {
    const count = this.tabCycle.length;
    const at = this.tabCycle.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    this.tabCycle[next].focus();
  }

  focusFirst(options) { this.tabCycle[0].focus(options); }

  // The core, arrived: what waited for it is done.
  arrived(core) {
    this.core = core;
    const waiting = this.waiting;
    this.waiting = null;
    waiting?.(core);
  }

  // Does `act(core)` at once if the core is there, otherwise once it has
  // arrived. Only the first act is kept while the core is on its way: it
  // shows a box, which would have kept the nurse from any other.
  whenCore(act) {
    if (this.core !== null) {
      act(this.core);
    } else {
      this.waiting ??= act;
    }
  }

  wireField(name, element) {
    const field = this.answers.Field[name];
    element.addEventListener('mousedown', () => {
      if (document.activeElement !== element) this.focusingClick = element;
    });
    element.addEventListener('focus', () => this.selectStartText(name, element));
    element.addEventListener('mouseup', (event) => this.clickEnded(event, name, element));
    element.addEventListener('beforeinput', (event) => this.beforeInput(event, field, element));
    element.addEventListener('compositionstart', () => {
      this.textBeforeComposition = element.value;
    });
    element.addEventListener('compositionend', () => this.compositionEnded(field, element));
  }

  // Whether the field's text selects whole on focus. Before the core has
  // arrived, only the start text can be answered, as the core answered it
  // when the page was built; any other is left as it is.
  selectsWhole(name, element) {
    if (this.core !== null) return this.core.selectsWholeOnFocus(element.value);
    const start = this.answers.fields[name];
    return element.value === start.startText && start.startTextSelectsWhole;
  }

  // However the field takes the focus, the start "0" is selected whole, so
  // that the first digit typed replaces it.
  selectStartText(name, element) {
    if (this.selectsWhole(name, element)) element.select();
  }

  // Some browsers place the caret when the click that gave the focus ends,
  // undoing the selection the focus made.
  clickEnded(event, name, element) {
    const focusing = this.focusingClick === element;
    this.focusingClick = null;
    if (focusing && this.selectsWhole(name, element)) event.preventDefault();
  }

  // An edit that would leave the field `length` long is refused by
  // `refuse()` if the core says it is too long, and the core's report
  // shown. Before the core has arrived, an edit beyond the core's limit is
  // refused at once, and its report shown once the core is there.
  judgeEdit(field, length, refuse) {
    if (this.core === null && length <= this.answers.fieldLengthLimit) return;
    if (this.core !== null && this.core.boxForEdit(field, length) === null) return;
    refuse();
    this.whenCore((core) => this.showReport(core.boxForEdit(field, length)));
  }

  // An edit that would leave the field too long is refused whole, before
  // the field changes: nothing is cut short, and the report says why.
  beforeInput(event, field, element) {
    if (!event.cancelable || !event.inputType.startsWith('insert')) return;
    this.judgeEdit(field, lengthAfter(event, element), () => event.preventDefault());
  }

  // What an input method composes cannot be refused as it goes: once it is
  // committed, a field left too long gets back the text it had before.
  compositionEnded(field, element) {
    this.judgeEdit(field, element.value.length, () => {
      element.value = this.textBeforeComposition;
    });
  }

  // The fields are read at the click, even if the core is still on its
  // way: the box is the one for what the nurse asked.
  calculerClicked(button) {
    const at = this.tabCycle.includes(document.activeElement)
        ? document.activeElement : button;
    const texts = ['dose', 'ampouleVolume', 'hourlyDose', 'syringeVolume']
        .map((field) => wellFormed(this.fields.get(field).value));
    this.whenCore((core) => {
      this.separators ??= browserSeparators();
      const box = core.calculer(...texts, this.separators.decimal,
                                this.separators.grouping);
      if (box.kind === 'result') {
        // The nurse carries on where she stood, her fields as she left them.
        this.resultBox.show(box, () => at.focus());
      } else {
        this.showReport(box);
      }
    });
  }

  // Once the report is read, the nurse is put on the field it names, its
  // text selected, to correct it.
  showReport(box) {
    const field = this.fields.get(box.fieldToCorrect);
    this.errorReport.show(box, () => {
      field.focus();
      field.select();
    });
  }

  // A page cannot end its program: the form stops taking input and says
  // so, the same in every browser and every kind of window; the window is
  // never closed under the nurse, who closes it herself once she has read
  // the notice. The title bar stays readable: it names the page.
  arretClicked() {
    this.waiting = null;
    clientElement.inert = true;
    windowElement.classList.add('stopped');
    const notice = document.getElementById('stoppedNotice');
    notice.hidden = false;
    notice.focus();
  }
}

// Offline after one visit: the service worker keeps the page's files.
// Where the browser offers none (a page served over plain HTTP from
// another host than this one), the page still works online.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('seringue: no offline copy:', error);
  });
}

// The face and the width the window is shown at, each of which needs the
// window laid out, are settled in the first frame, before it is painted:
// the form is wired and answers meanwhile, and the browser lays it out once
// for both rather than once more before it may answer.
function settleBeforeFirstPaint(form, elements) {
  requestAnimationFrame(() => {
    // A form that could not start (see below) is no longer shown.
    if (document.documentElement.dataset.drawn !== 'true') return;
    chooseFont(form, elements);
    fitToWidth();
    window.addEventListener('resize', fitToWidth);
    // The focus has not scrolled the page (see start()): it does so now
    // that the window has its size, if the field is out of sight.
    document.activeElement.scrollIntoView({block: 'nearest', inline: 'nearest'});
    document.documentElement.dataset.ready = 'true';
  });
}

// The form answers before the core has arrived, which it loads meanwhile:
// the core's loader is imported, not named at the top of this module, so
// that the form is wired without waiting for it.
async function start() {
  const arriving = import('./seringue-core.js').then((core) => core.default());
  const answers = builtAnswers();
  const elements = formElements(answers.form1);
  const form1 = new Form1(answers, elements);
  // Shown first: a hidden control cannot take the focus. Scrolling to it
  // would lay the window out before its face and width are settled.
  document.documentElement.dataset.drawn = 'true';
  form1.focusFirst({preventScroll: true});
  performance.mark('seringue-interactive');
  settleBeforeFirstPaint(answers.form1, elements);
  form1.arrived(await arriving);
  keepForOffline();
}

// Tells the page's guard that the module runs: from here on, a failure to
// start is this module's to report.
document.documentElement.dataset.started = 'true';

// Without its core the form could only mislead: it is not shown, and the
// page says why.
start().catch((error) => {
  delete document.documentElement.dataset.drawn;
  delete document.documentElement.dataset.ready;
  windowElement.hidden = true;
  document.getElementById('startFailure').hidden = false;
  console.error('seringue:', error);
});
