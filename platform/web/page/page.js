// The page around the program: it starts the program (vantorel.js) and
// gives it the screen, the keyboard, the sleeps, the speaker and the file
// table it asks for through Module.page; and it holds the buttons, the
// status line, the question before a tab with an open pilot is closed, and
// the offer to start again once the program has ended. The page loads only
// its own files and sends nothing anywhere.
"use strict";

// Keys typed faster than the program takes them wait here, in order; past
// this many, a key is dropped with a click, as a PC keyboard's buffer does.
const KEYS_WAITING = 64;
// A pasted character waits among the keys as its code point plus this
// (the program types it only into a field being edited, and drops the rest
// of a paste without a word); a paste has no limit but this many
// characters.
const PASTED = 0x1000000;
const PASTE_LIMIT = 1 << 20;
// A pointer event on the screen waits among the keys as this plus 4096
// times its kind (0 press, 1 release, 3 wheel up, 4 wheel down; the
// program tells a double click by its time) plus 32 times its column - 1
// plus its row - 1.
const POINTER = 0x2000000;
const POINTER_KINDS = {
  press: 0,
  release: 1,
  wheelUp: 3,
  wheelDown: 4
};

const page = {
  screen: new Screen(document.getElementById("screen")),
  files: new Files(),
  keyList: "", // the program's list of the keys it takes (dom_key_list)
  keys: null,  // from it, "<mods hex digit><key>" -> ASCII code + 256 * scan code
  queue: [],
  typed: 0,      // the keys of the queue that were typed, not pasted
  waiting: null, // the program's sleep: {wakeUp, keysEndIt, timer}
  running: false,
  audio: null, // the AudioContext, once the user allows sound
  // Counts for whoever measures the page.
  stats: {started: 0, firstFrame: 0, frames: 0, wakes: 0},

  // The program's calls (Module.page.*). The list of keys is read into its
  // map at the first key that comes, not while the program starts.
  learnKeys(list) {
    this.keyList = list;
    this.keys = null;
  },
  takeKey() {
    if (!this.queue.length) return -1;
    const code = this.queue.shift();
    if (code < PASTED || code >= POINTER) this.typed--;
    return code;
  },
  sleep(ms, keysEndIt, wakeUp) {
    if (keysEndIt && this.queue.length) return wakeUp();
    const timer = setTimeout(() => this.wake(), Math.max(0, Math.ceil(ms)));
    this.waiting = {wakeUp, keysEndIt, timer};
  },
  wake() {
    const waiting = this.waiting;
    if (!waiting) return;
    this.waiting = null;
    clearTimeout(waiting.timer);
    this.stats.wakes++;
    waiting.wakeUp();
  },
  paintRow(y, text, attrs) {
    this.screen.paintRow(y, text, attrs);
  },
  frame(x, y, first, last, fg, shown) {
    this.screen.setCursor(x, y, first, last, fg, shown);
    if (this.stats.frames++ === 0) this.stats.firstFrame = performance.now();
  },
  tone(hz, ms) {
    if (!this.audio) return;
    const oscillator = this.audio.createOscillator();
    const gain = this.audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hz;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(this.audio.destination);
    const now = this.audio.currentTime;
    oscillator.start(now);
    oscillator.stop(now + ms / 1000);
  },
  // The program has ended (its status is 1 after Esc, as always). Its last
  // screen stays, without a cursor.
  ended() {
    this.running = false;
    this.queue.length = 0;
    this.typed = 0;
    this.screen.hideCursor();
    document.getElementById("ended").hidden = false;
    document.getElementById("restart").focus();
  },

  // Starts the program afresh: a new instance of the module, with nothing
  // of the last one's state. The page's files stay.
  start() {
    this.stats.started = performance.now();
    this.queue.length = 0;
    this.typed = 0;
    this.running = true;
    const failed = (what) => this.failed(what);
    try {
      createVantorel({
        page: this,
        onAbort: failed,
        instantiateWasm: (imports, receive) => program.instantiate(imports, receive, failed),
      });
    } catch (error) {
      // The program runs at once when its module is compiled already; an
      // abort in its first steps then comes here, told by onAbort.
      if (this.running) this.failed(error);
    }
    document.getElementById("ended").hidden = true;
    // Focusing asks for the page's layout: it waits for the next frame's,
    // which keeps it out of the way of the program's first screen.
    requestAnimationFrame(() => giveScreenTheKeyboard());
  },
  failed(what) {
    this.running = false;
    statusLine.show("The editor stopped with an error: " + what);
  },

  // A keydown the editor takes goes to the program; the browser keeps
  // every other key (Shift+Tab, F11, F12, its Ctrl and Alt shortcuts),
  // Enter, Space and Tab while a button has the keyboard, and every key
  // while the pilots' list has it.
  keydown(event) {
    if (event.isComposing || event.target instanceof HTMLSelectElement) return;
    if (!screenHasKeyboard() && (event.key === "Enter" || event.key === " " || event.key === "Tab"))
      return;
    const mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.metaKey ? 8 : 0);
    if (this.press(mods.toString(16) + event.key)) event.preventDefault();
  },

  // Queues the key named as in the program's list ("<mods><key>") for the
  // program; false when the program does not take it or is not running.
  press(name) {
    const code = this.keyCode(name);
    if (code === undefined || !this.running) return false;
    if (this.typed >= KEYS_WAITING) {
      this.tone(800, 20);
      return true;
    }
    this.queue.push(code);
    this.typed++;
    if (this.waiting && this.waiting.keysEndIt) this.wake();
    return true;
  },

  // A pointer event of kind at the screen's cell x, y (1-based) for the
  // program, as a key of the queue.
  point(kind, x, y) {
    if (!this.running || this.typed >= KEYS_WAITING) return;
    this.queue.push(POINTER + POINTER_KINDS[kind] * 4096 + (x - 1) * 32 + (y - 1));
    this.typed++;
    if (this.waiting && this.waiting.keysEndIt) this.wake();
  },

  // Text pasted while the screen has the keyboard: each character waits
  // for the program as a pasted one.
  paste(text) {
    if (!this.running) return;
    for (const c of text) {
      if (this.queue.length >= PASTE_LIMIT) break;
      this.queue.push(PASTED + c.codePointAt(0));
    }
    if (this.waiting && this.waiting.keysEndIt) this.wake();
  },

  // The pilot button of file name: in the name window the keys a visitor
  // would press to open it (Home, the name over the whole field, in
  // capitals, Enter); while a pilot is open, a word on what to do first.
  openPilot(name) {
    if (!this.running) {
      statusLine.show("Start the editor again first");
      return;
    }
    if (this.files.handles.size > 0) {
      statusLine.show("Leave the pilot you are editing first");
      return;
    }
    const stem = typedLetters(name);
    while (stem.length < 8) stem.push(" ");
    this.press("0Home");
    for (const c of stem) this.press("0" + c);
    this.press("0Enter");
    giveScreenTheKeyboard();
  },

  keyCode(name) {
    if (!this.keys) {
      this.keys = new Map();
      for (const line of this.keyList.split("\n")) {
        const tab = line.lastIndexOf("\t");
        if (tab > 0) this.keys.set(line.slice(0, tab), Number(line.slice(tab + 1)));
      }
    }
    return this.keys.get(name);
  },
};

// The keyboard belongs to the screen unless the visitor moved it to one of
// the page's controls on purpose (Shift+Tab, or a click that left it there).
function screenHasKeyboard() {
  const at = document.activeElement;
  return !at || at === document.body || at === page.screen.element || at === touchKeys.input;
}

function giveScreenTheKeyboard() {
  page.screen.element.focus({preventScroll: true});
}

function fitScreen() {
  page.screen.fit(document.getElementById("screen-box"));
}

// The file chooser: the keyboard goes back to the screen when it closes,
// whether files were chosen or not (its cancel event, or the window's
// focus coming back from the browser's dialog).
function wireChooser() {
  const input = document.getElementById("file-input");
  let open = false;
  const closed = () => {
    if (!open) return;
    open = false;
    giveScreenTheKeyboard();
  };
  document.getElementById("open").onclick = () => {
    open = true;
    input.click();
  };
  input.addEventListener("cancel", closed);
  window.addEventListener("focus", closed);
  input.addEventListener("change", () => {
    closed();
    page.files.addFiles(input.files).then(() => (input.value = ""));
  });
}

// "Open folder...", where the browser can: the File System Access API,
// which a page opened from the disk may not use.
function wireFolder() {
  const folder = document.getElementById("open-folder");
  const note = document.getElementById("folder-note");
  let why = "";
  if (location.protocol === "file:")
    why = "Folders open only when the page comes from a web server; saves come as downloads.";
  else if (!window.showDirectoryPicker)
    why = "This browser cannot open folders; saves come as downloads.";
  if (why) {
    folder.disabled = true;
    folder.title = why;
    note.textContent = why;
    note.hidden = false;
    return;
  }
  folder.onclick = () => window.showDirectoryPicker({mode: "readwrite"})
                             .then((handle) => page.files.useFolder(handle), () => {})
                             .then(giveScreenTheKeyboard);
}

function wireSound() {
  const sound = document.getElementById("sound");
  sound.onclick = () => {
    if (page.audio) {
      page.audio.close();
      page.audio = null;
    } else {
      page.audio = new AudioContext();
    }
    sound.textContent = page.audio ? "Sound: on" : "Sound: off";
    sound.setAttribute("aria-pressed", page.audio ? "true" : "false");
  };
}

// Where the window is short, the help is a "Help" button's, over the screen.
function wireHelp() {
  const help = document.getElementById("help");
  const button = document.getElementById("help-button");
  const show = (shown) => {
    document.body.classList.toggle("help-shown", shown);
    button.setAttribute("aria-expanded", shown ? "true" : "false");
  };
  button.onclick = () => show(!document.body.classList.contains("help-shown"));
  help.addEventListener("click", () => show(false));
}

// The buttons. Every one gives the keyboard back to the screen when done,
// but the file chooser's and the folder's, which do when their dialogs
// close.
function wirePage() {
  wireChooser();
  wireFolder();
  wireSound();
  wireHelp();
  touchKeys.wire();
  document.getElementById("sample").onclick = () =>
      page.files.addSample("DEMO.plt", fromBase64(SAMPLE_PILOT));
  // The keyboard goes back to the screen with the new program, in the same
  // task: a key pressed once the program shows must not press the button
  // again and start it over.
  document.getElementById("restart").onclick = () => {
    if (page.running) return;
    page.start();
    giveScreenTheKeyboard();
  };
  document.querySelector("header").addEventListener("click", (event) => {
    const button = event.target.closest("button, summary");
    if (button && button.id !== "open" && button.id !== "open-folder") giveScreenTheKeyboard();
  });

  page.files.onchange = () => statusLine.files();
  page.files.onsave = (what) => statusLine.show(what);
  window.addEventListener("keydown", (event) => page.keydown(event));
  // The screen's text is its canvas's content, which a selection does not
  // take in: the copy of a selection that reaches the screen (Ctrl+A, then
  // Ctrl+C) is the screen's 25 rows.
  document.addEventListener("copy", (event) => {
    const selection = getSelection();
    if (!selection || selection.isCollapsed || !event.clipboardData ||
        !selection.containsNode(page.screen.element, true))
      return;
    event.preventDefault();
    event.clipboardData.setData("text/plain", page.screen.text().join("\n"));
  });
  window.addEventListener("paste", (event) => {
    if (!screenHasKeyboard() || !event.clipboardData) return;
    event.preventDefault();
    page.paste(event.clipboardData.getData("text"));
  });
  // A pilot open in the program (from its name to the save question) may
  // hold changes not yet saved: ask before the tab goes.
  window.addEventListener("beforeunload", (event) => {
    if (page.files.handles.size === 0) return;
    event.preventDefault();
    event.returnValue = "";
  });
  new ResizeObserver(fitScreen).observe(document.getElementById("screen-box"));
  watchPixelRatio();
  page.screen.element.addEventListener("pointerdown", giveScreenTheKeyboard);
  wirePointer();
}

// The screen's pixels are the device's: a new ratio of them to CSS pixels
// (the window moved to another display, or zoomed where the box keeps its
// size) fits the screen again.
function watchPixelRatio() {
  matchMedia("(resolution: " + devicePixelRatio + "dppx)").addEventListener("change", () => {
    fitScreen();
    watchPixelRatio();
  }, {once: true});
}

// The screen answers the pointer, a mouse's, a finger's or a pen's: a
// press of the main button (a tap, a pen's touch) at a cell, its release,
// the wheel. A long press is no right click, and the wheel scrolls the
// screen's lists, not the page.
function wirePointer() {
  const screen = page.screen.element;
  const cell = (event) => {
    const box = screen.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) / (box.width / 80)) + 1;
    const y = Math.floor((event.clientY - box.top) / (box.height / 25)) + 1;
    return x >= 1 && x <= 80 && y >= 1 && y <= 25 ? [x, y] : null;
  };
  const send = (kind, event) => {
    const at = cell(event);
    if (at) page.point(kind, at[0], at[1]);
  };
  screen.addEventListener("pointerdown", (event) => {
    if (event.button === 0) send("press", event);
  });
  screen.addEventListener("pointerup", (event) => {
    if (event.button === 0) send("release", event);
  });
  screen.addEventListener("wheel", (event) => {
    if (!page.running || event.deltaY === 0) return;
    event.preventDefault();
    send(event.deltaY < 0 ? "wheelUp" : "wheelDown", event);
  }, {passive: false});
  screen.addEventListener("contextmenu", (event) => event.preventDefault());
}

// After the first visit the page's files come from the service worker's
// cache, so that the page opens with no network. Not from the disk, where
// workers cannot run, nor for the one-file page, which has no manifest.
// The worker starts once the page is loaded and the browser is idle: its
// start on the page's thread would hold back the program's first screen.
function keepOffline() {
  if (location.protocol === "file:" || !navigator.serviceWorker ||
      !document.querySelector("link[rel=manifest]"))
    return;
  const register = () => navigator.serviceWorker.register("service-worker.js").catch(() => {});
  const idle = window.requestIdleCallback || ((then) => setTimeout(then, 1000));
  window.addEventListener("load", () => idle(register, {timeout: 5000}));
}

// The program first. Nothing here asks for the page's layout, so that the
// program's first screen is in the page before the page is first laid out
// where it can be; the resize observer then fits the screen to its box
// before the first paint, and the font's measures are taken when the page
// is next laid out for a paint once the font is in.
page.start();
wirePage();
statusLine.files();
keepOffline();
fontLoaded.catch(() => {}).then(() => requestAnimationFrame(() => {
                                  page.screen.measureFont();
                                  fitScreen();
                                }));
