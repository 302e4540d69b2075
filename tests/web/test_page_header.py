"""The page's header in headless Chromium: at a phone's sizes, a laptop's
at every zoom from 100 % to 300 % and a large screen's, every control is
on the screen or reached by the header's own scrolling and the status is
read in full; a finger's controls are 40 CSS pixels tall; a button that is
on looks pressed; and past a dozen pilots one list opens them, the screen
keeping its size.
"""
import unittest

from page_case import PageCase, sample_pilot

# Each control of the header that shows: its name, whether it is reached
# (its middle on the screen, once the header's bar has scrolled it into
# view where the bar scrolls, and the control itself there), and its
# height in CSS pixels.
CONTROLS = """(() => {
  const bar = document.getElementById("bar");
  const scrolls = ["auto", "scroll"].includes(getComputedStyle(bar).overflowX);
  const shown = [...document.querySelectorAll("header button, header select, header summary")]
      .filter((control) => control.getClientRects().length > 0);
  return shown.map((control) => {
    const view = bar.getBoundingClientRect();
    let box = control.getBoundingClientRect();
    if (scrolls && bar.contains(control) && (box.left < view.left || box.right > view.right))
      bar.scrollLeft += box.left - view.left - (view.width - box.width) / 2;
    box = control.getBoundingClientRect();
    const x = box.left + box.width / 2, y = box.top + box.height / 2;
    const at = x >= 0 && x < innerWidth && y >= 0 && y < innerHeight ?
        document.elementFromPoint(x, y) : null;
    return [control.id || control.textContent, !!at && control.contains(at), box.height];
  });
})()"""

# The status line: its text, whether all of it is on the screen (none cut
# off, none outside the window), and whether it is what shows at its
# middle.
STATUS = """(() => {
  const status = document.getElementById("status"), box = status.getBoundingClientRect();
  const at = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  return [status.textContent,
          status.scrollWidth <= status.clientWidth && box.left >= 0 && box.top >= 0 &&
              box.right <= innerWidth && box.bottom <= innerHeight,
          !!at && status.contains(at)];
})()"""

SAVED = "DEMO.plt saved: downloaded (your browser may add a number to its name)"


class Header(PageCase):
    def saved_with_files_apart(self):
        """A few pilots and files that no name opens; DEMO saved, the status
        line at its longest."""
        self.give_files({"DEMO.plt": sample_pilot(), "ALPHA.plt": sample_pilot(),
                         "BRAVO.plt": sample_pilot(), "notes.txt": b"", "MY PILOT.plt": b""})
        self.tab.type("demo")
        self.keys(["Enter"], "Main Menu")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("y")
        self.tab.next_download()
        self.assertEqual(self.status(), SAVED)

    def reached(self, what, coarse=False):
        controls = self.tab.evaluate(CONTROLS)
        names = [name for name, _, _ in controls]
        for wanted in ("open", "open-folder", "sample", "sound", "keys", "DEMO.plt", "BRAVO.plt",
                       "2 files that no pilot name can open"):
            self.assertIn(wanted, names, what)
        for name, reached, height in controls:
            self.assertTrue(reached, "%s: %s" % (what, name))
            if coarse:
                self.assertGreaterEqual(height, 40, "%s: %s" % (what, name))
        self.assertEqual(self.tab.evaluate(STATUS), [SAVED, True, True], what)

    def test_every_control_is_reached_and_the_status_read_on_a_phone_and_a_large_screen(self):
        for width, height, touch in ((390, 844, True), (844, 390, True), (1920, 1080, False)):
            self.new_tab(width, height, 3 if touch else 1, touch=touch)
            self.saved_with_files_apart()
            self.reached("%dx%d" % (width, height), coarse=touch)

    def test_every_control_is_reached_and_the_status_read_at_every_zoom(self):
        self.new_tab(1280, 800)
        self.saved_with_files_apart()
        for zoom in (1, 1.25, 1.5, 1.75, 2, 2.5, 3):
            self.zoom(1280, 800, zoom)
            self.reached("1280x800 at %d %%" % (zoom * 100))

    def test_a_button_that_is_on_looks_pressed(self):
        look = ("(() => { const b = document.getElementById(%r), s = getComputedStyle(b);"
                " return [b.getAttribute('aria-pressed'), s.backgroundColor, s.color]; })()")
        off = self.tab.evaluate(look % "keys")
        self.assertEqual(off[0], "false")
        self.assertEqual(off, self.tab.evaluate(look % "sound"), "both off alike")
        self.tab.click("#keys")
        on = self.tab.evaluate(look % "keys")
        self.assertEqual(on[0], "true")
        self.assertNotEqual(on[1:], off[1:], "the pressed look")
        self.tab.click("#keys")
        self.assertEqual(self.tab.evaluate(look % "keys"), off)

    def test_past_a_dozen_pilots_one_list_opens_them_and_the_screen_keeps_its_size(self):
        self.give_files({"DEMO.plt": sample_pilot()})
        self.settle("true")
        screen = "page.screen.element.getBoundingClientRect().toJSON()"
        alone = self.tab.evaluate(screen)
        names = ["P%03d.plt" % n for n in range(1, 201)]
        apart = ["note%02d.txt" % n for n in range(1, 41)]
        self.give_files({name: sample_pilot() for name in names + apart})
        self.settle("true")
        self.assertEqual(self.pilot_buttons(), [])
        options = self.tab.evaluate("Array.from(document.getElementById('pilot-list').options,"
                                    " (option) => option.value)")
        self.assertEqual(options, [""] + self.tab.evaluate("page.files.openable()"))
        self.assertEqual(sorted(options[1:]), sorted(names + ["DEMO.plt"]))
        self.assertEqual(self.tab.evaluate(screen), alone, "the screen keeps its size")
        # The files listed apart: one line, which opens onto all of them.
        summary = "document.querySelector('#unopenable summary')"
        self.assertEqual(self.tab.evaluate(summary + ".textContent"),
                         "40 files that no pilot name can open")
        self.assertLess(self.tab.evaluate(summary + ".getBoundingClientRect().height"), 30)
        self.tab.click("#unopenable summary")
        listed = self.tab.evaluate("document.querySelector('#unopenable ul').innerText")
        self.assertTrue(all(name in listed for name in apart), listed)
        self.settle("true")
        self.assertEqual(self.tab.evaluate(screen), alone, "the list is over the screen")
        self.tab.click("#unopenable summary")
        # By keys: on the list the arrows only move through it; Enter opens
        # the pilot chosen.
        self.tab.evaluate("document.getElementById('pilot-list').focus()")
        for _ in range(3):
            self.tab.key("ArrowDown")
        self.assertEqual(self.tab.evaluate("document.getElementById('pilot-list').value"),
                         options[3])
        self.keys(["Enter"], "Main Menu")
        self.assertTrue(self.shows("Pilot Name: " + options[3][:-4]), self.screen())
        self.assertEqual(self.tab.evaluate("document.activeElement.id"), "screen")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")
        # A pick from the open list (as a click or a tap makes it) opens its
        # pilot at once.
        self.tab.evaluate("(() => { const list = document.getElementById('pilot-list');"
                          " list.value = 'P200.plt'; list.dispatchEvent(new Event('change')); })()")
        self.assertTrue(self.wait_text("Main Menu"), self.screen())
        self.assertTrue(self.shows("Pilot Name: P200"), self.screen())
        self.assertEqual(self.tab.evaluate("document.getElementById('pilot-list').value"), "")


if __name__ == "__main__":
    unittest.main()
