#!/usr/bin/env python3
"""The steps of the page's build.

    page_build.py sample PILOT sample.js
        The sample pilot's bytes as the script the page's "Make a sample
        pilot" button takes them from.
    page_build.py font FONT CP437_HEADER OUT.ttf
        FONT cut to the glyphs of code page 437, the only characters the
        screen shows, whose code points it reads from the table of
        CP437_HEADER (console/cp437.h). The font keeps its hinting and its
        names, the copyright and the licence among them.
    page_build.py page SOURCE BUILD index.html
        SOURCE's index.html (platform/web/page) with its style sheet and its
        scripts put inside it, each run of scripts as one script, in their
        order; those the build made (sample.js, the program's vantorel.js)
        come from BUILD. The page then asks only for vantorel.wasm, the
        font and its manifest. Beside it in BUILD: the manifest (SOURCE's,
        whose "icons" list is where the page's icons go) and the service
        worker, with its cache named from a hash of the files it keeps.
    page_build.py single SOURCE BUILD vantorel.html
        The same page with the program's WebAssembly and the font inside it
        too, as base64 in templates of its head (data the scripts read,
        never run), and the font's licence in a comment, so that the one
        file works opened from the disk, where a page may load nothing else
        (and so has no manifest, nor a worker).
    page_build.py dist BUILD SINGLE_BUILD DIST ZIP
        The folder to host, DIST, made afresh with the page's files from
        BUILD and vantorel.html from SINGLE_BUILD, and the same files in
        ZIP, in a folder named as the zip.

The content policy of either allows exactly the inline style and scripts, by
their hashes, and no connection anywhere but, for index.html, to its own
files; index.html may also have its manifest and its service worker.
"""
import base64
import hashlib
import json
import pathlib
import re
import shutil
import sys
import zipfile

SCRIPT = re.compile(r'<script src="([^"]+)"></script>\n')
SCRIPTS = re.compile(r'(?:<script src="[^"]+"></script>\n)+')
STYLE_LINK = '<link rel="stylesheet" href="page.css">'
POLICY = re.compile(r'(http-equiv="Content-Security-Policy" content=")[^"]*"')
FONT_FACE = re.compile(r"@font-face \{[^}]*\}\n")
MANIFEST_LINK = '<link rel="manifest" href="manifest.webmanifest">\n'
CP437_TABLE = re.compile(r"cp437_to_unicode\[256\] = \{([^}]*)\}")
WORKER_CACHE = re.compile(r'^const CACHE = "[^"]*";$', re.MULTILINE)
WORKER_FILES = re.compile(r"^const FILES = \[[^\]]*\];$", re.MULTILINE)

# The page's files: what index.html loads, the font's licence and the icons.
PAGE_FILES = ["index.html", "vantorel.wasm", "DejaVuSansMono.ttf", "DejaVuSansMono-LICENSE.txt",
              "manifest.webmanifest", "icon-32.png", "icon-180.png", "icon-192.png",
              "icon-512.png"]
# What the service worker keeps, for the page to open with no network: the
# page (which answers for its folder's address too), the program, the font
# and the manifest, and with them every file the page's links and the
# manifest name (the icons; offline_files reads them). The licence is read,
# not run.
OFFLINE_FILES = ["index.html", "vantorel.wasm", "DejaVuSansMono.ttf", "manifest.webmanifest"]
ICON_LINKS = re.compile(r'<link rel="icon"[^>]*>\n<link rel="apple-touch-icon"[^>]*>\n')
# The folder to host: those, the worker and the one-file page.
DIST_FILES = PAGE_FILES + ["service-worker.js", "vantorel.html"]


def sample(pilot, out):
    text = base64.b64encode(pathlib.Path(pilot).read_bytes()).decode()
    pathlib.Path(out).write_text(
        "// The sample pilot of the page's button, as make_pilot writes it.\n"
        f'const SAMPLE_PILOT = "{text}";\n')


def font(source, table, out):
    from fontTools import subset
    found = CP437_TABLE.search(pathlib.Path(table).read_text())
    codes = [int(code, 16) for code in re.findall(r"0x([0-9A-Fa-f]+)", found.group(1))] \
        if found else []
    if len(codes) != 256:
        sys.exit("page_build.py: %s has no table of the 256 code points" % table)
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "FFTM"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # the names, copyright and licence
    options.notdef_outline = True
    cut = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(cut)
    subset.save_font(cut, out, options)


def lean_script(text):
    """text without its whole-line // comments, its blank lines and its
    lines' leading blanks. Every script of the page ends its statements
    with semicolons, holds no template text over several lines, and has no
    comment after code that a line break would then end."""
    lines = (line.strip() for line in text.splitlines())
    return "\n".join(line for line in lines if line and not line.startswith("//")) + "\n"


def lean_style(text):
    """The style sheet without its comments and blank lines."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return "\n".join(line.strip() for line in text.splitlines() if line.strip()) + "\n"


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def offline_files(html, manifest):
    """OFFLINE_FILES and the files that the page's links (html) and the
    manifest's icons name, in that order, each once."""
    named = re.findall(r'<link rel="(?:icon|apple-touch-icon)" href="([^"]+)"', html)
    named += [icon["src"] for icon in json.loads(manifest).get("icons", [])]
    return list(dict.fromkeys(OFFLINE_FILES + named))


def policy(scripts, style, own):
    """The page's content policy; own is 'self' where the page may load its
    own files, 'none' where it may load nothing."""
    hashes = " ".join(digest(code) for code in scripts)
    installed = "manifest-src 'self'; worker-src 'self'; " if own == "'self'" else ""
    # The icons are the page's own files, or inside the one-file page.
    images = "'self'" if own == "'self'" else "data:"
    return (f"default-src 'none'; script-src {hashes} 'wasm-unsafe-eval'; "
            f"style-src {digest(style)}; font-src {own}; connect-src {own}; img-src {images}; "
            f"{installed}base-uri 'none'; form-action 'none'")


def inline(source, build, css=None):
    """The page with its style sheet (css, or page.css) and its scripts put
    inside it; returns the page, the style and the scripts."""
    source, build = pathlib.Path(source), pathlib.Path(build)
    html = (source / "index.html").read_text()
    css = lean_style((source / "page.css").read_text() if css is None else css)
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
            own = (source / name).exists()
            text = ((source / name) if own else (build / name)).read_text()
            # The page's own scripts without their comment lines and
            # indents: a smaller page, read sooner. (The program's, which
            # emscripten writes, stays as it is.)
            if own:
                text = lean_script(text)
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
    source, build = pathlib.Path(source), pathlib.Path(build)
    html, css, scripts = inline(source, build)
    if MANIFEST_LINK not in html:
        sys.exit("page_build.py: %s links no manifest" % source)
    html = set_policy(html, policy(scripts, css, "'self'"))
    pathlib.Path(out).write_text(html)
    shutil.copyfile(source / "manifest.webmanifest", build / "manifest.webmanifest")
    kept = offline_files(html, (source / "manifest.webmanifest").read_text())
    # The cache's name changes with any byte of what it keeps.
    content = hashlib.sha256()
    for name in kept:
        data = (pathlib.Path(out) if name == "index.html" else build / name).read_bytes()
        content.update(name.encode() + b"\0" + len(data).to_bytes(8, "little") + data)
    worker, named = WORKER_CACHE.subn(f'const CACHE = "vantorel-{content.hexdigest()[:20]}";',
                                      (source / "service-worker.js").read_text())
    worker, listed = WORKER_FILES.subn("const FILES = [%s];" % ", ".join(
        '"%s"' % name for name in kept), worker)
    if named != 1 or listed != 1:
        sys.exit("page_build.py: service-worker.js has no one CACHE and FILES line to fill")
    (build / "service-worker.js").write_text(worker)


def single(source, build, out):
    build = pathlib.Path(build)
    # The head's script makes the font from its bytes; the style sheet only
    # names it.
    css, found = FONT_FACE.subn("", (pathlib.Path(source) / "page.css").read_text())
    if found != 1:
        sys.exit("page_build.py: page.css has no one @font-face to replace")
    html, css, scripts = inline(source, build, css)
    html = html.replace(MANIFEST_LINK, "", 1)
    # The favicon inside the page; a phone's home screen has no page to
    # take it from there.
    icon = base64.b64encode((build / "icon-32.png").read_bytes()).decode()
    html, found = ICON_LINKS.subn(
        f'<link rel="icon" href="data:image/png;base64,{icon}" sizes="32x32">\n', html)
    if found != 1:
        sys.exit("page_build.py: index.html has no icon links to replace")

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
    html = set_policy(html, policy(scripts, css, "'none'"))
    pathlib.Path(out).write_text(html)


def dist(build, single, out, archive):
    out, archive = pathlib.Path(out), pathlib.Path(archive)
    sources = {name: pathlib.Path(single if name == "vantorel.html" else build, name)
               for name in DIST_FILES}
    missing = [str(path) for path in sources.values() if not path.is_file()]
    if missing:
        sys.exit("page_build.py: not built: " + ", ".join(missing))
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    folder = archive.name[:-len(".zip")] if archive.name.endswith(".zip") else archive.name
    partial = archive.with_name(archive.name + ".part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as packed:
        for name, path in sources.items():
            shutil.copyfile(path, out / name)
            # The same build makes the same zip: no time but a fixed one.
            entry = zipfile.ZipInfo(folder + "/" + name, date_time=(2000, 1, 1, 0, 0, 0))
            entry.external_attr = 0o644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            packed.writestr(entry, path.read_bytes())
    partial.replace(archive)


if __name__ == "__main__":
    steps = {"sample": (sample, 2), "font": (font, 3), "page": (page, 3), "single": (single, 3),
             "dist": (dist, 4)}
    if len(sys.argv) < 2 or sys.argv[1] not in steps or len(sys.argv) != 2 + steps[sys.argv[1]][1]:
        sys.exit(__doc__)
    steps[sys.argv[1]][0](*sys.argv[2:])
