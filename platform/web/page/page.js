// The page around the program: it starts the program (vantorel.js) and
// gives it the screen, the keyboard, the sleeps, the speaker and the file
// table it asks for through Module.page; and it holds the buttons, the
// question before a tab with an open pilot is closed, and the offer to
// start again once the program has ended. The page loads only its own
// files and sends nothing anywhere.
"use strict";

// Keys typed faster than the program takes them wait here, in order; past
// this many, a key is dropped with a click, as a PC keyboard's buffer does.
const KEYS_WAITING = 64;

const page = {
  screen: new Screen(document.getElementById("screen")),
  files: new Files(),
  keyList: "", // the program's list of the keys it takes (dom_key_list)
  keys: null, // from it, "<mods hex digit><key>" -> ASCII code + 256 * scan code
  queue: [],
  waiting: null, // the program's sleep: {wakeUp, keysEndIt, timer}
  running: false,
  audio: null, // the AudioContext, once the user allows sound
  // Counts for whoever measures the page.
  stats: { started: 0, firstFrame: 0, frames: 0, wakes: 0 },

  // The program's calls (Module.page.*). The list of keys is read into its
  // map at the first key that comes, not while the program starts.
  learnKeys(list) {
    this.keyList = list;
    this.keys = null;
  },
  takeKey() {
    return this.queue.length ? this.queue.shift() : -1;
  },
  sleep(ms, keysEndIt, wakeUp) {
    if (keysEndIt && this.queue.length) return wakeUp();
    const timer = setTimeout(() => this.wake(), Math.max(0, Math.ceil(ms)));
    this.waiting = { wakeUp, keysEndIt, timer };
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
  // The program has ended (its status is 1 after Esc, as always).
  ended() {
    this.running = false;
    this.queue.length = 0;
    document.getElementById("ended").hidden = false;
    document.getElementById("restart").focus();
  },

  // Starts the program afresh: a new instance of the module, with nothing
  // of the last one's state. The page's files stay.
  start() {
    this.stats.started = performance.now();
    this.queue.length = 0;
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
    requestAnimationFrame(() => this.screen.element.focus());
  },
  failed(what) {
    this.running = false;
    const status = document.getElementById("status");
    status.textContent = "The editor stopped with an error: " + what;
  },

  // A keydown the editor takes goes to the program; the browser keeps
  // every other key (Tab, F11, F12, its Ctrl and Alt shortcuts).
  keydown(event) {
    if (event.isComposing) return;
    if (event.target instanceof HTMLButtonElement && (event.key === "Enter" || event.key === " "))
      return;
    const mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0);
    const code = this.keyCode(mods.toString(16) + event.key);
    if (code === undefined || !this.running) return;
    event.preventDefault();
    if (this.queue.length >= KEYS_WAITING) return this.tone(800, 20);
    this.queue.push(code);
    if (this.waiting && this.waiting.keysEndIt) this.wake();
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

  showFiles() {
    document.getElementById("status").textContent = this.files.describe();
  },
};

function fitScreen() {
  page.screen.fit(document.getElementById("screen-box"));
}

// The buttons. Each gives the keyboard back to the screen when done.
function wirePage() {
  const input = document.getElementById("file-input");
  const back = () => page.screen.element.focus();
  document.getElementById("open").onclick = () => input.click();
  input.onchange = () => page.files.addFiles(input.files).then(() => {
    input.value = "";
    back();
  });
  const folder = document.getElementById("open-folder");
  if (window.showDirectoryPicker) {
    folder.onclick = () => window.showDirectoryPicker({ mode: "readwrite" }).then(
      (handle) => page.files.useFolder(handle), () => {}).then(back);
  } else {
    folder.disabled = true;
    folder.title = "This browser cannot open folders; saves come as downloads";
  }
  document.getElementById("sample").onclick = () => {
    page.files.addBytes("DEMO.plt", fromBase64(SAMPLE_PILOT));
    back();
  };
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
    back();
  };
  document.getElementById("restart").onclick = () => page.start();

  page.files.onchange = () => page.showFiles();
  page.files.onsave = (name, how) => {
    document.getElementById("status").textContent = name + " " + how + ". " + page.files.describe();
  };
  window.addEventListener("keydown", (event) => page.keydown(event));
  // A pilot open in the program (from its name to the save question) may
  // hold changes not yet saved: ask before the tab goes.
  window.addEventListener("beforeunload", (event) => {
    if (page.files.handles.size === 0) return;
    event.preventDefault();
    event.returnValue = "";
  });
  new ResizeObserver(fitScreen).observe(document.getElementById("screen-box"));
  page.screen.element.addEventListener("mousedown", back);
}

// The program first. Nothing here asks for the page's layout, so that the
// program's first screen is in the page before the page is first laid out
// where it can be; the resize observer then fits the screen to its box
// before the first paint, and the font's measures are taken when the page
// is next laid out for a paint once the font is in.
page.start();
wirePage();
page.showFiles();
fontLoaded.then(() => requestAnimationFrame(() => {
  page.screen.measureFont();
  fitScreen();
}));
