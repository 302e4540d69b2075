// Keys on the page for a phone or a tablet: two rows under the screen of
// the keys the editor needs that a soft keyboard lacks, each sending what
// the same key of a keyboard sends, and a "Keyboard" key that brings up the
// soft keyboard through a text input that cannot be seen, whose characters
// go to the program as keys. They show by themselves where the pointer is
// coarse (a finger), and anywhere through the "Keys" button.
"use strict";

// Columns: the label, the name the key has in the program's list (its
// modifiers as one hex digit, then the key), and a name for screen readers
// where the label is a sign. The "Keyboard" key has no name in the list.
const TOUCH_KEYS = [
  [
    ["Esc", "0Escape"], ["Tab", "0Tab"], ["Home", "0Home"], ["PgUp", "0PageUp"],
    ["Ctrl Home", "2Home"], ["Bksp", "0Backspace", "Backspace"], ["\u2191", "0ArrowUp", "Up"],
    ["Del", "0Delete", "Delete"], ["Y", "0y"]
  ],
  [
    ["Key\u00adboard", "", "Keyboard"], ["Enter", "0Enter"], ["End", "0End"], ["PgDn", "0PageDown"],
    ["Ctrl End", "2End"], ["\u2190", "0ArrowLeft", "Left"], ["\u2193", "0ArrowDown", "Down"],
    ["\u2192", "0ArrowRight", "Right"], ["N", "0n"]
  ],
];

const touchKeys = {
  panel: document.getElementById("touch-keys"),
  input: document.getElementById("soft-input"),
  button: document.getElementById("keys"),
  shown: null, // true or false once the visitor chose with "Keys"; else the pointer decides

  wire() {
    for (const row of TOUCH_KEYS) {
      const line = document.createElement("div");
      line.className = "touch-row";
      for (const [label, name, spoken] of row) line.appendChild(this.key(label, name, spoken));
      this.panel.appendChild(line);
    }
    this.button.onclick = () => this.show(!this.visible());
    matchMedia("(pointer: coarse)").addEventListener("change", () => this.show(this.shown));
    this.show(null);
    this.input.addEventListener("input", (event) => {
      if (!event.isComposing) this.send();
    });
    this.input.addEventListener("compositionend", () => this.send());
  },

  // A key that leaves the keyboard where it is: a tap on it must not take
  // the keyboard from the screen, nor close the soft keyboard.
  key(label, name, spoken) {
    const key = document.createElement("button");
    key.type = "button";
    key.tabIndex = -1;
    key.textContent = label;
    if (spoken) key.setAttribute("aria-label", spoken);
    key.dataset.key = name;
    key.addEventListener("pointerdown", (event) => event.preventDefault());
    key.addEventListener("mousedown", (event) => event.preventDefault());
    key.onclick = () => {
      if (!name) return this.softKeyboard();
      page.press(name);
      if (document.activeElement !== this.input) giveScreenTheKeyboard();
    };
    return key;
  },

  // The soft keyboard comes with the focus of a text input, and goes with
  // it: the key brings it up, and takes it down again.
  softKeyboard() {
    if (document.activeElement === this.input)
      giveScreenTheKeyboard();
    else
      this.input.focus({preventScroll: true});
  },

  // What the soft keyboard typed, as keys; the input is then empty again.
  // A soft keyboard's keydown names no key ("Unidentified") but for some
  // keys, such as Enter and Backspace, which then come as keys themselves.
  send() {
    for (const c of this.input.value) page.press("0" + c) || page.press("1" + c);
    this.input.value = "";
  },

  visible() {
    return this.shown === null ? matchMedia("(pointer: coarse)").matches : this.shown;
  },

  show(shown) {
    this.shown = shown;
    this.panel.hidden = !this.visible();
    this.button.setAttribute("aria-pressed", this.visible() ? "true" : "false");
  },
};
