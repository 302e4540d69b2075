#!/usr/bin/env python3
"""Two steps of the page's build.

    page_build.py sample PILOT sample.js
        The sample pilot's bytes as the script the page's "Make a sample
        pilot" button takes them from.
    page_build.py single DIR vantorel.html
        DIR's index.html with its style sheet, font and scripts put inside
        it (the program's script already holds the program), and the font's
        licence in a comment, so that the one file works opened from the
        disk, where a page may load nothing else.
        Its content policy then allows exactly those inline parts, by hash,
        and still no connection anywhere.
"""
import base64
import hashlib
import pathlib
import re
import sys


def sample(pilot, out):
    text = base64.b64encode(pathlib.Path(pilot).read_bytes()).decode()
    pathlib.Path(out).write_text(
        "// The sample pilot of the page's button, as make_pilot writes it.\n"
        f'const SAMPLE_PILOT = "{text}";\n')


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def single(folder, out):
    folder = pathlib.Path(folder)
    html = (folder / "index.html").read_text()
    font = base64.b64encode((folder / "DejaVuSansMono.ttf").read_bytes()).decode()
    css = (folder / "page.css").read_text().replace(
        'url("DejaVuSansMono.ttf")', f'url("data:font/ttf;base64,{font}")')
    scripts = []

    def inline_script(name):
        # A script's text may not hold "</script" inside the page.
        code = (folder / name).read_text().replace("</script", "<\\/script")
        scripts.append(digest(code))
        return f"<script>{code}</script>"

    # The scripts run where they stand, so they go to the end of the body,
    # where they find the page read, in the order they came.
    sources = re.findall(r'<script defer src="([^"]+)"></script>\n', html)
    html = re.sub(r'<script defer src="[^"]+"></script>\n', "", html)
    html = re.sub(r'<link rel="preload"[^>]*>\n', "", html)
    inline = "".join(inline_script(name) + "\n" for name in sources)
    html = html.replace("</body>", inline + "</body>")
    html = html.replace('<link rel="stylesheet" href="page.css">', f"<style>{css}</style>")
    # The font goes with its licence, which asks to be in every copy.
    licence = (folder / "DejaVuSansMono-LICENSE.txt").read_text().replace("-->", "- ->")
    html = html.replace("<head>", "<head>\n<!-- The font in this page, DejaVu Sans Mono:\n"
                        + licence + "-->", 1)
    policy = ("default-src 'none'; script-src " + " ".join(scripts) + " 'wasm-unsafe-eval'; "
              f"style-src {digest(css)}; font-src data:; connect-src 'none'; img-src data:; "
              "base-uri 'none'; form-action 'none'")
    html = re.sub(r'(http-equiv="Content-Security-Policy" content=")[^"]*"', r"\g<1>" + policy + '"',
                  html)
    pathlib.Path(out).write_text(html)


if __name__ == "__main__":
    steps = {"sample": sample, "single": single}
    if len(sys.argv) != 4 or sys.argv[1] not in steps:
        sys.exit(__doc__)
    steps[sys.argv[1]](sys.argv[2], sys.argv[3])
