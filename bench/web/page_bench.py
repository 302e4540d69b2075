#!/usr/bin/python3
"""Measures the browser edition beside a page that does the least, in
headless Chromium and headless Firefox, and prints the figures as Markdown
tables, each with its ratio to the least page's of the same run.

The least page (the reference, written by this script) is what any page
must do to show the same changing line: it loads a WebAssembly module of
the program's size that does nothing (a custom section holding the
program's own bytes, so that it weighs what they weigh, gzipped too), and
draws one row of 80 cells on a canvas, once at the start and again at the
credit line's cadence and at each key, in the browser's own monospace font:
no web font, nothing else in the page. Two more show what of the rest a
page with this font and this program cannot avoid: the same with the
page's font (its row drawn once the font is in), and one that runs the
program itself (its module and glue, its rows drawn each as one rectangle
and one text in that font once it is in, its sleeps timers), with nothing
of the page around it. Each figure is measured for the page and the
references in turns (loads and keys interleaved, idle side by side at the
same time), so that all meet the machine in the same state; key to frame
against the least page alone:

- the bytes of a first visit, gzipped as a host sends them (the page's from
  a host that gives the files' times, the service worker's included);
- first contentful paint, over cold loads (each a fresh tab in a context of
  its own, with an empty cache);
- the page idle at the name window, the credit line running, side by side
  with the reference, each in a browser of its own: the main thread's task
  time (Chromium's own count of it; Firefox has none that BiDi reads) and
  the CPU of the browser's renderer (web content) processes, per minute of
  idle, and the page's wake-ups beside the credit line's steps;
- key to frame: from the keydown to the paint of the frame after it (a
  message posted from the next animation frame runs once it is painted),
  Down in the main menu against the reference's redraw of its row.

    bench/web/page_bench.py DIST_DIR [--build DIR] [--engines chromium,firefox]
                            [--loads N] [--keys N] [--idle SECONDS] [--runs N]
"""
import argparse
import gzip
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time

# The helpers beside the tests are imported without leaving compiled copies
# in the tree.
sys.dont_write_bytecode = True
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import bidi  # noqa: E402
import devtools  # noqa: E402

DRIVERS = {"chromium": devtools, "firefox": bidi}
# The page's own files: its sources, and the sample pilot's script, which
# the build writes.
PAGE_SOURCES = ROOT / "platform" / "web" / "page"
PAGE = ["index.html", "page.css", "loading.js", "files.js", "screen.js", "touch.js", "status.js",
        "page.js"]
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The credit line steps every second tick of the PC clock's 18.2065 a
# second.
STEP_MS = 2000 / 18.2065

# The least page, and the same with the page's font: its row is drawn once
# the font is in, as the page draws its glyphs.
REFERENCE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>reference</title>
<style>html, body { margin: 0; background: #202020; } canvas { display: block; }FONT_FACE</style>
</head><body><canvas id="row"></canvas><script>
"use strict";
WebAssembly.compileStreaming(fetch("reference.wasm"))
    .then((module) => WebAssembly.instantiate(module, {}));
const canvas = document.getElementById("row");
const ratio = devicePixelRatio, cell = 12 * ratio, high = 23 * ratio;
canvas.width = 80 * cell;
canvas.height = high;
canvas.style.width = 80 * cell / ratio + "px";
const g = canvas.getContext("2d");
const line = " ".repeat(80) + "Created by : the credit line that scrolls through its box" +
    " ".repeat(80);
let at = 0;
window.frames = 0;
function draw() {
  g.fillStyle = "#aaaaaa";
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.fillStyle = "#aa00aa";
  g.fillText(line.substr(at, 80), 0, 17 * ratio);
  at = (at + 1) % (line.length - 80);
  frames++;
}
function start(family) {
  g.font = 20 * ratio + "px " + family;
  draw();
  setInterval(draw, STEP_MS);
  addEventListener("keydown", (event) => {
    event.preventDefault();
    draw();
  });
}
START
</script></body></html>
"""
FONT_FACE = ("@font-face { font-family: VantorelMono; src: url(DejaVuSansMono.ttf); "
             "font-display: block; }")
PLAIN_START = "start(\"monospace\");"
FONT_START = ("document.fonts.load(\"16px VantorelMono\")"
              ".then(() => start(\"VantorelMono, monospace\"));")

# The least page that runs the program itself, with the page's font: the
# program's own module and its glue, started at once, its rows drawn once
# the font is in, each as one rectangle and one text in the colours of its
# first cell, its sleeps timers; no key, no file, nothing else in the page.
PROGRAM_REFERENCE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>reference with the program</title>
<style>html, body { margin: 0; background: #202020; } canvas { display: block; }FONT_FACE</style>
</head><body><canvas id="rows"></canvas><script>
"use strict";
const canvas = document.getElementById("rows");
const ratio = devicePixelRatio, cell = 12 * ratio, high = 23 * ratio;
canvas.width = 80 * cell;
canvas.height = 25 * high;
canvas.style.width = 80 * cell / ratio + "px";
const g = canvas.getContext("2d");
const colours = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500",
                 "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff",
                 "#ffff55", "#ffffff"];
const rows = [];
let fontIn = false;
window.frames = 0;
function drawRow(y) {
  const row = rows[y];
  if (!row || !fontIn) return;
  g.fillStyle = colours[(row.attr >> 4) & 7];
  g.fillRect(0, y * high, canvas.width, high);
  g.fillStyle = colours[row.attr & 15];
  g.fillText(row.text, 0, y * high + 17 * ratio);
}
document.fonts.load("16px VantorelMono").then(() => {
  fontIn = true;
  g.font = 20 * ratio + "px VantorelMono, monospace";
  for (let y = 0; y < 25; y++) drawRow(y);
});
const page = {
  listed: [],
  learnKeys() {},
  takeKey() { return -1; },
  sleep(ms, keysEndIt, wakeUp) { setTimeout(wakeUp, Math.max(0, Math.ceil(ms))); },
  paintRow(y, text, attrs) {
    rows[y - 1] = {text: String.fromCharCode.apply(null, text), attr: attrs[0]};
    drawRow(y - 1);
  },
  frame() {
    if (!frames++) window.firstFrame = performance.now();
  },
  tone() {},
  ended() {},
  files: {
    error: "",
    list(all, done) { done([]); },
    where() { return ""; },
    open(name, done) { done(-1); },
    mayWrite(name, done) { done(-1); },
  },
};
</script><script src="vantorel.js"></script><script>
createVantorel({page, instantiateWasm(imports, receive) {
  WebAssembly.instantiateStreaming(fetch("vantorel.wasm"), imports)
      .then((result) => receive(result.instance, result.module));
  return {};
}});
</script></body></html>
"""

# The references by file, as their tables name them.
REFERENCES = [("reference.html", "the reference"),
              ("font-reference.html", "the reference with the font"),
              ("program-reference.html", "the reference with the font and the program")]

# Timestamps of each keydown: at its start (a capturing listener, which
# runs before the page's), and after the next paint.
KEY_PROBE = """window.keyTimes = [];
window.addEventListener("keydown", () => {
  const times = [performance.now()];
  keyTimes.push(times);
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => times.push(performance.now());
    channel.port2.postMessage(0);
  });
}, true);"""

# Counts the steps of the credit line (row 4's text changed).
STEP_PROBE = """window.steps = 0;
new MutationObserver(() => steps++).observe(page.screen.rows[3],
                                            { childList: true, subtree: true });"""

FIRST_PAINT = "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
# The program's first frame handed to the page, in ms after navigation
# (true but no number where the page runs no program).
FIRST_FRAME = ("typeof page === 'object' && page.stats ? page.stats.firstFrame : "
               "window.firstFrame !== undefined ? firstFrame : true")


def kb(size):
    return "%.1f KB" % (size / 1024)


def gzipped(data):
    return len(gzip.compress(data, 9))


def leb128(n):
    out = bytearray()
    while True:
        byte, n = n & 0x7F, n >> 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def idle_module(program):
    """A valid WebAssembly module of program's size that does nothing: its
    header and one custom section holding program's bytes, cut to fit."""
    name = b"\x03pad"
    payload = len(program) - 8 - 1 - len(name)
    while 8 + 1 + len(leb128(len(name) + payload)) + len(name) + payload > len(program):
        payload -= 1
    return (b"\0asm\1\0\0\0" + b"\0" + leb128(len(name) + payload) + name +
            program[:payload])


def write_references(folder, dist, build):
    """Writes the references into folder, with the files they load; the
    gzipped bytes of a first visit to each, in the order of REFERENCES."""
    module = idle_module((dist / "vantorel.wasm").read_bytes())
    (folder / "reference.wasm").write_bytes(module)
    font = "DejaVuSansMono.ttf"
    shutil.copy(dist / font, folder / font)
    shutil.copy(dist / "vantorel.wasm", folder / "vantorel.wasm")
    shutil.copy(build / "vantorel.js", folder / "vantorel.js")
    step = repr(STEP_MS)
    pages = {
        "reference.html": (REFERENCE.replace("FONT_FACE", "").replace("START", PLAIN_START),
                           ["reference.wasm"]),
        "font-reference.html": (REFERENCE.replace("FONT_FACE", FONT_FACE)
                                .replace("START", FONT_START), ["reference.wasm", font]),
        "program-reference.html": (PROGRAM_REFERENCE.replace("FONT_FACE", FONT_FACE),
                                   ["vantorel.js", "vantorel.wasm", font]),
    }
    weights = []
    for name, _ in REFERENCES:
        text, loads = pages[name]
        (folder / name).write_text(text.replace("STEP_MS", step))
        weights.append((sum(gzipped((folder / f).read_bytes()) for f in [name] + loads),
                        1 + len(loads)))
    return weights


def sizes(dist, build):
    def both(paths):
        data = [pathlib.Path(p).read_bytes() for p in paths]
        return sum(len(d) for d in data), sum(gzipped(d) for d in data)

    rows = [(name, both([dist / name])) for name in sorted(p.name for p in dist.iterdir())]
    if (build / "vantorel.js").exists():
        rows.append(("of index.html: vantorel.js", both([build / "vantorel.js"])))
    own = [PAGE_SOURCES / n for n in PAGE] + [build / "sample.js"]
    if all(pathlib.Path(p).exists() for p in own):
        rows.append(("of index.html: the page's own sources", both(own)))
    return ["| %s | %s | %s |" % (name, kb(p), kb(g)) for name, (p, g) in rows]


def first_visit(engine, folder, address, ready):
    """Bytes a first visit to address transfers, gzipped, from a server of
    folder that gives the files' times, once ready (a script condition) is
    true and the asking has stopped."""
    server = devtools.Server(folder, cached=True)
    browser = DRIVERS[engine].Browser()
    try:
        tab = browser.tab()
        tab.open(server.url + address)
        tab.wait_for(ready)
        asked = -1
        while asked != len(server.requests):
            asked = len(server.requests)
            time.sleep(1)
        requests = list(server.requests)
    finally:
        browser.close()
        server.close()
    total = 0
    for path, status in requests:
        name = path.split("?")[0].lstrip("/") or "index.html"
        if status == 200:
            total += gzipped((folder / name).read_bytes())
    return total, len(requests)


def first_paints(engine, urls, loads):
    """First contentful paint of each of urls, in ms after navigation, over
    loads cold loads each, the urls taking turns; and with each, the time
    of the program's first frame where the page runs the program (else
    None): a first paint before it shows the page without the screen."""
    browser = DRIVERS[engine].Browser()
    try:
        paints = [[] for _ in urls]
        for _ in range(loads):
            for url, kept in zip(urls, paints):
                tab = browser.tab()
                tab.open(url)
                paint = tab.wait_for(FIRST_PAINT)
                kept.append((paint, tab.wait_for(FIRST_FRAME)))
                tab.close()
        return paints
    finally:
        browser.close()


def process_cpu(pid):
    """CPU seconds used so far by process pid, all its threads; None once it
    has ended."""
    try:
        fields = pathlib.Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def renderers(engine, browser):
    """The pids of the browser's renderer (content) processes."""
    parents, kinds = {}, {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            pid = int(stat.parent.name)
            parents[pid] = int(stat.read_text().rsplit(")", 1)[1].split()[1])
            command = (stat.parent / "cmdline").read_bytes()
        except OSError:
            continue
        # Both write their arguments over their command lines as one text;
        # Firefox's web content processes end theirs with "tab".
        kinds[pid] = (b"--type=renderer" in command if engine == "chromium" else
                      b"-contentproc" in command and command.rstrip(b"\0").endswith(b" tab"))

    def under_browser(pid):
        while pid > 1:
            pid = parents.get(pid, 0)
            if pid == browser.process.pid:
                return True
        return False

    return {pid for pid, renderer in kinds.items() if renderer and under_browser(pid)}


def task_time(engine, tab):
    """The main thread's task time of the tab's renderer so far, in seconds
    (Chromium's count; None where the engine has none)."""
    if engine != "chromium":
        return None
    metrics = tab.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def idle(engine, urls, seconds):
    """The pages of urls side by side, each in a browser of its own, idle
    together for seconds: per page and minute, the main thread's task time
    (None where the engine does not count it) and the CPU of the browser's
    renderers; and for the editor's page (the first) its wake-ups and the
    credit line's steps per second."""
    browsers = []
    try:
        tabs = []
        for url in urls:
            browsers.append(DRIVERS[engine].Browser())
            tabs.append(browsers[-1].tab())
            if engine == "chromium":
                tabs[-1].send("Performance.enable")
            tabs[-1].open(url)
        editor = tabs[0]
        editor.wait_for("page.stats.frames > 0")
        editor.evaluate(STEP_PROBE)
        time.sleep(2)
        groups = [renderers(engine, browser) for browser in browsers]

        def used():
            return [(task_time(engine, tab), {pid: process_cpu(pid) for pid in group})
                    for tab, group in zip(tabs, groups)]

        def per_minute(now, then, elapsed):
            """Task time and CPU per minute between the readings then and
            now; the CPU of the renderers alive at both (Firefox may end a
            content process it kept in reserve)."""
            (task, cpu), (task_then, cpu_then) = now, then
            alive = [pid for pid in cpu if cpu[pid] is not None and cpu_then.get(pid) is not None]
            return [None if task is None else (task - task_then) * 60 / elapsed,
                    sum(cpu[pid] - cpu_then[pid] for pid in alive) * 60 / elapsed]

        wakes, steps = editor.evaluate("[page.stats.wakes, steps]")
        before, begun = used(), time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - begun
        after = used()
        wakes_now, steps_now = editor.evaluate("[page.stats.wakes, steps]")
        figures = [per_minute(now, then, elapsed) for now, then in zip(after, before)]
        return figures, (wakes_now - wakes) / elapsed, (steps_now - steps) / elapsed
    finally:
        for browser in browsers:
            browser.close()


def key_frames(engine, page_url, reference_url, keys):
    """Key to frame in ms, keys times for the page (Down in the main menu)
    and for the reference, taking turns, each in a browser of its own."""
    browsers, tabs = [], []
    try:
        for url in (page_url, reference_url):
            browsers.append(DRIVERS[engine].Browser())
            tabs.append(browsers[-1].tab())
            tabs[-1].open(url)
        page = tabs[0]
        page.wait_for("page.stats.frames > 0")
        page.evaluate("page.files.addSample('DEMO.plt', fromBase64(SAMPLE_PILOT))")
        page.type("demo")
        page.key("Enter")
        page.wait_for("page.screen.text().some((row) => row.includes('Main Menu'))")
        for tab in tabs:
            tab.evaluate(KEY_PROBE)
        for n in range(keys):
            for tab in tabs:
                tab.key("ArrowDown")
                tab.wait_for("keyTimes.length === %d && keyTimes[%d].length === 2" % (n + 1, n))
        return [[t[1] - t[0] for t in tab.evaluate("keyTimes")] for tab in tabs]
    finally:
        for browser in browsers:
            browser.close()


def percentile(values, share):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * share))]


def ratio(a, b):
    return "%.2f" % (a / b) if a is not None and b else "-"


def spread(values, form):
    """The median of values with their range, each in form."""
    return (form + " (" + form + "-" + form + ")") % (statistics.median(values), min(values),
                                                      max(values))


def figures(engine, args, dist, folder, weights):
    """The rows of the engine's table: the figure, then the page's, then each
    reference's with the page's ratio to it (None where not measured)."""
    rows = []
    page_bytes, page_asked = first_visit(
        engine, dist, "", "navigator.serviceWorker.ready.then(() => true) && page.stats.frames")
    rows.append(["bytes of a first visit, gzipped", "%s (%d requests)" % (kb(page_bytes),
                                                                          page_asked)] +
                [("%s (%d requests)" % (kb(size), asked), ratio(page_bytes, size))
                 for size, asked in weights])
    page_server, reference_server = devtools.Server(dist), devtools.Server(folder)
    try:
        page_url = page_server.url + "index.html"
        urls = [page_url] + [reference_server.url + name for name, _ in REFERENCES]
        loads = first_paints(engine, urls, args.loads)
        paints = [[paint for paint, _ in kept] for kept in loads]
        medians = [statistics.median(p) for p in paints]
        rows.append(["first contentful paint, median of %d cold loads (ms)" % args.loads,
                     spread(paints[0], "%.1f")] +
                    [(spread(p, "%.1f"), ratio(medians[0], m))
                     for p, m in zip(paints[1:], medians[1:])])

        def program(kept):
            frames = [frame for _, frame in kept]
            early = sum(1 for paint, frame in kept if paint < frame)
            return "%s; first paint before it in %d of %d" % (spread(frames, "%.1f"), early,
                                                              len(kept))

        rows.append(["the program's first frame (ms after navigation)", program(loads[0])] +
                    [None] * (len(REFERENCES) - 1) +
                    [(program(loads[-1]), ratio(statistics.median(f for _, f in loads[0]),
                                                statistics.median(f for _, f in loads[-1])))])
        runs = [idle(engine, urls, args.idle) for _ in range(args.runs)]
        names = ["main thread's task time (s per minute)",
                 "CPU of the renderers (CPU-s per minute)"]
        for i, name in enumerate(names):
            per_page = [[run[0][n][i] for run in runs] for n in range(len(urls))]
            if None in per_page[0]:
                continue
            page = statistics.median(per_page[0])
            rows.append(["idle: " + name + ", median of %d runs" % args.runs,
                         spread(per_page[0], "%.3f")] +
                        [(spread(other, "%.3f"), ratio(page, statistics.median(other)) +
                          " (runs: %s)" % ", ".join(ratio(p, r)
                                                    for p, r in zip(per_page[0], other)))
                         for other in per_page[1:]])
        rows.append(["idle: wake-ups / credit line steps per second",
                     "%.2f / %.2f" % (statistics.median(r[1] for r in runs),
                                      statistics.median(r[2] for r in runs)),
                     ("%.2f" % (1000 / STEP_MS), "-")] + [None] * (len(REFERENCES) - 1))
        page_keys, reference_keys = key_frames(engine, page_url, urls[1], args.keys)
        for name, share in (("median", 0.5), ("99th percentile", 0.99)):
            page, reference = percentile(page_keys, share), percentile(reference_keys, share)
            rows.append(["key to frame, %s of %d keys (ms)" % (name, args.keys), "%.2f" % page,
                         ("%.2f" % reference, ratio(page, reference))] +
                        [None] * (len(REFERENCES) - 1))
    finally:
        page_server.close()
        reference_server.close()
    return rows


def load():
    return "%.1f" % os.getloadavg()[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("dist")
    parser.add_argument("--build", default="build-web")
    parser.add_argument("--engines", default="chromium,firefox")
    parser.add_argument("--loads", type=int, default=20)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    dist, build = pathlib.Path(args.dist).resolve(), pathlib.Path(args.build).resolve()
    print("| file | plain | gzipped |\n|---|---|---|")
    print("\n".join(sizes(dist, build)))
    with tempfile.TemporaryDirectory(prefix="vantorel-reference-") as scratch:
        folder = pathlib.Path(scratch)
        weights = write_references(folder, dist, build)
        for engine in args.engines.split(","):
            started = load()
            rows = figures(engine, args, dist, folder, weights)
            print("\n%s, load average %s at the start and %s at the end:\n" % (
                engine, started, load()))
            print("| figure | the page | " +
                  " | ".join("%s | ratio" % name for _, name in REFERENCES) + " |")
            print("|---|---|" + "---|---|" * len(REFERENCES))
            for row in rows:
                cells = row[:2]
                for other in row[2:]:
                    cells += list(other) if other else ["-", "-"]
                print("| " + " | ".join(cells) + " |")
    print("\n%d loads, %d runs of %g s idle, %d keys per engine; medians with the range."
          % (args.loads, args.runs, args.idle, args.keys))


if __name__ == "__main__":
    main()
