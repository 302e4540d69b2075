"""Pilot names with the PC's own letters in the page: \u00c7 is code 128,
which the name field takes. A file \u00c7.plt or \u00e7.plt has its pilot
button, which opens it; \u00c7 typed and Enter opens it too, whichever its
case, and the save is downloaded under the file's own name; Tab's list has
it once. What the field cannot type stays listed apart."""
import unittest

from page_case import PageCase, sample_pilot

CAPITAL, SMALL = "\u00c7.plt", "\u00e7.plt"


class Names(PageCase):
    def test_a_pilot_button_opens_its_file_in_either_case(self):
        for name in (CAPITAL, SMALL):
            with self.subTest(name=name):
                if name == SMALL:
                    self.new_tab()
                self.give_files({name: sample_pilot()})
                self.assertEqual(self.pilot_buttons(), [name])
                self.tab.click("#pilots button")
                self.assertTrue(self.wait_text("Main Menu"), self.screen())
                self.assertTrue(self.shows("Pilot Name: \u00c7 "), self.screen())
                self.keys(["Escape"], "Save Changes To Pilot?")
                self.answer_save("n")

    def test_c_cedilla_typed_opens_the_pilot_and_the_save_is_its_file(self):
        self.give_files({SMALL: sample_pilot(), "DEMO.plt": sample_pilot()})
        self.tab.type("\u00c7")
        self.keys(["Enter"], "Main Menu")
        self.keys(["s", "k", "Escape"], "Save Changes To Pilot?")
        self.answer_save("y")
        self.assertEqual(self.tab.next_download(), (SMALL, sample_pilot("pilot_status=2")))
        self.assertTrue(self.wait_text("\u00e7.plt saved"), self.screen())

    def test_tab_lists_c_cedilla_once_and_opens_it(self):
        self.give_files({SMALL: sample_pilot(), "DEMO.plt": sample_pilot(),
                         "\u00e9t\u00e9.plt": sample_pilot()})
        self.assertEqual(self.pilot_buttons(), [SMALL, "DEMO.plt"])
        self.assertEqual(self.tab.evaluate("Array.from(document.querySelectorAll("
                                           "'#unopenable li'), (item) => item.textContent)"),
                         ["letters the editor cannot type: \u00e9t\u00e9.plt"])
        self.keys(["Tab"], "Pilots")
        self.assertTrue(self.shows("\u2551 DEMO                  \u2551"), self.screen())
        self.assertTrue(self.shows("\u2551 \u00c7                     \u2551"), self.screen())
        self.assertFalse(self.shows("\u2551 \u00c9T\u00c9"), self.screen())
        self.keys(["ArrowDown", "Enter"], "Main Menu")
        self.assertTrue(self.shows("Pilot Name: \u00c7 "), self.screen())
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")


if __name__ == "__main__":
    unittest.main()
