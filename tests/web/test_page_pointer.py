"""The pointer on the page: a mouse's clicks and a finger's taps on the
screen's cells choose from the pilot list and the menu, move to a field and
answer the question; a whole session so saves what the same session by keys
saves."""
import unittest

from page_case import PageCase, in_both, sample_pilot

# The cell at column x, row y of the screen (1-based), in the viewport's
# CSS pixels: its middle.
CELL_AT = """((x, y) => {
  const box = page.screen.element.getBoundingClientRect();
  return [box.left + (x - 0.5) * box.width / 80, box.top + (y - 0.5) * box.height / 25];
})(%d, %d)"""


class Pointer(PageCase):
    def cell_at(self, x, y):
        """Where the cell at column x, row y is, once the screen is fitted to
        its box as the page's header and keys leave it."""
        self.settle("true")
        return self.tab.evaluate(CELL_AT % (x, y))

    def click_cell(self, x, y):
        self.tab.click_at(*self.cell_at(x, y))

    def tap_cell(self, x, y):
        self.tab.tap_at(*self.cell_at(x, y))

    def session(self, point):
        """Opens DEMO from the pilot list, chooses Status Change and Killed,
        and answers Yes: by keys, or with point (a click or a tap) for all
        but Tab, which the on-screen keys send."""
        self.give_files({"DEMO.plt": sample_pilot(), "DELTA.plt": sample_pilot()})
        if point:
            if self.tab.evaluate("document.getElementById('touch-keys').hidden"):
                self.tab.click("#keys")
            if point == self.tap_cell:
                self.tab.tap("[data-key='0Tab']")
            else:
                self.tab.click("[data-key='0Tab']")
            self.assertTrue(self.wait_text("Pilots"), self.screen())
            point(10, 15)  # DEMO, the second name
            self.assertTrue(self.wait_text("Main Menu"), self.screen())
            point(20, 11)  # Status Change
            self.assertTrue(self.wait_text("Captured"), self.screen())
            point(20, 18)  # Killed
            self.assertTrue(self.tab.wait_for(
                "!page.screen.text().some((row) => row.includes('Captured'))"), self.screen())
            self.tab.key("Escape")
            self.assertTrue(self.wait_text("Save Changes To Pilot?"), self.screen())
            point(34, 12)  # <Yes>
        else:
            self.tab.type("demo")
            self.keys(["Enter"], "Main Menu")
            self.keys(["s", "k"], "Main Menu")
            self.keys(["Escape"], "Save Changes To Pilot?")
            self.tab.key("y")
        self.assertTrue(self.wait_text("DEMO.plt saved"), self.screen())
        return self.tab.next_download()

    @in_both
    def test_a_session_by_clicks_saves_what_the_keys_save(self):
        by_keys = self.session(None)
        self.new_tab()
        self.assertEqual(self.session(self.click_cell), by_keys)

    @in_both
    def test_a_session_by_taps_saves_what_the_keys_save(self):
        by_keys = self.session(None)
        self.new_tab(390, 844, 3, touch=True)
        self.assertEqual(self.session(self.tap_cell), by_keys)


if __name__ == "__main__":
    unittest.main()
