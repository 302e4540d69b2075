"""The page's layout in headless Chromium: the screen at every window size
and zoom on whole device pixels, box-drawing lines without seams, the help
folded where the window is short, and on a touch screen the keys to tap
and the soft keyboard.
"""
import io

from PIL import Image

from page_case import PageCase, RECORD_TAKEN, sample_pilot

# Where the screen stands in its box and how large its cells and rows
# are, in CSS pixels, with the device pixels to one, how far the box
# scrolls, and the font's height to its width.
GEOMETRY = """(() => {
  const box = document.getElementById("screen-box");
  const area = box.getBoundingClientRect();
  const screen = page.screen.element.getBoundingClientRect();
  const row = page.screen.rows[1].getBoundingClientRect();
  return {left: area.left, top: area.top, right: area.right, bottom: area.bottom,
          x: screen.left, y: screen.top, width: screen.width, height: screen.height,
          row: row.height, scale: devicePixelRatio, tall: glyphHeight / glyphWidth,
          scrolls: box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight};
})()"""


def whole(value):
    return abs(value - round(value)) < 0.02


class Layout(PageCase):
    def geometry(self):
        return self.tab.evaluate(GEOMETRY)

    def on_device_pixels(self, g, what):
        """The screen starts on a device pixel, its cells and rows are whole
        device pixels, and it is 25 rows high."""
        s = g["scale"]
        for name in ("x", "y", "row"):
            self.assertTrue(whole(g[name] * s), "%s: %s %s" % (what, name, g[name] * s))
        self.assertTrue(whole(g["width"] * s / 80), "%s: cell %s" % (what, g["width"] * s / 80))
        self.assertAlmostEqual(g["height"], 25 * g["row"], 2, what)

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
            cell = (g["width"] * scale / 80 + 1) / scale
            self.assertTrue(80 * cell > g["right"] - g["left"] or
                            25 * int(cell * scale * g["tall"]) / scale > g["bottom"] - g["top"],
                            size)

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

    def test_double_lines_have_no_seam_between_rows_at_any_cell_size(self):
        # Columns: device pixels to a cell, device pixels to a CSS pixel.
        for cell, scale in ((8, 1), (12, 1), (16, 1), (16, 2), (24, 2), (24, 3)):
            row = int(cell * 1.164 / 0.602)
            width = -(-(80 * cell + 8) // scale)
            self.new_tab(width, -(-(25 * row) // scale) + 250, scale)
            g = self.geometry()
            self.assertEqual(round(g["width"] * scale / 80), cell, "the window for %d" % cell)
            self.assertTrue(self.wait_text("Pilot Name Entry"))
            # The name window's left edge, column 3: its double line from
            # the middle of row 4 to the middle of row 8 (the window's last
            # row but its corner), white on blue.
            column = [self.screen()[y - 1][2] for y in range(4, 9)]
            self.assertTrue(all(c in "║╟╠╫╢" for c in column), column)
            image = Image.open(io.BytesIO(self.tab.screenshot())).convert("RGB")
            rows = round(g["row"] * scale)
            left = round(g["x"] * scale) + 2 * cell
            top = round(g["y"] * scale)
            middle = top + 5 * rows + rows // 2
            strokes = [x for x in range(left, left + cell)
                       if image.getpixel((x, middle))[0] >= 128]
            self.assertGreaterEqual(len(strokes), 2, "cell %d: no double line" % cell)
            for x in strokes:
                seams = [y for y in range(top + 3 * rows + rows // 2, top + 7 * rows + rows // 2)
                         if image.getpixel((x, y)) == (0, 0, 170)]
                self.assertEqual(seams, [], "cell %d at %g, device column %d" % (cell, scale, x))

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
