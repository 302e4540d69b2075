"""A folder chosen in the page, as on a disk: Tab lists its files only, so
a folder inside it named like a pilot is none, and opening one by name
says it is no pilot file."""
import base64
import unittest

from page_case import PageCase, sample_pilot

# A folder of the tab's origin-private storage of its own, holding the
# files (name -> base64 bytes) and the folders (names) given, which the
# page takes as the chosen folder.
CHOOSE_FOLDER = """(async () => {
  const root = await navigator.storage.getDirectory();
  const folder = await root.getDirectoryHandle(%r, {create: true});
  for (const [name, data] of Object.entries(%s)) {
    const stream = await (await folder.getFileHandle(name, {create: true})).createWritable();
    await stream.write(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
    await stream.close();
  }
  for (const name of %s) await folder.getDirectoryHandle(name, {create: true});
  await page.files.useFolder(folder);
})()"""

# The storage outlives the tab: the folder goes before the test and after.
REMOVE_FOLDER = """navigator.storage.getDirectory()
    .then((root) => root.removeEntry(%r, {recursive: true})).catch(() => {})"""

FOLDER = "folders-test"


class Folders(PageCase):
    def choose_folder(self, files, folders):
        data = {n: base64.b64encode(b).decode() for n, b in files.items()}
        self.tab.evaluate(REMOVE_FOLDER % FOLDER, awaited=True)
        self.tab.evaluate(CHOOSE_FOLDER % (FOLDER, data, list(folders)), awaited=True)

    def tearDown(self):
        self.tab.evaluate(REMOVE_FOLDER % FOLDER, awaited=True)
        super().tearDown()

    def test_tab_lists_the_folder_s_files_and_none_of_its_folders(self):
        pilot = sample_pilot()
        self.choose_folder({"ABLE.plt": pilot, "ALPHA.plt": pilot}, ["ADIR.plt", "DIR.plt"])
        self.tab.type("a")
        self.keys(["Tab"], "Pilots")
        self.assertTrue(self.shows("║ ABLE                  ║"), self.screen())
        self.assertTrue(self.shows("║ ALPHA                 ║"), self.screen())
        self.assertFalse(self.shows("ADIR"), self.screen())
        self.keys(["Escape"], "Pilot Name: A ")
        self.tab.type("d")
        self.keys(["Tab"], "No Pilot Matches")
        self.keys(["Enter"], "Pilot Name:")
        self.tab.type("dir")
        self.keys(["Enter"], "Not A Pilot File")
        self.assertTrue(self.shows("DIR.plt: Not a regular file"), self.screen())
        self.keys(["Enter"], "Pilot Name: DIR")


if __name__ == "__main__":
    unittest.main()
