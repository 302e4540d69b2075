#!/usr/bin/python3
"""Takes the picture of the page for the README: the sample pilot's
Historical Combat list over the main menu, in headless Chromium.

    tests/web/page_picture.py BUILD_DIR docs/web.png
"""
import os
import sys

# The helpers beside this file are imported without leaving compiled copies
# in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402


def main(build, out):
    server = devtools.Server(build)
    browser = devtools.Browser()
    try:
        tab = browser.tab(1100, 760)
        tab.open(server.url + "index.html")
        shows = "page.screen.text().some((row) => row.includes(%r))"

        def wait_for(condition):
            if not tab.wait_for(condition):
                sys.exit("page_picture.py: the page never came to " + condition)

        wait_for("page.stats.frames > 0")
        tab.evaluate("document.getElementById('sample').click()")
        tab.type("demo")
        tab.key("Enter")
        wait_for(shows % "Main Menu")
        for key in ["h", "ArrowDown", "ArrowDown", "ArrowDown"]:
            tab.key(key)
        wait_for(shows % "Historical Combat")
        # The credit line scrolls until its text is in view; the screen is
        # drawn with the font by then, and the shot is of the next frame.
        wait_for("page.screen.fontIn && " + shows % "Created by : Quillmoss")
        tab.screenshot(out)
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
