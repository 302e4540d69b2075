#!/usr/bin/env python3
"""The steps of the page's build.

    page_build.py sample PILOT sample.js
        The sample pilot's bytes as the script the page's "Make a sample
        pilot" button takes them from.
    page_build.py page SOURCE BUILD index.html
        SOURCE's index.html (platform/web/page) with its style sheet and its
        scripts put inside it, each run of scripts as one script, in their
        order; those the build made (sample.js, the program's vantorel.js)
        come from BUILD. The page then asks only for vantorel.wasm and the
        font.
    page_build.py single SOURCE BUILD vantorel.html
        The same page with the program's WebAssembly and the font inside it
        too, as base64 in templates of its head (data the scripts read,
        never run), and the font's licence in a comment, so that the one
        file works opened from the disk, where a page may load nothing else.

The content policy of either allows exactly the inline style and scripts, by
their hashes, and no connection anywhere but, for index.html, to its own
files.
"""
import base64
import hashlib
import pathlib
import re
import sys

SCRIPT = re.compile(r'<script src="([^"]+)"></script>\n')
SCRIPTS = re.compile(r'(?:<script src="[^"]+"></script>\n)+')
STYLE_LINK = '<link rel="stylesheet" href="page.css">'
POLICY = re.compile(r'(http-equiv="Content-Security-Policy" content=")[^"]*"')
FONT_FACE = re.compile(r"@font-face \{[^}]*\}\n")


def sample(pilot, out):
    text = base64.b64encode(pathlib.Path(pilot).read_bytes()).decode()
    pathlib.Path(out).write_text(
        "// The sample pilot of the page's button, as make_pilot writes it.\n"
        f'const SAMPLE_PILOT = "{text}";\n')


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def policy(scripts, style, fonts, connect):
    hashes = " ".join(digest(code) for code in scripts)
    return (f"default-src 'none'; script-src {hashes} 'wasm-unsafe-eval'; "
            f"style-src {digest(style)}; font-src {fonts}; connect-src {connect}; img-src data:; "
            "base-uri 'none'; form-action 'none'")


def inline(source, build, css=None):
    """The page with its style sheet (css, or page.css) and its scripts put
    inside it; returns the page, the style and the scripts."""
    source, build = pathlib.Path(source), pathlib.Path(build)
    html = (source / "index.html").read_text()
    css = (source / "page.css").read_text() if css is None else css
    if not SCRIPT.search(html) or STYLE_LINK not in html:
        sys.exit("page_build.py: %s has no scripts or style sheet to put in" % source)
    if re.search(r"<!--|<style|</style", css, re.IGNORECASE):
        sys.exit("page_build.py: the style sheet holds a sequence that would end it early")
    scripts = []

    def joined(run):
        # The first file's "use strict" holds for the whole script, the
        # program's own included (emscripten writes it for strict mode too).
        code = ""
        for name in SCRIPT.findall(run.group(0)):
            text = ((source / name) if (source / name).exists() else (build / name)).read_text()
            # Inside a script element these would end it, or change how the
            # rest of it is read.
            if re.search(r"<!--|<script|</script", text, re.IGNORECASE):
                sys.exit("page_build.py: %s holds a sequence that would end its script early"
                         % name)
            code += text if text.endswith("\n") else text + "\n"
        scripts.append(code)
        return f"<script>{code}</script>\n"

    html = SCRIPTS.sub(joined, html)
    html = html.replace(STYLE_LINK, f"<style>{css}</style>")
    return html, css, scripts


def set_policy(html, value):
    return POLICY.sub(lambda m: m.group(1) + value + '"', html, count=1)


def page(source, build, out):
    html, css, scripts = inline(source, build)
    html = set_policy(html, policy(scripts, css, "'self'", "'self'"))
    pathlib.Path(out).write_text(html)


def single(source, build, out):
    build = pathlib.Path(build)
    # The head's script makes the font from its bytes; the style sheet only
    # names it.
    css, found = FONT_FACE.subn("", (pathlib.Path(source) / "page.css").read_text())
    if found != 1:
        sys.exit("page_build.py: page.css has no one @font-face to replace")
    html, css, scripts = inline(source, build, css)

    def held(name, path):
        return f'<template id="{name}">{base64.b64encode(path.read_bytes()).decode()}</template>\n'

    # The templates stand before the head's script, which finds them read.
    data = held("program-wasm", build / "vantorel.wasm") + held("page-font",
                                                                 build / "DejaVuSansMono.ttf")
    at = html.index("<script>")
    html = html[:at] + data + html[at:]
    # The font goes with its licence, which asks to be in every copy.
    licence = (build / "DejaVuSansMono-LICENSE.txt").read_text().replace("-->", "- ->")
    html = html.replace("<head>", "<head>\n<!-- The font in this page, DejaVu Sans Mono:\n"
                        + licence + "-->", 1)
    html = set_policy(html, policy(scripts, css, "'none'", "'none'"))
    pathlib.Path(out).write_text(html)


if __name__ == "__main__":
    steps = {"sample": (sample, 2), "page": (page, 3), "single": (single, 3)}
    if len(sys.argv) < 2 or sys.argv[1] not in steps or len(sys.argv) != 2 + steps[sys.argv[1]][1]:
        sys.exit(__doc__)
    steps[sys.argv[1]][0](*sys.argv[2:])
