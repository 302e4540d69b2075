"""The browser edition in headless Chromium, its sessions, keys and files:
the page of dist-web/ (`make dist-web`) is loaded from a local server on
127.0.0.1 and driven with real key events. Sessions are checked against the
terminal edition (the native build's vantorel in tmux) given the same keys:
the same screens, the same bytes saved.

    VANTOREL_WEB_DIST=dist-web VANTOREL_NATIVE_BUILD=build \\
    /usr/bin/python3 -B -m unittest discover -s tests/web -v
"""
import base64
import time

from page_case import (CELL, OPFS_READ, OPFS_WRITE, PAGE_FILES, PAGE_MAY_ASK, RECORD_TAKEN,
                       PageCase, sample_pilot)


class Page(PageCase):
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
        # those it needs was.
        asked = {e["params"]["request"]["url"] for e in self.browser.events
                 if e["method"] == "Network.requestWillBeSent"
                 and e.get("sessionId") == self.tab.session}
        files = set()
        for url in asked:
            if not url.startswith(("blob:", "data:")):
                self.assertTrue(url.startswith(self.server.url), url)
                files.add(url[len(self.server.url):])
        self.assertLessEqual(files, PAGE_MAY_ASK)
        self.assertLessEqual(PAGE_FILES, files)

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
        self.assertTrue(self.cursor()[0], "no cursor on the black screen")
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
                ("Backspace", [], True), ("x", ["Alt"], False), ("F12", [], False),
                ("c", ["Ctrl"], False), ("PageDown", ["Ctrl"], False)]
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



    def test_a_folder_the_browser_does_not_let_the_page_write_is_read_only(self):
        # The browser's answer to whether the page may write into the
        # folder, as it changes when the user takes the permission back.
        demo = sample_pilot()
        self.tab.evaluate(OPFS_WRITE % ("DEMO.plt", base64.b64encode(demo).decode()),
                          awaited=True)
        self.tab.evaluate("window.permission = 'prompt'; navigator.storage.getDirectory()"
                          ".then((d) => { d.queryPermission = async () => window.permission;"
                          " return page.files.useFolder(d); })", awaited=True)
        self.tab.type("demo")
        self.keys(["Enter"], "Pilot Is Read-Only")
        self.assertTrue(self.shows("DEMO.plt: Permission denied"), self.screen())
        self.tab.evaluate("window.permission = 'granted'")
        self.keys(["Enter"], "Pilot Name:")
        self.keys(["Enter"], "Main Menu")
        self.keys(["s"], "Captured")
        self.tab.key("c")
        self.tab.evaluate("window.permission = 'denied'")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.keys(["y"], "Pilot Not Saved")
        self.assertTrue(self.shows("Pilot Is Read-Only"), self.screen())
        self.assertTrue(self.shows("The file is as it was."), self.screen())
        self.assertEqual(self.folder_file("DEMO.plt"), demo)
        # Given back: Y saves.
        self.tab.evaluate("window.permission = 'granted'")
        self.keys(["Enter"], "Save Changes To Pilot?")
        self.answer_save("y")
        want = bytearray(demo)
        want[2] = 1  # Captured
        self.assertEqual(self.folder_file("DEMO.plt"), bytes(want))

    def test_tab_reaches_the_editor_only_while_the_screen_has_the_keyboard(self):
        self.tab.evaluate(RECORD_TAKEN)
        self.tab.evaluate("""window.kept = [];
            window.addEventListener("keydown", (e) => kept.push(e.defaultPrevented));""")
        focus = "document.activeElement.id"
        self.assertTrue(self.tab.wait_for(focus + " === 'screen'"))
        # Columns: the key and its modifiers, whether the page keeps it from
        # the browser (and hands it to the editor), and where the keyboard
        # is afterwards.
        steps = [
            (("Tab", []), True, "screen"),
            (("Tab", ["Shift"]), False, "keys"),  # the last button before the screen
            (("Tab", ["Shift"]), False, "sound"),
            (("Tab", []), False, "keys"),
        ]
        for (key, modifiers), taken, then in steps:
            self.tab.key(key, modifiers)
            self.assertEqual(self.tab.evaluate("kept.pop()"), taken, (key, modifiers))
            self.assertEqual(self.tab.evaluate(focus), then, (key, modifiers))
        # The editor got Tab as a terminal sends it: ASCII 9, scan code 0Fh.
        self.assertTrue(self.tab.wait_for("taken.length === 1"))
        self.assertEqual(self.tab.evaluate("taken"), [0x0F09])

    def test_the_keyboard_comes_back_to_the_screen_after_the_chooser_and_every_button(self):
        self.tab.evaluate(OPFS_WRITE % ("DEMO.plt", base64.b64encode(sample_pilot()).decode()),
                          awaited=True)
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.send("Page.setInterceptFileChooserDialog", {"enabled": True})
        # A folder picker that answers at once, with the tab's own folder.
        self.tab.evaluate("window.showDirectoryPicker = () => navigator.storage.getDirectory()")
        self.tab.type("demo")
        chooser = "#open"
        cancel = "document.getElementById('file-input').dispatchEvent(new Event('cancel'))"
        focus_back = "window.dispatchEvent(new Event('focus'))"
        # Columns: what the visitor does, and then whether the file chooser
        # was opened by it. Each ends with the keyboard wherever the page
        # leaves it; Enter there must open the pilot, not a button again.
        cases = [
            ("the chooser cancelled", [chooser, cancel], True),
            ("the chooser closed, the window focused again", [chooser, focus_back], True),
            ("files chosen", [chooser, "files"], True),
            ("the sample made", ["#sample"], False),
            ("the sound turned on", ["#sound"], False),
            ("the keys shown", ["#keys"], False),
            ("the keys hidden", ["#keys"], False),
            ("a folder chosen", ["#open-folder"], False),
            ("the files chosen again", [chooser, "files"], True),
        ]
        for what, actions, opened in cases:
            for action in actions:
                if action == "files":
                    self.give_files({"DEMO.plt": sample_pilot()})
                elif action.startswith("#"):
                    self.tab.click(action)
                else:
                    self.tab.evaluate(action)
            if opened:
                self.tab.wait_event("Page.fileChooserOpened")
            self.assertTrue(self.tab.wait_for("document.activeElement.id === 'screen'"), what)
            self.tab.key("Enter")
            self.assertTrue(self.wait_text("Main Menu"), what)
            self.tab.key("Escape")
            self.assertTrue(self.wait_text("Save Changes To Pilot?"), what)
            self.answer_save("n")
        # Enter never opened the chooser again.
        self.assertFalse([e for e in self.browser.events if e["method"] == "Page.fileChooserOpened"
                          and e.get("sessionId") == self.tab.session])

    def edit_level(self, level):
        """In the open pilot's main menu: the X-Wing's Proving Grounds level
        becomes level, back in the main menu."""
        self.keys(["p"], "X-Wing - Level: ")
        self.keys([str(level), "Enter", "Ctrl+End", "Enter"], "Main Menu")

    def shows_level(self, level):
        """Opens DEMO and shows its X-Wing level, then closes it unsaved."""
        self.keys(["Enter"], "Main Menu")
        self.keys(["p"], "X-Wing - Level: %d" % level)
        self.keys(["Escape"], "Main Menu")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")

    def test_a_file_opened_again_is_a_new_version_and_the_page_keeps_what_was_saved(self):
        demo, other = sample_pilot(), sample_pilot("proving_level[0]=3")
        again = {"the file opened again": lambda: self.give_files({"DEMO.plt": other}),
                 "the sample made again": lambda: self.tab.click("#sample")}
        for what, open_again in again.items():
            # Opened again while the pilot is open, then saved: the save
            # finds the file changed, as on a disk; when told to, it saves
            # into the page's copy, which the next open reads.
            self.give_files({"DEMO.plt": demo})
            self.tab.type("demo")
            self.keys(["Enter"], "Main Menu")
            self.edit_level(8)
            open_again()
            self.keys(["Escape"], "Save Changes To Pilot?")
            self.keys(["y"], "Pilot File Changed On Disk")
            self.keys(["Enter"], "Save Changes To Pilot?")
            self.answer_save("y")
            self.assertEqual(self.tab.next_download(),
                             ("DEMO.plt", sample_pilot("proving_level[0]=8")), what)
            self.shows_level(8)
            # Saved first, then opened again: the save goes through, the
            # page's copy holds it, and a file opened over it while the
            # pilot is open again is once more a new version.
            self.keys(["Enter"], "Main Menu")
            self.edit_level(5)
            self.keys(["Escape"], "Save Changes To Pilot?")
            self.answer_save("y")
            self.assertFalse(self.shows("Pilot File Changed On Disk"), what)
            self.assertEqual(self.tab.next_download(),
                             ("DEMO.plt", sample_pilot("proving_level[0]=5")), what)
            self.shows_level(5)
            self.keys(["Enter"], "Main Menu")
            open_again()
            self.keys(["Escape"], "Save Changes To Pilot?")
            self.keys(["y"], "Pilot File Changed On Disk")
            self.keys(["Enter"], "Save Changes To Pilot?")
            self.answer_save("n")

    def test_a_save_is_told_in_the_status_line_until_the_files_change(self):
        self.give_files({"DEMO.plt": sample_pilot()})
        self.tab.type("demo")
        self.keys(["Enter"], "Main Menu")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("y")
        self.tab.next_download()
        said = "DEMO.plt saved: downloaded (your browser may add a number to its name)"
        self.assertEqual(self.status(), said)
        time.sleep(1)
        self.assertEqual(self.status(), said)
        # Opening and closing a pilot is nothing that happens to the files.
        self.keys(["Enter"], "Main Menu")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")
        self.assertEqual(self.status(), said)
        self.tab.click("#sample")
        self.assertEqual(self.status(), "Pilots opened (saves are downloaded):")
        self.assertEqual(self.pilot_buttons(), ["DEMO.plt"])
        # Into a folder.
        self.folder_session("DEMO.plt", sample_pilot())
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("y")
        folder = self.tab.evaluate("page.files.folder.name")
        self.assertTrue(self.tab.wait_for("document.getElementById('status').textContent"
                                          " === %r" % ("DEMO.plt saved into the folder " + folder)))
        time.sleep(1)
        self.assertEqual(self.status(), "DEMO.plt saved into the folder " + folder)

    def test_files_that_no_pilot_name_can_open_are_listed_apart_with_why(self):
        # Columns: the file's name, and why no name the editor takes opens
        # it ("" when one does).
        names = [
            ("DEMO.plt", ""),
            ("lower.PLT", ""),
            ("12345678.Plt", ""),
            ("a-b_c!~.plt", ""),
            ("\u00c7A.plt", ""),  # C cedilla, code 128
            ("notes.txt", "not a .plt file"),
            ("DEMO.plt.bak", "not a .plt file"),
            (".plt", "not a .plt file"),
            ("DEMOplt", "not a .plt file"),
            ("MY PILOT.plt", "a blank in its name"),
            (" DEMO.plt", "a blank in its name"),
            ("123456789.plt", "longer than 8 letters"),
            ("\u00e7a.plt", "letters the editor cannot type"),  # c cedilla, code 135
            ("\u00c9COLE.plt", "letters the editor cannot type"),  # code 144
            ("\u20acURO.plt", "letters the editor cannot type"),  # not in code page 437
        ]
        self.give_files({name: sample_pilot() for name, _ in names})
        openable = sorted(name for name, why in names if not why)
        self.assertEqual(sorted(self.tab.evaluate("Array.from(page.files.own.keys())")), openable)
        self.assertEqual(self.status(), "Pilots opened (saves are downloaded):")
        self.assertEqual(self.pilot_buttons(), [name for name, why in names if not why])
        listed = self.tab.evaluate("Array.from(document.querySelectorAll('#unopenable li'),"
                                   " (item) => item.textContent)")
        want = []
        for reason in ("not a .plt file", "a blank in its name", "longer than 8 letters",
                       "letters the editor cannot type"):
            want.append(reason + ": " + ", ".join(n for n, why in names if why == reason))
        self.assertEqual(listed, want)
        self.tab.type("12345678")
        self.keys(["Enter"], "Main Menu")
        self.keys(["Escape"], "Save Changes To Pilot?")
        self.answer_save("n")
        # A folder's files: those that are no pilot files at all are counted.
        for name in ("DEMO.plt", "MY PILOT.plt", "notes.txt", "readme"):
            self.tab.evaluate(OPFS_WRITE % (name, ""), awaited=True)
        self.tab.evaluate("navigator.storage.getDirectory().then((d) => page.files.useFolder(d))",
                          awaited=True)
        self.assertTrue(self.tab.wait_for(
            "document.querySelectorAll('#unopenable li').length === 2"))
        self.assertEqual(self.tab.evaluate("Array.from(document.querySelectorAll('#unopenable li'),"
                                           " (item) => item.textContent)"),
                         ["not a .plt file: 2 files", "a blank in its name: MY PILOT.plt"])
