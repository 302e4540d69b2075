#!/usr/bin/python3
"""Measures the browser edition in headless Chromium and prints the figures
as a Markdown table:

- the sizes of vantorel.wasm and vantorel.js, plain and gzipped, and apart
  from them those of the page's own files, of index.html as the browser
  gets it (its style and scripts inside, vantorel.js among them) and of the
  font;
- the first frame after navigation (the first screen the program shows,
  in milliseconds since the navigation began), over fresh loads;
- key to frame: from a keydown to the moment the page's handler returns
  with the new screen in the page (in script), and to the next paint;
- the page's idle CPU at the pilot name window, the credit line running,
  beside a blank page's and that of a page that only changes a line of text
  as often, and its wake-ups beside the credit line's steps.

    bench/web/page_bench.py BUILD_DIR [--single DIR] [--loads N] [--keys N]
                            [--idle SECONDS] [--runs N]
"""
import argparse
import gzip
import os
import pathlib
import statistics
import sys
import tempfile
import time

# The helpers beside this file are imported without leaving compiled copies
# in the tree.
sys.dont_write_bytecode = True
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import devtools  # noqa: E402

# The page's own files: its sources, and the sample pilot's script, which
# the build writes.
PAGE_SOURCES = ROOT / "platform" / "web" / "page"
PAGE = ["index.html", "page.css", "loading.js", "files.js", "screen.js", "page.js"]
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# Timestamps of each keydown: at its start (a capturing listener, which
# runs before the page's), after the page's own handler (a listener added
# after it), and after the next paint (a message posted from the next
# animation frame runs once that frame is painted).
KEY_PROBE = """window.keyTimes = [];
window.addEventListener("keydown", () => keyTimes.push([performance.now()]), true);
window.addEventListener("keydown", () => {
  const times = keyTimes[keyTimes.length - 1];
  times.push(performance.now());
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => times.push(performance.now());
    channel.port2.postMessage(0);
  });
});"""

# Counts the steps of the credit line (row 4 repainted: its records of one
# step come to the observer together).
STEP_PROBE = """window.steps = 0;
new MutationObserver(() => steps++).observe(page.screen.rows[3],
                                            { childList: true, subtree: true });"""


def kb(size):
    return "%.1f KB" % (size / 1024)


def sizes(build, single):
    def both(paths):
        data = [pathlib.Path(build, p).read_bytes() for p in paths]
        plain = sum(len(d) for d in data)
        packed = sum(len(gzip.compress(d, 9)) for d in data)
        return plain, packed

    own = [PAGE_SOURCES / n for n in PAGE] + ["sample.js"]
    rows = [("vantorel.wasm", both(["vantorel.wasm"])), ("vantorel.js", both(["vantorel.js"])),
            ("vantorel.wasm + vantorel.js", both(["vantorel.wasm", "vantorel.js"])),
            ("the page's own files (%s, sample.js)" % ", ".join(PAGE), both(own)),
            ("index.html as served: its style and scripts, vantorel.js among them",
             both(["index.html"])),
            ("the font (DejaVuSansMono.ttf)", both(["DejaVuSansMono.ttf"]))]
    single = pathlib.Path(single, "vantorel.html")
    if single.exists():
        data = single.read_bytes()
        rows.append(("vantorel.html of `make web-single`, all of it",
                     (len(data), len(gzip.compress(data, 9)))))
    return ["| %s | %s | %s |" % (name, kb(p), kb(g)) for name, (p, g) in rows]


def spread(values, unit="ms", digits=2):
    values = sorted(values)
    p99 = values[min(len(values) - 1, int(len(values) * 0.99))]
    f = "%%.%df" % digits
    return ("median " + f + " %s (" + f + "-" + f + "), 99th percentile " + f) % (
        statistics.median(values), unit, values[0], values[-1], p99)


def first_frames(url, loads):
    browser = devtools.Browser()
    try:
        frames = []
        for _ in range(loads):
            tab = browser.tab()
            tab.open(url)
            frames.append(tab.wait_for("page.stats.firstFrame"))
            tab.close()
        return frames
    finally:
        browser.close()


def key_times(server, keys):
    browser = devtools.Browser()
    try:
        tab = browser.tab()
        tab.open(server.url + "index.html")
        tab.wait_for("page.stats.frames > 0")
        tab.evaluate("page.files.addBytes('DEMO.plt', Uint8Array.from(atob(SAMPLE_PILOT),"
                     " (c) => c.charCodeAt(0)))")
        tab.type("demo")
        tab.key("Enter")
        tab.wait_for("page.screen.text().some((row) => row.includes('Main Menu'))")
        tab.evaluate(KEY_PROBE)
        for n in range(keys):
            tab.key("ArrowDown")
            tab.wait_for("keyTimes.length === %d && keyTimes[%d].length === 3" % (n + 1, n))
        times = tab.evaluate("keyTimes")
        return [t[1] - t[0] for t in times], [t[2] - t[0] for t in times]
    finally:
        browser.close()


def process_cpu(root):
    """CPU seconds used so far by root and every process under it."""
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(stat.parent.name), fields))
    total, todo = 0, [root]
    own = pathlib.Path("/proc/%d/stat" % root).read_text().rsplit(")", 1)[1].split()
    total += int(own[11]) + int(own[12])
    while todo:
        for pid, fields in children.get(todo.pop(), []):
            total += int(fields[11]) + int(fields[12])
            todo.append(pid)
    return total / CLOCK_TICKS


def idle(url, seconds, count_steps):
    """CPU-s per minute of the whole browser and of the page's main thread
    while the page sits idle, with the page's wake-ups and the credit line's
    steps per second (for the editor's page)."""
    browser = devtools.Browser()
    try:
        tab = browser.tab()
        tab.open(url)
        tab.send("Performance.enable")
        if count_steps:
            tab.wait_for("page.stats.frames > 0")
            tab.evaluate(STEP_PROBE)
        time.sleep(1)
        metric = lambda: {m["name"]: m["value"] for m in
                          tab.send("Performance.getMetrics")["metrics"]}["TaskDuration"]
        wakes = tab.evaluate("page.stats.wakes") if count_steps else 0
        steps = tab.evaluate("steps") if count_steps else 0
        cpu, task, begun = process_cpu(browser.process.pid), metric(), time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - begun
        per_minute = 60 / elapsed
        result = {"browser": (process_cpu(browser.process.pid) - cpu) * per_minute,
                  "thread": (metric() - task) * per_minute}
        if count_steps:
            result["wakes"] = (tab.evaluate("page.stats.wakes") - wakes) / elapsed
            result["steps"] = (tab.evaluate("steps") - steps) / elapsed
        return result
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--single", default="build-web-single")
    parser.add_argument("--loads", type=int, default=20)
    parser.add_argument("--keys", type=int, default=100)
    parser.add_argument("--idle", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    scratch = tempfile.TemporaryDirectory()
    pathlib.Path(scratch.name, "blank.html").write_text("<!doctype html><title>blank</title>\n")
    # What any page pays for changing a line of text at the credit line's
    # cadence, for comparison.
    pathlib.Path(scratch.name, "tick.html").write_text(
        "<!doctype html><title>tick</title><div id=line>0</div><script>let n = 0;\n"
        "setInterval(() => { line.textContent = n++; }, 1000 / 9.1);</script>\n")
    server, blank = devtools.Server(build), devtools.Server(scratch.name)
    try:
        print("| what | plain | gzipped |\n|---|---|---|")
        print("\n".join(sizes(build, args.single)))
        frames = first_frames(server.url + "index.html", args.loads)
        single = pathlib.Path(args.single, "vantorel.html").resolve()
        single_frames = first_frames(single.as_uri(), args.loads) if single.exists() else None
        script, paint = key_times(server, args.keys)
        page = [idle(server.url + "index.html", args.idle, True) for _ in range(args.runs)]
        empty = [idle(blank.url + "blank.html", args.idle, False) for _ in range(args.runs)]
        tick = [idle(blank.url + "tick.html", args.idle, False) for _ in range(args.runs)]
    finally:
        server.close()
        blank.close()
        scratch.cleanup()

    def med(runs, key):
        values = sorted(r[key] for r in runs)
        return "%.3f (%.3f-%.3f)" % (statistics.median(values), values[0], values[-1])

    print()
    print("| figure | value |\n|---|---|")
    print("| first frame after navigation, %d local loads | %s |"
          % (args.loads, spread(frames, digits=1)))
    if single_frames:
        print("| first frame of vantorel.html opened from the disk, %d loads | %s |"
              % (args.loads, spread(single_frames, digits=1)))
    print("| key to frame in script, %d keys (Down in the main menu) | %s |"
          % (args.keys, spread(script)))
    print("| key to the next paint | %s |" % spread(paint))
    for key, what in (("browser", "the whole browser"), ("thread", "the page's main thread")):
        print("| idle CPU of %s, CPU-s per minute: the page / a blank page / a page changing a"
              " line 9.1 times a second | %s / %s / %s |"
              % (what, med(page, key), med(empty, key), med(tick, key)))
    print("| wake-ups per second / credit line steps per second | %s / %s |"
          % (med(page, "wakes"), med(page, "steps")))
    print("\n%d runs of %g s idle each; medians with the range." % (args.runs, args.idle))


if __name__ == "__main__":
    main()
