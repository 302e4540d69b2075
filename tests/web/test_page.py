"""The browser edition in headless Chromium: the page built by `make web`
(and `make web-single`) is loaded from a local server on 127.0.0.1 and
driven with real key events. Sessions are checked against the terminal
edition (the native build's vantorel in tmux) given the same keys: the
same screens, the same bytes saved.

    VANTOREL_WEB_BUILD=build-web VANTOREL_WEB_SINGLE=build-web-single \\
    VANTOREL_NATIVE_BUILD=build /usr/bin/python3 tests/web/test_page.py
"""
import base64
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

# The helpers beside this file are imported without leaving compiled copies
# in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from terminal import Terminal  # noqa: E402

WEB_BUILD = pathlib.Path(os.environ.get("VANTOREL_WEB_BUILD", "build-web")).resolve()
SINGLE_BUILD = pathlib.Path(os.environ.get("VANTOREL_WEB_SINGLE", "build-web-single")).resolve()
NATIVE_BUILD = pathlib.Path(os.environ.get("VANTOREL_NATIVE_BUILD", "build")).resolve()

# The files the page is made of, all it ever loads: its style and scripts
# are inside index.html.
PAGE_FILES = {"index.html", "vantorel.wasm", "DejaVuSansMono.ttf"}

# The colour and background of the cell at column x, row y, and its
# character, as the page shows them.
CELL = """((x, y) => {
  let column = 1;
  for (const span of page.screen.rows[y - 1].children) {
    const cells = Number(span.style.getPropertyValue("--cells"));
    if (x < column + cells) {
      const style = getComputedStyle(span);
      return [style.color, style.backgroundColor, span.textContent[x - column]];
    }
    column += cells;
  }
})(%d, %d)"""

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


def sample_pilot(*fields):
    """A pilot file from the native make_pilot, with fields set."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "p.plt")
        subprocess.run([str(NATIVE_BUILD / "make_pilot"), path] + list(fields), check=True)
        return pathlib.Path(path).read_bytes()


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = devtools.Server(WEB_BUILD)
        cls.browser = devtools.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vantorel-web-test-")
        self.tab = self.browser.tab()
        self.terminals = []
        self.open_page()

    def tearDown(self):
        # No script failed and the page's content policy refused nothing.
        errors = [e["params"] for e in self.browser.events
                  if e.get("sessionId") == self.tab.session
                  and (e["method"] == "Runtime.exceptionThrown"
                       or (e["method"] == "Log.entryAdded"
                           and e["params"]["entry"]["level"] == "error"))]
        self.tab.close()
        for terminal in self.terminals:
            terminal.close()
        subprocess.run(["rm", "-rf", self.scratch])
        self.assertEqual(errors, [])

    def open_page(self, url=None):
        self.tab.open(url or self.server.url + "index.html")
        self.assertTrue(self.wait_text("Pilot Name:"), self.screen())

    def screen(self):
        return self.tab.evaluate("page.screen.text()")

    def wait_text(self, text, timeout=5):
        return self.tab.wait_for("page.screen.text().some((row) => row.includes(%r))" % text,
                                 timeout)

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
        self.tab.send("DOM.enable")
        self.tab.set_files("#file-input", paths)
        self.assertTrue(self.tab.wait_for("page.files.own.size === %d" % len(files)))

    def terminal(self, files):
        terminal = Terminal(NATIVE_BUILD, files)
        self.terminals.append(terminal)
        self.assertTrue(terminal.wait_for("Pilot Name:"), terminal.screen())
        return terminal

    def both(self, terminal, keys, text):
        """The same keys to the page and the terminal edition; both then
        show text."""
        for key in keys:
            if key.startswith("Ctrl+"):
                self.tab.key(key[5:], ["Ctrl"])
            else:
                self.tab.key(key)
        terminal.keys(keys)
        self.assertTrue(self.wait_text(text), "page, after %s:\n%s" % (keys,
                                                                       "\n".join(self.screen())))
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
            "[page.screen.cursor.hidden, +page.screen.cursor.dataset.x,"
            " +page.screen.cursor.dataset.y]")

    def find(self, text):
        """Column and row (from 1) where text begins on the page's screen."""
        for y, row in enumerate(self.screen(), 1):
            if text in row:
                return row.index(text) + 1, y
        self.fail("%r not on the screen:\n%s" % (text, "\n".join(self.screen())))

    def test_a_session_saves_what_the_terminal_edition_saves(self):
        demo = sample_pilot()
        self.give_files({"DEMO.plt": demo})
        terminal = self.terminal({"DEMO.plt": demo})
        self.both(terminal, list("demo") + ["Enter"], "Main Menu")
        self.both(terminal, ["p"], "X-Wing - Level: 6")
        self.same_screen(terminal)
        # Proving Grounds: the X-Wing's level becomes 8; Ctrl+End and
        # Ctrl+Home go to the last and the first field, where the cursor
        # stands, and Enter on the last field confirms the form.
        level = self.find("X-Wing - Level: ")
        last = self.find("B-Wing - Level: ")
        self.both(terminal, ["8", "Enter", "Ctrl+End"], "B-Wing")
        hidden, x, y = self.cursor()
        self.assertFalse(hidden)
        self.assertEqual(y, last[1])
        self.assertGreater(x, last[0] + len("B-Wing - Level: "))
        self.both(terminal, ["Ctrl+Home"], "X-Wing - Level: 8")
        self.assertEqual(self.cursor(), [False, level[0] + len("X-Wing - Level: "), level[1]])
        self.both(terminal, ["Ctrl+End", "Enter"], "Main Menu")
        self.both(terminal, ["Escape"], "Save Changes To Pilot?")
        self.same_screen(terminal)
        self.answer_save("y", terminal)
        name, saved = self.tab.next_download()
        self.assertEqual(name, "DEMO.plt")
        self.assertEqual(saved, terminal.file("DEMO.plt"))
        self.assertNotEqual(saved, demo)
        # Nothing but the page's own files was ever asked for, and each of
        # them was.
        asked = {e["params"]["request"]["url"] for e in self.browser.events
                 if e["method"] == "Network.requestWillBeSent"
                 and e.get("sessionId") == self.tab.session}
        files = set()
        for url in asked:
            if not url.startswith(("blob:", "data:")):
                self.assertTrue(url.startswith(self.server.url), url)
                files.add(url[len(self.server.url):])
        self.assertEqual(files, PAGE_FILES)

    def test_the_screen_reads_back_as_the_terminal_shows_it_in_the_pc_colours(self):
        self.same_screen(self.terminal({}))
        black, blue, cyan, magenta = "rgb(0, 0, 0)", "rgb(0, 0, 170)", "rgb(0, 170, 170)", \
            "rgb(170, 0, 170)"
        grey, dark, white = "rgb(170, 170, 170)", "rgb(85, 85, 85)", "rgb(255, 255, 255)"
        cells = [
            ((37, 1), [black, cyan, "V"]),      # the title bar
            ((1, 2), [grey, black, "▒"]),        # the desktop
            ((3, 3), [white, blue, "╔"]),        # the name window's frame
            ((40, 3), [magenta, grey, "═"]),     # the credit box's frame
            ((4, 10), [dark, black, "▒"]),       # the name window's shadow
            ((17, 7), [black, grey, " "]),       # the name field being edited
            ((2, 25), [white, cyan, "<"]),       # a key on the key-help line
            ((9, 25), [black, cyan, "-"]),
        ]
        for (x, y), want in cells:
            self.assertEqual(self.tab.evaluate(CELL % (x, y)), want, "cell %d,%d" % (x, y))
        # The cursor stands in the name field and is hidden in a menu.
        self.assertEqual(self.cursor(), [False, 17, 7])
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.type("demo")
        self.assertEqual(self.cursor(), [False, 21, 7])
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"))
        self.assertTrue(self.tab.wait_for("page.screen.cursor.hidden"))

    def test_the_screen_fits_the_window_on_whole_pixels(self):
        # Where the screen stands in its box, and how large its cells are.
        geometry = """(() => {
          const box = document.getElementById("screen-box").getBoundingClientRect();
          const screen = page.screen.element.getBoundingClientRect();
          const row = page.screen.rows[1].getBoundingClientRect();
          return [box.left, box.top, box.right, box.bottom, screen.left, screen.top,
                  screen.width, screen.height, row.height, glyphHeight / glyphWidth];
        })()"""
        for width, height in ((1025, 720), (700, 421), (1600, 1000), (1100, 430)):
            self.tab.send("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            self.tab.wait_for("innerWidth === %d && innerHeight === %d" % (width, height))
            time.sleep(0.1)  # the resize observer's turn
            left, top, right, bottom, x, y, w, h, row, tall = self.tab.evaluate(geometry)
            size = "%dx%d" % (width, height)
            self.assertTrue(left <= x and x + w <= right and top <= y and y + h <= bottom, size)
            self.assertEqual((x, y, w % 80, row, h), (round(x), round(y), 0, round(row), 25 * row),
                             size)
            # As large as fits: a cell one pixel wider would not.
            cell = w / 80 + 1
            self.assertTrue(80 * cell > right - left or 25 * int(cell * tall) > bottom - top, size)

    def test_a_lone_esc_acts_at_once_and_ends_the_program_which_starts_again(self):
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.type("demo")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"))
        self.tab.key("Escape")
        self.assertTrue(self.wait_text("Save Changes To Pilot?", timeout=0.5), self.screen())
        self.answer_save("n")
        self.tab.key("Escape")
        self.assertTrue(self.tab.wait_for("!document.getElementById('ended').hidden"))
        self.assertEqual(self.screen(), [" " * 80] * 25)
        self.assertEqual(self.tab.evaluate(CELL % (1, 1))[:2], ["rgb(170, 170, 170)",
                                                                 "rgb(0, 0, 0)"])
        self.tab.evaluate("document.getElementById('restart').click()")
        self.assertTrue(self.wait_text("Pilot Name:"))
        self.assertTrue(self.wait_text("Shameless Plug"))
        self.tab.type("demo")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"), "the files stay for the next run")

    def test_keys_the_editor_does_not_use_stay_with_the_browser(self):
        self.tab.evaluate("""window.kept = [];
            window.addEventListener("keydown", (e) => kept.push(e.key + ":" + e.defaultPrevented));""")
        keys = [("F1", [], True), ("Home", ["Ctrl"], True), ("a", [], True),
                ("Backspace", [], True), ("Tab", [], False), ("x", ["Alt"], False),
                ("F12", [], False), ("c", ["Ctrl"], False), ("PageDown", ["Ctrl"], False)]
        for key, modifiers, _ in keys:
            self.tab.key(key, modifiers)
        self.assertEqual(self.tab.evaluate("kept"),
                         ["%s:%s" % (k, str(kept).lower()) for k, _, kept in keys])
        # Only the taken keys reached the editor: F1 and Ctrl+Home leave the
        # name field, which is then edited again, "a" typed, Backspace took
        # it back, and nothing was refused.
        self.tab.type("b")
        self.assertTrue(self.wait_text("Pilot Name: B"))
        self.assertFalse(any("Invalid Key" in row for row in self.screen()))

    def test_keys_typed_during_a_beep_are_kept_and_the_beep_is_a_300_hz_tone(self):
        self.tab.evaluate("""window.tones = [];
            const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
            OscillatorNode.prototype.start = function (when) {
              this.begun = when; return start.apply(this, arguments); };
            OscillatorNode.prototype.stop = function (when) {
              tones.push([this.frequency.value, Math.round((when - this.begun) * 1000)]);
              return stop.apply(this, arguments); };""")
        self.assertIsNone(self.tab.evaluate("page.audio"), "sound is off until allowed")
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.type("demo")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"))
        self.tab.key("p")
        self.assertTrue(self.wait_text("X-Wing - Level: 6"))
        # A refused key beeps while its Entry Error box shows; the 7 typed
        # at once after it closes the box and is the field's next key.
        self.tab.send("Runtime.evaluate", {"expression": "document.getElementById('sound').click()",
                                           "userGesture": True})
        self.tab.type("x7")
        self.assertTrue(self.wait_text("X-Wing - Level: 7"), self.screen())
        self.assertFalse(any("Entry Error" in row for row in self.screen()))
        self.assertEqual(self.tab.evaluate("tones"), [[300, 150]])

    def test_several_files_open_into_the_page_and_names_match_regardless_of_case(self):
        self.give_files({"demo.plt": sample_pilot(), "OTHER.PLT": sample_pilot("pilot_rank=5")})
        self.tab.type("other")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"), self.screen())
        self.tab.key("Escape")
        self.assertTrue(self.wait_text("Save Changes To Pilot?"))
        self.answer_save("y")
        self.assertEqual(self.tab.next_download(), ("OTHER.PLT", sample_pilot("pilot_rank=5")))
        self.tab.type("demo")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"), self.screen())

    def test_closing_the_tab_asks_first_while_a_pilot_is_open(self):
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.type("demo")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"))
        self.tab.send("Page.navigate", {"url": "about:blank"}, answered=False)
        dialog = self.tab.wait_event("Page.javascriptDialogOpening")
        self.assertEqual(dialog["type"], "beforeunload")
        self.tab.send("Page.handleJavaScriptDialog", {"accept": False})
        self.tab.key("Escape")
        self.assertTrue(self.wait_text("Save Changes To Pilot?"))
        self.answer_save("n")
        self.tab.open("about:blank")
        self.assertEqual(self.tab.evaluate("location.href"), "about:blank")

    def folder_session(self, name, data):
        """DEMO's file in the tab's origin-private folder, which the page
        takes as the chosen folder, and the pilot opened from it."""
        self.tab.evaluate(OPFS_WRITE % (name, base64.b64encode(data).decode()), awaited=True)
        self.tab.evaluate("navigator.storage.getDirectory().then((d) => page.files.useFolder(d))",
                          awaited=True)
        self.tab.type("demo")
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Main Menu"), self.screen())

    def folder_file(self, name):
        return base64.b64decode(self.tab.evaluate(OPFS_READ % name, awaited=True))

    def test_a_folder_pilot_is_saved_into_its_own_file(self):
        # A file longer than a record keeps what follows it.
        demo = sample_pilot("--size", "1800")
        terminal = self.terminal({"demo.PLT": demo})
        self.folder_session("demo.PLT", demo)
        terminal.keys(list("demo") + ["Enter"])
        self.assertTrue(terminal.wait_for("Main Menu"))
        self.both(terminal, ["s"], "Captured")
        self.both(terminal, ["k", "Escape"], "Save Changes To Pilot?")
        self.answer_save("y", terminal)
        self.assertEqual(self.tab.evaluate("page.files.handles.size"), 0)
        saved = self.folder_file("demo.PLT")
        self.assertEqual(saved, terminal.file("demo.PLT"))
        self.assertEqual(len(saved), 1800)
        self.assertEqual(saved[2], 2, "the status byte: Killed")
        self.assertFalse([e for e in self.browser.events
                          if e["method"] == "Browser.downloadWillBegin"], "no download")

    def test_a_folder_pilot_changed_on_disk_is_overwritten_only_when_asked_again(self):
        demo = sample_pilot()
        self.folder_session("DEMO.plt", demo)
        self.tab.key("s")
        self.assertTrue(self.wait_text("Captured"))
        self.tab.key("c")
        # Another program writes the file, the same size, meanwhile.
        changed = bytearray(demo)
        changed[900] ^= 0xFF
        self.tab.evaluate(OPFS_WRITE % ("DEMO.plt", base64.b64encode(changed).decode()),
                          awaited=True)
        self.tab.key("Escape")
        self.assertTrue(self.wait_text("Save Changes To Pilot?"))
        self.tab.key("y")
        self.assertTrue(self.wait_text("Pilot File Changed On Disk"), self.screen())
        self.assertEqual(self.folder_file("DEMO.plt"), bytes(changed))
        self.tab.key("Enter")
        self.assertTrue(self.wait_text("Save Changes To Pilot?"))
        self.answer_save("y")
        want = bytearray(demo)
        want[2] = 1  # Captured
        self.assertEqual(self.folder_file("DEMO.plt"), bytes(want))


class SingleFile(unittest.TestCase):
    """vantorel.html opened from the disk: everything in the one file."""

    def test_the_single_file_runs_from_the_disk_with_its_sample_pilot(self):
        browser = devtools.Browser()
        try:
            tab = browser.tab()
            tab.open((SINGLE_BUILD / "vantorel.html").as_uri())
            wait = lambda text: tab.wait_for(
                "page.screen.text().some((row) => row.includes(%r))" % text)
            self.assertTrue(wait("Pilot Name:"))
            self.assertTrue(tab.wait_for("[...document.fonts].some((font) =>"
                                         " font.family === 'VantorelMono' && font.status === 'loaded')"))
            tab.evaluate("document.getElementById('sample').click()")
            sample = base64.b64decode(tab.evaluate(
                "btoa(String.fromCharCode(...page.files.own.get('DEMO.plt').bytes))"))
            self.assertEqual(sample, sample_pilot())
            tab.type("demo")
            tab.key("Enter")
            self.assertTrue(wait("Main Menu"))
            asked = {e["params"]["request"]["url"] for e in browser.events
                     if e["method"] == "Network.requestWillBeSent"}
            self.assertEqual({u for u in asked if not u.startswith(("data:", "blob:"))},
                             {(SINGLE_BUILD / "vantorel.html").as_uri()})
        finally:
            browser.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
