"""The page as it is hosted: the folder `make dist-web` makes and its zip,
the font cut to code page 437, the page opening offline from its service
worker after a first visit and a new build taking the old one's place, and
vantorel.html opened from the disk.
"""
import base64
import json
import pathlib
import re
import shutil
import struct
import tempfile
import unittest
import zipfile

from fontTools.ttLib import TTFont

import devtools
from page_case import DIST, ROOT, ZIP, PageCase, in_both, sample_pilot

# The folder to host holds these and nothing else.
ICONS = ["icon-32.png", "icon-180.png", "icon-192.png", "icon-512.png"]
DIST_FILES = {"index.html", "vantorel.wasm", "DejaVuSansMono.ttf", "DejaVuSansMono-LICENSE.txt",
              "manifest.webmanifest", "service-worker.js", "vantorel.html", *ICONS}

# What the service worker's caches hold: {cache: [paths]}.
CACHED = """(async () => {
  const held = {};
  for (const name of await caches.keys())
    held[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
  return held;
})()"""


class Folder(unittest.TestCase):
    def test_the_folder_to_host_holds_exactly_the_page_s_files_and_the_zip_the_same(self):
        self.assertEqual({p.name for p in DIST.iterdir()}, DIST_FILES)
        with zipfile.ZipFile(ZIP) as packed:
            folder = ZIP.name[:-len(".zip")]
            self.assertRegex(folder, r"^vantorel-\d+(\.\d+)*-web$")
            self.assertEqual(sorted(packed.namelist()),
                             sorted(folder + "/" + name for name in DIST_FILES))
            for name in DIST_FILES:
                self.assertEqual(packed.read(folder + "/" + name), (DIST / name).read_bytes(),
                                 name)

    def test_the_font_has_the_glyphs_of_code_page_437_and_no_others(self):
        table = (ROOT / "console" / "cp437.h").read_text()
        codes = {int(c, 16) for c in re.findall(
            r"0x([0-9A-F]{4})", table[table.index("cp437_to_unicode[256]"):table.index("};")])}
        self.assertEqual(len(codes), 255)  # 00h and 20h are both the blank
        font = TTFont(DIST / "DejaVuSansMono.ttf")
        self.assertEqual(set(font.getBestCmap()), codes)
        names = {record.nameID: record.toUnicode() for record in font["name"].names}
        self.assertIn("Bitstream", names[0], "the copyright stays")
        self.assertEqual(names[1], "DejaVu Sans Mono")

    def test_the_manifest_makes_an_application_to_install(self):
        manifest = json.loads((DIST / "manifest.webmanifest").read_text())
        self.assertEqual((manifest["name"], manifest["short_name"], manifest["display"]),
                         ("Vantorel", "Vantorel", "standalone"))
        # Its icons are the program's, PNG files of the folder, of the sizes
        # they say.
        self.assertEqual([(i["src"], i["sizes"], i["type"]) for i in manifest["icons"]],
                         [("icon-192.png", "192x192", "image/png"),
                          ("icon-512.png", "512x512", "image/png")])
        for name in ICONS:
            data = (DIST / name).read_bytes()
            size = int(name[5:-4])
            self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n", name)
            self.assertEqual(struct.unpack(">II", data[16:24]), (size, size), name)


class Offline(PageCase):
    def serve_copy(self):
        """A server of a copy of dist-web/, for a test that changes it or
        takes it away."""
        copy = pathlib.Path(tempfile.mkdtemp(prefix="vantorel-dist-"))
        shutil.copytree(DIST, copy, dirs_exist_ok=True)
        self.addCleanup(shutil.rmtree, copy, True)
        server = devtools.Server(copy)
        self.addCleanup(server.close)
        return server, copy

    def first_visit(self, server):
        """The page from server, until its service worker holds its files."""
        self.open_page(server.url)
        self.assertTrue(self.wait_async("navigator.serviceWorker.ready.then(() => true)"))
        return self.tab.evaluate(CACHED, awaited=True)

    @in_both
    def test_after_a_first_visit_the_page_opens_with_no_network(self):
        server, _ = self.serve_copy()
        held = self.first_visit(server)
        self.assertEqual(len(held), 1)
        # The page, what it loads, and every file its links and its manifest
        # name.
        page = (DIST / "index.html").read_text()
        manifest = json.loads((DIST / "manifest.webmanifest").read_text())
        named = re.findall(r'<link rel="[^"]*icon" href="([^"]+)"', page)
        named += [icon["src"] for icon in manifest["icons"]]
        self.assertEqual(sorted(pathlib.PurePath(p).name for p in list(held.values())[0]),
                         sorted({"index.html", "vantorel.wasm", "DejaVuSansMono.ttf",
                                 "manifest.webmanifest", *named}))
        self.assertLessEqual({"icon-192.png", "icon-512.png"}, set(named))
        server.close()
        self.tab.go_offline()
        for address in (server.url, server.url + "index.html?again"):
            self.open_page(address)
            self.assertTrue(self.tab.wait_for("[...document.fonts].some((font) =>"
                                              " font.family === 'VantorelMono' &&"
                                              " font.status === 'loaded')"))
            self.tab.click("#sample")
            self.tab.type("demo")
            self.keys(["Enter"], "Main Menu")
            self.keys(["Escape"], "Save Changes To Pilot?")
            self.answer_save("n")

    def test_a_new_build_takes_the_old_one_s_place(self):
        server, copy = self.serve_copy()
        old = self.first_visit(server)
        # Another build: another page, and its worker with another cache.
        worker = (copy / "service-worker.js").read_text()
        (copy / "service-worker.js").write_text(
            re.sub(r'const CACHE = "[^"]*";', 'const CACHE = "vantorel-next";', worker))
        page = (copy / "index.html").read_text()
        (copy / "index.html").write_text(page.replace("<title>Vantorel</title>",
                                                      "<title>Vantorel next</title>"))
        self.tab.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())",
                          awaited=True)
        self.assertTrue(self.wait_async(
            "caches.keys().then((names) => names.join() === 'vantorel-next')"), old)
        self.open_page(server.url)
        self.assertEqual(self.tab.evaluate("document.title"), "Vantorel next")


class SingleFile(PageCase):
    """vantorel.html opened from the disk: everything in the one file."""

    def setUp(self):
        self.browser.events.clear()
        self.scratch = tempfile.mkdtemp(prefix="vantorel-web-test-")
        self.tabs = []
        self.terminals = []
        self.new_tab(url=(DIST / "vantorel.html").as_uri())

    @in_both
    def test_the_single_file_runs_from_the_disk_with_its_sample_pilot(self):
        tab = self.tab
        self.assertTrue(tab.wait_for("[...document.fonts].some((font) =>"
                                     " font.family === 'VantorelMono' && font.status === 'loaded')"))
        tab.evaluate("document.getElementById('sample').click()")
        sample = base64.b64decode(tab.evaluate(
            "btoa(String.fromCharCode(...page.files.own.get('DEMO.plt').bytes))"))
        self.assertEqual(sample, sample_pilot())
        tab.type("demo")
        self.keys(["Enter"], "Main Menu")
        # The page itself at most (Firefox tells no request of a file), and
        # no resource of any address.
        self.assertLessEqual({u for u in tab.requests() if not u.startswith(("data:", "blob:"))},
                             {(DIST / "vantorel.html").as_uri()})
        self.assertEqual(tab.evaluate("performance.getEntriesByType('resource').map((e) => e.name)"
                                      ".filter((u) => !/^(data|blob):/.test(u))"), [])

    @in_both
    def test_open_folder_is_off_from_the_disk_and_says_why(self):
        folder = self.tab.evaluate("""(() => {
          const button = document.getElementById("open-folder");
          const note = document.getElementById("folder-note");
          return [button.disabled, !note.hidden && note.getBoundingClientRect().width > 0,
                  note.textContent, navigator.serviceWorker.controller === null];
        })()""")
        self.assertEqual(folder[:2], [True, True])
        self.assertIn("web server", folder[2])
        self.assertTrue(folder[3], "no worker for a page from the disk")
