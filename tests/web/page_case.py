"""What the page's tests share: where the builds are, the sample pilot, and
a test case that serves the folder to host (dist-web/) on 127.0.0.1, starts
the headless browser once for its tests, and opens the page in a fresh tab
for each, with the helpers to drive it. Every tab a test opens is checked
at its end: no script failed and the page's content policy refused
nothing.

The browser is VANTOREL_WEB_ENGINE's: chromium (the default, over the
DevTools protocol) or firefox (over WebDriver BiDi). Every test runs in
Chromium; those marked in_both run in Firefox too (run.py chooses).
"""
import os
import pathlib
import subprocess
import tempfile
import time
import unittest

import bidi
import devtools
from terminal import Terminal

ENGINE = os.environ.get("VANTOREL_WEB_ENGINE", "chromium")
DRIVERS = {"chromium": devtools, "firefox": bidi}

DIST = pathlib.Path(os.environ.get("VANTOREL_WEB_DIST", "dist-web")).resolve()
ZIP = pathlib.Path(os.environ.get("VANTOREL_WEB_ZIP", "vantorel-2.0-web.zip")).resolve()
NATIVE_BUILD = pathlib.Path(os.environ.get("VANTOREL_NATIVE_BUILD", "build")).resolve()
ROOT = pathlib.Path(__file__).resolve().parents[2]

# What the page asks for when it opens, all it ever loads of its own: its
# style and scripts are inside index.html; the browser may also ask for
# the manifest, and the page registers its service worker.
PAGE_FILES = {"index.html", "vantorel.wasm", "DejaVuSansMono.ttf"}
PAGE_MAY_ASK = PAGE_FILES | {"manifest.webmanifest", "service-worker.js", "icon-32.png",
                             "icon-180.png", "icon-192.png", "icon-512.png"}

# The colours of the cell at column x, row y as the screen shows them, as
# [red, green, blue, pixels of that colour], most first, and its character.
CELL = """((x, y) => {
  const s = page.screen;
  const pixels = s.context.getImageData(s.margin + (x - 1) * s.cell, s.margin + (y - 1) * s.row,
                                        s.cell, s.row).data;
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += 4) {
    const colour = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(colour, (counts.get(colour) || 0) + 1);
  }
  return [[...counts].sort((a, b) => b[1] - a[1])
              .map(([c, n]) => [c >> 16, (c >> 8) & 255, c & 255, n]),
          s.text()[y - 1][x - 1]];
})(%d, %d)"""

# The PC's 16 colours.
PC_COLOURS = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
              (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
              (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]

# Whether the screen is drawn for the window as it is now: with the font,
# fitted to its box as the box is now, at the device's pixel ratio of now.
SCREEN_DRAWN = """(() => {
  const box = document.getElementById("screen-box").getBoundingClientRect();
  return page.screen.fontIn &&
      page.screen.fitted === [box.left, box.top, box.width, box.height, devicePixelRatio].join();
})()"""

OPFS_WRITE = """(async () => {
  const root = await navigator.storage.getDirectory();
  const file = await root.getFileHandle(%r, { create: true });
  const stream = await file.createWritable();
  await stream.write(Uint8Array.from(atob(%r), (c) => c.charCodeAt(0)));
  await stream.close();
})()"""

OPFS_READ = """(async () => {
  const root = await navigator.storage.getDirectory();
  const file = await (await root.getFileHandle(%r)).getFile();
  const bytes = new Uint8Array(await file.arrayBuffer());
  let text = "";
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
})()"""

# The keystrokes the page hands the program, as the program takes them
# (ASCII code + 256 * scan code), kept in window.taken.
RECORD_TAKEN = """window.taken = [];
const takeKey = page.takeKey;
page.takeKey = function () {
  const code = takeKey.call(this);
  if (code >= 0) taken.push(code);
  return code;
};"""


def in_both(test):
    """Marks a test that runs in Firefox as well as in Chromium."""
    test.engines = ("chromium", "firefox")
    return test


def sample_pilot(*fields):
    """A pilot file from the native make_pilot, with fields set."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "p.plt")
        subprocess.run([str(NATIVE_BUILD / "make_pilot"), path] + list(fields), check=True)
        return pathlib.Path(path).read_bytes()


class PageCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = devtools.Server(DIST)
        cls.browser = DRIVERS[ENGINE].Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        # What the browser told before is an earlier test's (its downloads).
        self.browser.events.clear()
        self.scratch = tempfile.mkdtemp(prefix="vantorel-web-test-")
        self.tabs = []
        self.terminals = []
        self.new_tab()

    def tearDown(self):
        errors = [error for tab in self.tabs for error in tab.errors()]
        for tab in self.tabs:
            tab.close()
        for terminal in self.terminals:
            terminal.close()
        subprocess.run(["rm", "-rf", self.scratch])
        self.assertEqual(errors, [])

    def new_tab(self, width=1024, height=720, scale=1, touch=False, url=None):
        """The page in a new tab (self.tab from then on): a window of
        width x height CSS pixels, scale device pixels to each; with touch,
        a phone's (a finger for a pointer, its viewport rules)."""
        self.tab = self.browser.tab(width, height, scale, touch)
        self.tabs.append(self.tab)
        self.open_page(url)
        return self.tab

    def zoom(self, width, height, zoom):
        """What the browser's zoom does to the tab's window of width x height:
        a viewport smaller by zoom, and as many device pixels more to each
        CSS pixel; the window itself keeps its size."""
        self.tab.set_viewport(round(width / zoom), round(height / zoom), zoom)
        self.settle("innerWidth === %d" % round(width / zoom))

    def settle(self, condition):
        """Waits for condition, and for the screen drawn for the window as
        it is then."""
        self.assertTrue(self.tab.wait_for(condition))
        self.assertTrue(self.tab.wait_for(SCREEN_DRAWN), condition)

    def wait_async(self, expression):
        """Waits until the promise of expression comes to a true value;
        that value."""
        deadline = time.monotonic() + devtools.DEADLINE
        while True:
            value = self.tab.evaluate(expression, awaited=True)
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.05)

    def open_page(self, url=None):
        """Opens the page; returns once its first screen is shown, drawn
        with the font."""
        self.tab.open(url or self.server.url + "index.html")
        self.settle("page.screen.text().some((row) => row.includes('Pilot Name:'))")

    def screen(self):
        return self.tab.evaluate("page.screen.text()")

    def cell(self, x, y):
        """The background and the glyph's colour of the cell at column x, row
        y, as most of its pixels show them, and its character: the colour
        most of its pixels have, then the PC colour most of the others have
        (None for a cell that shows one colour)."""
        counts, char = self.tab.evaluate(CELL % (x, y))
        colours = [tuple(count[:3]) for count in counts]
        glyph = [colour for colour in colours[1:] if colour in PC_COLOURS]
        return colours[0], glyph[0] if glyph else None, char

    def shows(self, text):
        return any(text in row for row in self.screen())

    def wait_text(self, text):
        return self.tab.wait_for("page.screen.text().some((row) => row.includes(%r))" % text)

    def credit_moves(self, steps):
        """Waits until the credit line has moved on steps times: the
        program has run on meanwhile, taking whatever keys came before."""
        for _ in range(steps):
            line = self.screen()[3]
            self.assertTrue(self.tab.wait_for("page.screen.text()[3] !== %r" % line))

    def keys(self, keys, text):
        """Presses keys ("Ctrl+End" with its modifier), then waits for text."""
        for key in keys:
            if key.startswith("Ctrl+"):
                self.tab.key(key[5:], ["Ctrl"])
            else:
                self.tab.key(key)
        self.assertTrue(self.wait_text(text), "after %s:\n%s" % (keys, "\n".join(self.screen())))

    def answer_save(self, key, terminal=None):
        """Answers the save question with key; returns once the question is
        gone from the screen, which the program shows only when it waits
        again, the save done."""
        self.tab.key(key)
        gone = "!page.screen.text().some((row) => row.includes('Save Changes To Pilot?'))"
        self.assertTrue(self.tab.wait_for(gone), self.screen())
        if terminal:
            terminal.keys([key])
            self.assertTrue(terminal.wait_for("Save Changes To Pilot?", present=False))

    def give_files(self, files):
        """Opens files (name -> bytes) into the page through its file input."""
        paths = []
        for name, data in files.items():
            path = pathlib.Path(self.scratch, name)
            path.write_bytes(data)
            paths.append(path)
        taken = self.tab.evaluate("page.files.taken")
        self.tab.set_files("#file-input", paths)
        self.assertTrue(self.tab.wait_for("page.files.taken === %d" % (taken + len(files))))

    def terminal(self, files):
        terminal = Terminal(NATIVE_BUILD, files)
        self.terminals.append(terminal)
        self.assertTrue(terminal.wait_for("Pilot Name:"), terminal.screen())
        return terminal

    def both(self, terminal, keys, text):
        """The same keys to the page and the terminal edition; both then
        show text."""
        self.keys(keys, text)
        terminal.keys(keys)
        self.assertTrue(terminal.wait_for(text), "terminal, after %s:\n%s" % (
            keys, "\n".join(terminal.screen())))

    def same_screen(self, terminal):
        """The page shows what the terminal shows, but for the credit
        line, which scrolls on its own clock."""
        page, shown = self.screen(), terminal.screen()
        for y in range(25):
            if y != 3:
                self.assertEqual(page[y].rstrip().replace("\xa0", " "), shown[y].rstrip(),
                                 "row %d" % (y + 1))

    def cursor(self):
        return self.tab.evaluate(
            "[!page.screen.cursor.shown, page.screen.cursor.x, page.screen.cursor.y]")

    def find(self, text):
        """Column and row (from 1) where text begins on the page's screen."""
        for y, row in enumerate(self.screen(), 1):
            if text in row:
                return row.index(text) + 1, y
        self.fail("%r not on the screen:\n%s" % (text, "\n".join(self.screen())))

    def status(self):
        return self.tab.evaluate("document.getElementById('status').textContent")

    def pilot_buttons(self):
        """The names on the status line's pilot buttons, in order."""
        return self.tab.evaluate("Array.from(document.querySelectorAll('#pilots button'),"
                                 " (button) => button.textContent)")

    def paste(self, text):
        """Pastes text as the browser does, into whatever has the keyboard."""
        self.tab.evaluate("(() => { const data = new DataTransfer();"
                          " data.setData('text/plain', %r);"
                          " (document.activeElement || document.body).dispatchEvent("
                          "new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));"
                          " })()" % text)
