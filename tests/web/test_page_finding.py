"""Finding and opening a pilot in the page: Tab completes a name and opens
the pilot list, a pilot's button opens it from the name window, a paste is
typed only into a field, and the name window's headlines and saved note
are the terminal edition's."""
import unittest

from page_case import PageCase, in_both, sample_pilot


class Finding(PageCase):
    def test_tab_completes_a_name_and_the_pilot_list_opens_one(self):
        self.give_files({"ALPHA.plt": sample_pilot(), "albert.PLT": sample_pilot(),
                         "BRAVO.plt": sample_pilot()})
        self.tab.type("b")
        self.keys(["Tab"], "Pilot Name: BRAVO")
        self.tab.type("al")
        self.keys(["Tab"], "Pilots")
        self.assertTrue(self.shows("║ ALBERT                ║"), self.screen())
        self.keys(["ArrowDown", "Enter"], "Main Menu")
        self.assertTrue(self.shows("Pilot Name: ALPHA"), self.screen())
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")

    def test_a_pilot_s_button_opens_it_in_the_name_window_and_only_there(self):
        self.give_files({"DEMO.plt": sample_pilot(), "other.plt": sample_pilot()})
        self.assertEqual(self.pilot_buttons(), ["DEMO.plt", "other.plt"])
        self.tab.type("xyz")  # whatever the field holds, the button's keys go over it
        self.tab.click("#pilots button:nth-child(2)")
        self.assertTrue(self.wait_text("Main Menu"), self.screen())
        self.assertTrue(self.shows("Pilot Name: OTHER"), self.screen())
        self.tab.click("#pilots button:nth-child(1)")
        self.assertEqual(self.status(), "Leave the pilot you are editing first")
        self.assertTrue(self.shows("Main Menu"), self.screen())
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")
        self.tab.click("#pilots button:nth-child(1)")
        self.assertTrue(self.wait_text("Main Menu"), self.screen())
        self.assertTrue(self.shows("Pilot Name: DEMO"), self.screen())

    def test_a_paste_is_typed_into_the_field_and_dropped_everywhere_else(self):
        self.give_files({"DEMO.plt": sample_pilot()})
        self.paste("de\nmo")
        self.assertTrue(self.wait_text("Pilot Name: DEMO "), self.screen())
        self.keys(["Enter"], "Main Menu")
        self.paste("sk")  # in the menu: nothing opens
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.paste("y")  # never answers the question
        self.credit_moves(2)
        self.assertTrue(self.shows("Save Changes To Pilot?"), self.screen())
        self.answer_save("n")

    @in_both
    def test_a_copy_of_a_selection_that_reaches_the_screen_is_the_screen_s_text(self):
        copy = ("(() => { const copy = new ClipboardEvent('copy', {clipboardData:"
                " new DataTransfer(), bubbles: true, cancelable: true});"
                " document.dispatchEvent(copy); return copy.clipboardData.getData('text/plain');"
                " })()")
        self.assertEqual(self.tab.evaluate(copy), "", "nothing selected, nothing copied")
        self.tab.evaluate("getSelection().selectAllChildren(document.body)")
        rows = self.tab.evaluate(copy).split("\n")
        self.assertEqual(len(rows), 25)
        # The credit line moves on its own: every other row is as shown.
        shown = self.screen()
        self.assertEqual(rows[:3] + rows[4:], shown[:3] + shown[4:])
        self.assertIn("Pilot Name:", rows[6])
        self.tab.evaluate("getSelection().selectAllChildren(document.getElementById('help'))")
        self.assertEqual(self.tab.evaluate(copy), "", "the browser's own copy elsewhere")

    def test_the_headline_says_why_and_a_save_leaves_its_note(self):
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.type("none")
        self.keys(["Enter"], "Pilot Not Found")
        self.assertTrue(self.shows("NONE.plt: No such file or directory"), self.screen())
        self.keys(["Enter"], "Pilot Name:")
        self.tab.type("demo")
        self.keys(["Enter"], "Main Menu")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("y")
        self.tab.next_download()
        self.assertTrue(self.wait_text("DEMO.plt saved"), self.screen())
        self.tab.type("x")
        self.assertTrue(self.tab.wait_for(
            "!page.screen.text().some((row) => row.includes('DEMO.plt saved'))"), self.screen())


if __name__ == "__main__":
    unittest.main()
