"""The page's layout in headless Chromium: the screen at every window size
and zoom on whole device pixels, its shots clean at every pixel ratio (no
seam, stripe or hairline), the help folded where the window is short, and
on a touch screen the keys to tap and the soft keyboard.
"""
import io

from PIL import Image, ImageStat

from page_case import PC_COLOURS, PageCase, RECORD_TAKEN, in_both, sample_pilot

# Where the screen stands in its box and how large it is, in CSS pixels,
# its cells and rows in device pixels, the device pixels to one, whether
# the box scrolls, the font's height to its width, and the canvas's size
# in its own pixels and in the display's.
GEOMETRY = """(() => {
  const box = document.getElementById("screen-box");
  const area = box.getBoundingClientRect();
  const screen = page.screen.element.getBoundingClientRect();
  const canvas = page.screen.canvas, shown = canvas.getBoundingClientRect();
  return {left: area.left, top: area.top, right: area.right, bottom: area.bottom,
          x: screen.left, y: screen.top, width: screen.width, height: screen.height,
          cell: page.screen.cell, row: page.screen.row, scale: devicePixelRatio,
          tall: glyphHeight / glyphWidth,
          scrolls: getComputedStyle(box).overflow !== "hidden" &&
              (box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight),
          canvas: [canvas.width, canvas.height, shown.width * devicePixelRatio,
                   shown.height * devicePixelRatio]};
})()"""

# What the checks of a shot need of the screen: where it stands in device
# pixels, its cells' size in them, each row's text and attributes, and the
# cursor.
SCREEN_STATE = """(() => {
  const s = page.screen, box = s.element.getBoundingClientRect();
  return {x: box.left * devicePixelRatio, y: box.top * devicePixelRatio, cell: s.cell,
          row: s.row, text: s.text(), attrs: s.shown.map((row) => Array.from(row.attrs)),
          cursor: s.cursor};
})()"""

BLANKS = " \xa0"
# The straight runs of frames, across and down, and the shades.
ACROSS, DOWN, SHADES = "─═", "│║", "░▒▓"
# How far a shaded cell's mean colour may be from its neighbours', in
# levels of 255 (the pattern's phase in a cell of odd size moves it less).
SHADE_TOLERANCE = 2


def straight_runs(state, chars, across, rows):
    """The runs of at least two cells of one of chars with one attribute in
    rows (from 0), along them (across) or down the columns: (cells,
    attribute), each cell as (column, row) from 0."""
    text, attrs = state["text"], state["attrs"]
    lines = ([[(x, y) for x in range(80)] for y in range(25)] if across else
             [[(x, y) for y in range(25)] for x in range(80)])
    runs = []
    for line in lines:
        run, run_kind = [], None
        for at in line + [None]:
            kind = (text[at[1]][at[0]], attrs[at[1]][at[0]]) if at and at[1] in rows else None
            if run and kind == run_kind:
                run.append(at)
                continue
            if len(run) >= 2:
                runs.append((run, run_kind[1]))
            run, run_kind = ([at], kind) if kind and kind[0] in chars else ([], None)
    return runs


def shot_faults(image, state, unknown):
    """What a shot of the screen shows amiss, but in the rows (from 0) of
    unknown: a blank cell with any pixel not its background's colour; a
    pixel of the background's colour on the middle line of a stroke of a
    frame's straight run (a seam between its cells or rows); a shaded cell
    whose mean colour is not its like neighbours' (a stripe)."""
    cell, row = state["cell"], state["row"]
    left, top = round(state["x"]), round(state["y"])
    text, attrs, cursor = state["text"], state["attrs"], state["cursor"]

    def box(x, y):
        return (left + x * cell, top + y * row, left + (x + 1) * cell, top + (y + 1) * row)

    faults = []
    known = [y for y in range(25) if y not in unknown]
    for y in known:
        for x in range(80):
            under_cursor = cursor["shown"] and (cursor["x"] - 1, cursor["y"] - 1) == (x, y)
            if text[y][x] in BLANKS and not under_cursor:
                want = PC_COLOURS[attrs[y][x] >> 4 & 7]
                colours = image.crop(box(x, y)).getcolors(8)
                if colours is None or [c for _, c in colours] != [want]:
                    faults.append("blank cell %d,%d: %s" % (x + 1, y + 1, colours))
    for across in (True, False):
        for run, attr in straight_runs(state, ACROSS if across else DOWN, across, known):
            fg, bg = PC_COLOURS[attr & 15], PC_COLOURS[attr >> 4 & 7]
            first, last = box(*run[0]), box(*run[-1])
            # The strokes, where a line through the first cell's middle
            # crosses the glyph's colour.
            if across:
                probe = [image.getpixel(((first[0] + first[2]) // 2, y))
                         for y in range(first[1], first[3])]
            else:
                probe = [image.getpixel((x, (first[1] + first[3]) // 2))
                         for x in range(first[0], first[2])]
            on = [i for i, colour in enumerate(probe) if colour == fg]
            strokes = list(_groups(on))
            if not strokes:
                faults.append("run from %s: no stroke" % (run[0],))
            for stroke in strokes:
                middle = stroke[len(stroke) // 2]
                line = ((first[0], first[1] + middle, last[2], first[1] + middle + 1) if across
                        else (first[0] + middle, first[1], first[0] + middle + 1, last[3]))
                colours = [c for _, c in image.crop(line).getcolors(64) or []]
                if bg in colours:
                    faults.append("%s run from cell %d,%d: a seam" % (
                        "across" if across else "down", run[0][0] + 1, run[0][1] + 1))
    means = {}
    for y in known:
        for x in range(80):
            if text[y][x] in SHADES:
                means[(x, y)] = ImageStat.Stat(image.crop(box(x, y))).mean
    for (x, y), mean in means.items():
        for near in ((x + 1, y), (x, y + 1)):
            if near in means and (text[near[1]][near[0]], attrs[near[1]][near[0]]) == \
                    (text[y][x], attrs[y][x]):
                if max(abs(a - b) for a, b in zip(mean, means[near])) > SHADE_TOLERANCE:
                    faults.append("shade %d,%d against %d,%d: %s and %s" % (
                        x + 1, y + 1, near[0] + 1, near[1] + 1,
                        [round(v) for v in mean], [round(v) for v in means[near]]))
    return faults


def _groups(indexes):
    """Runs of consecutive numbers in indexes."""
    group = []
    for i in indexes:
        if group and i != group[-1] + 1:
            yield group
            group = []
        group.append(i)
    if group:
        yield group


def whole(value):
    return abs(value - round(value)) < 0.02


class Layout(PageCase):
    def geometry(self):
        return self.tab.evaluate(GEOMETRY)

    def on_device_pixels(self, g, what):
        """The screen starts on a device pixel and is 80 cells by 25 rows of
        whole device pixels, each pixel of its canvas one of the display's."""
        s = g["scale"]
        for name in ("x", "y"):
            self.assertTrue(whole(g[name] * s), "%s: %s %s" % (what, name, g[name] * s))
        self.assertAlmostEqual(g["width"] * s, 80 * g["cell"], 1, what)
        self.assertAlmostEqual(g["height"] * s, 25 * g["row"], 1, what)
        bitmap, shown = g["canvas"][:2], g["canvas"][2:]
        self.assertTrue(all(abs(a - b) < 0.05 for a, b in zip(bitmap, shown)), (what, g["canvas"]))

    @in_both
    def test_the_screen_fits_the_window_on_whole_pixels(self):
        for width, height, scale in ((1025, 720, 1), (700, 421, 1), (1600, 1000, 1),
                                     (1100, 430, 1), (1024, 720, 2), (833, 601, 1.5)):
            self.new_tab(width, height, scale)
            g = self.geometry()
            size = "%dx%d at %g" % (width, height, scale)
            self.assertTrue(g["left"] <= g["x"] and g["x"] + g["width"] <= g["right"] and
                            g["top"] <= g["y"] and g["y"] + g["height"] <= g["bottom"], size)
            self.on_device_pixels(g, size)
            self.assertFalse(g["scrolls"], size)
            # As large as fits: a cell one device pixel wider would not.
            cell = g["cell"] + 1
            self.assertTrue(80 * cell / scale > g["right"] - g["left"] or
                            25 * int(cell * g["tall"]) / scale > g["bottom"] - g["top"], size)

    def test_zooming_in_enlarges_the_screen_past_the_window_on_whole_device_pixels(self):
        width, height = 1024, 720
        shown = []
        for zoom in (1, 1.1, 1.25, 1.5, 2):
            self.zoom(width, height, zoom)
            g = self.geometry()
            self.on_device_pixels(g, "zoom %g" % zoom)
            shown.append(g["width"] * g["scale"])
            # At 1 the screen fits; zoomed in it is larger than the window,
            # which scrolls to it.
            self.assertEqual(g["scrolls"], zoom > 1, "zoom %g" % zoom)
        self.assertEqual(shown, sorted(set(shown)), "device pixels wide at each zoom")
        self.assertGreater(shown[-1], 1.8 * shown[0])
        # Back at 1 it fits again.
        self.zoom(width, height, 1)
        self.assertFalse(self.geometry()["scrolls"])

    def shot_of_screen(self):
        """A shot of the page, the screen's state it shows, and the rows (from
        0) that changed while it was taken, whose state it may not show: the
        credit line's at most, which moves on its own."""
        self.settle("true")  # the screen fitted to its box as the header leaves it
        before = self.tab.evaluate(SCREEN_STATE)
        image = Image.open(io.BytesIO(self.tab.screenshot())).convert("RGB")
        after = self.tab.evaluate(SCREEN_STATE)
        changed = {y for y in range(25) if (before["text"][y], before["attrs"][y]) !=
                   (after["text"][y], after["attrs"][y])}
        self.assertLessEqual(changed, {3})
        for name in ("x", "y", "cell", "row", "cursor"):
            self.assertEqual(before[name], after[name], name)
        return image, before, changed

    @in_both
    def test_the_screen_is_clean_at_every_pixel_ratio_and_cell_size(self):
        # Columns: the window in CSS pixels, and device pixels to one. The
        # first two give cells of 8 and 12 device pixels, the thinnest
        # strokes.
        cases = [(650, 600, 1), (1000, 690, 1)] + [
            (1024, 720, ratio) for ratio in (1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3)]
        screens = [([], "Pilot Name Entry"), (list("demo") + ["Enter"], "Main Menu"),
                   (["h"], "Historical Combat"), (["Escape", "p"], "X-Wing - Level")]
        for width, height, ratio in cases:
            self.new_tab(width, height, ratio)
            self.give_files({"DEMO.plt": sample_pilot()})
            for keys, text in screens:
                self.keys(keys, text)
                image, state, changed = self.shot_of_screen()
                what = "%s at %dx%d, %g device pixels to one (cell %d)" % (
                    text, width, height, ratio, state["cell"])
                self.assertEqual(shot_faults(image, state, changed), [], what)
            self.keys(["Escape", "Escape"], "Save Changes To Pilot?")
            self.answer_save("n")

    def test_a_blinking_cell_blinks_and_nothing_runs_once_none_is_left(self):
        # No screen of the editor blinks; a row painted as the program
        # paints it, with bit 7 in one attribute, does.
        paint = ("page.paintRow(25, Uint16Array.from(%r, (c) => c.charCodeAt(0)),"
                 " Uint8Array.from({length: 80}, (_, x) => x === 0 ? %d : 7))")
        self.tab.evaluate(paint % ("X" + " " * 79, 0x8F))
        glyph = "page.screen.context.getImageData(page.screen.margin, page.screen.margin +" \
                " 24 * page.screen.row, page.screen.cell, page.screen.row).data.some((v, i) =>" \
                " i %% 4 === 0 && v === 255) === %s"
        for shown in ("false", "true", "false"):
            self.assertTrue(self.tab.wait_for(glyph % shown), shown)
        self.tab.evaluate(paint % ("X" + " " * 79, 0x0F))
        self.assertTrue(self.tab.evaluate(glyph % "true"))
        self.assertEqual(self.tab.evaluate("page.screen.blinkTimer"), 0)

    def test_the_help_folds_into_a_button_where_the_window_is_short(self):
        shown = "getComputedStyle(document.getElementById(%r)).display !== 'none'"
        for height, folded in ((700, False), (699, True), (420, True)):
            self.new_tab(1024, height)
            self.assertEqual(self.tab.evaluate(shown % "help"), not folded, height)
            self.assertEqual(self.tab.evaluate(shown % "help-button"), folded, height)
            if not folded:
                continue
            before = self.geometry()
            self.tab.click("#help-button")
            self.assertTrue(self.tab.evaluate(shown % "help"), height)
            self.assertEqual(self.geometry(), before, "the help comes over the screen")
            self.assertEqual(self.tab.evaluate("document.activeElement.id"), "screen")
            self.tab.click("#help")
            self.assertFalse(self.tab.evaluate(shown % "help"), height)

    def key_rows(self):
        """The keys to tap, as rows of (label, left, top, width, height)."""
        return self.tab.evaluate("""Array.from(document.querySelectorAll(".touch-row"),
          (row) => Array.from(row.children, (key) => {
            const box = key.getBoundingClientRect();
            return [key.textContent, box.left, box.top, box.width, box.height];
          }))""")

    def test_a_phone_shows_the_whole_screen_and_the_keys_upright_and_sideways(self):
        for width, height in ((390, 844), (844, 390)):
            self.new_tab(width, height, 3, touch=True)
            size = "%dx%d" % (width, height)
            rows = self.key_rows()
            self.assertEqual([len(row) for row in rows], [9, 9], size)
            self.assertEqual(len({key[2] for key in rows[0]}), 1, size)
            self.assertGreater(rows[1][0][2], rows[0][0][2], size)
            for label, left, top, key_width, key_height in rows[0] + rows[1]:
                self.assertGreaterEqual(key_width, 40, "%s: %s" % (size, label))
                self.assertTrue(0 <= left and left + key_width <= width and
                                top + key_height <= height, "%s: %s" % (size, label))
            g = self.geometry()
            self.assertTrue(0 <= g["x"] and g["x"] + g["width"] <= width and
                            0 <= g["y"] and g["y"] + g["height"] <= rows[0][0][2], size)
            self.assertFalse(g["scrolls"], size)
            self.assertFalse(self.tab.evaluate(
                "document.scrollingElement.scrollHeight > innerHeight ||"
                " document.scrollingElement.scrollWidth > innerWidth"), size)

    def test_each_key_to_tap_sends_what_the_same_key_of_a_keyboard_sends(self):
        self.new_tab(390, 844, 3, touch=True)
        self.give_files({"DEMO.plt": sample_pilot()})
        # The program takes no key meanwhile: each is kept where it came.
        self.tab.evaluate("window.sent = []; page.queue = {length: 0, push: (code) =>"
                          " sent.push(code), shift: () => -1}")
        keyboard = {"Esc": ("Escape", []), "Tab": ("Tab", []), "Home": ("Home", []),
                    "PgUp": ("PageUp", []), "Ctrl Home": ("Home", ["Ctrl"]),
                    "Bksp": ("Backspace", []), "\u2191": ("ArrowUp", []),
                    "Del": ("Delete", []), "Y": ("y", []), "Enter": ("Enter", []),
                    "End": ("End", []), "PgDn": ("PageDown", []), "Ctrl End": ("End", ["Ctrl"]),
                    "\u2190": ("ArrowLeft", []), "\u2193": ("ArrowDown", []),
                    "\u2192": ("ArrowRight", []), "N": ("n", [])}
        labels = [key[0] for row in self.key_rows() for key in row]
        self.assertEqual(sorted(labels), sorted(list(keyboard) + ["Key\u00adboard"]))
        for label, (key, modifiers) in keyboard.items():
            self.tab.key(key, modifiers)
            by_keyboard = self.tab.evaluate("sent.pop()")
            self.tab.tap("[data-key='%s']" % self.tab.evaluate(
                "Array.from(document.querySelectorAll('.touch-row button')).find((b) =>"
                " b.textContent === %r).dataset.key" % label))
            self.assertEqual(self.tab.evaluate("sent.splice(0)"), [by_keyboard], label)
            self.assertEqual(self.tab.evaluate("document.activeElement.id"), "screen", label)
        # The Keyboard key: a focused text input for the soft keyboard, whose
        # characters go as keys, and which is then empty again.
        self.tab.tap("[data-key='']")
        self.assertEqual(self.tab.evaluate("[document.activeElement.id,"
                                           " document.activeElement.inputMode]"),
                         ["soft-input", "text"])
        self.tab.send("Input.insertText", {"text": "dE"})
        self.assertEqual(self.tab.evaluate("sent.splice(0)"), [0x2064, 0x1245])
        self.assertEqual(self.tab.evaluate("document.getElementById('soft-input').value"), "")
        # A key tapped meanwhile leaves the soft keyboard up; a tap on the
        # screen gives the screen the keyboard.
        self.tab.tap("[data-key='0Enter']")
        self.assertEqual(self.tab.evaluate("[sent.splice(0), document.activeElement.id]"),
                         [[0x1C0D], "soft-input"])
        self.tab.tap("#screen")
        self.assertEqual(self.tab.evaluate("document.activeElement.id"), "screen")

    def test_the_keys_button_shows_the_keys_to_tap_anywhere(self):
        self.tab.evaluate(RECORD_TAKEN)
        shown = "!document.getElementById('touch-keys').hidden"
        self.assertFalse(self.tab.evaluate(shown), "not with a mouse, at first")
        self.tab.click("#keys")
        self.assertTrue(self.tab.evaluate(shown))
        # The screen moves up out of the keys' way.
        self.settle("true")
        g = self.geometry()
        self.assertLessEqual(g["y"] + g["height"], self.tab.evaluate(
            "document.getElementById('touch-keys').getBoundingClientRect().top"))
        self.tab.click("[data-key='0Escape']")
        self.assertTrue(self.tab.wait_for("!document.getElementById('ended').hidden"),
                        "Esc in the name window ends the editor")
        self.assertEqual(self.tab.evaluate("taken"), [0x011B])
        self.tab.click("#keys")
        self.assertFalse(self.tab.evaluate(shown))
