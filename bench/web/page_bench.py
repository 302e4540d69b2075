#!/usr/bin/python3
"""Measures the browser edition in headless Chromium and prints the figures
as Markdown tables:

- the sizes of the files of the folder to host (dist-web/), plain and
  gzipped, with vantorel.js (inside index.html) and the page's own sources
  from the build apart;
- everything a first visit transfers, gzipped as a host would send it:
  what the page asks for, and what its service worker asks for after it,
  from a server that gives the files' times (as static hosts do) and from
  one that tells the browser to keep nothing;
- the first frame after navigation (the first screen the program shows,
  in milliseconds since the navigation began), over fresh loads;
- key to frame: from a keydown to the moment the page's handler returns
  with the new screen in the page (in script), and to the next paint;
- the idle CPU of the page's renderer process at the pilot name window,
  the credit line running, side by side in one browser with the renderers
  of a page that changes one line of text as often and of a blank page,
  and the page's wake-ups beside the credit line's steps.

    bench/web/page_bench.py DIST_DIR [--build DIR] [--loads N] [--keys N]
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
PAGE = ["index.html", "page.css", "loading.js", "files.js", "screen.js", "touch.js", "status.js",
        "page.js"]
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


def gzipped(data):
    return len(gzip.compress(data, 9))


def sizes(dist, build):
    def both(paths):
        data = [pathlib.Path(p).read_bytes() for p in paths]
        return sum(len(d) for d in data), sum(gzipped(d) for d in data)

    rows = [(name, both([dist / name])) for name in sorted(p.name for p in dist.iterdir())]
    if (build / "vantorel.js").exists():
        rows.append(("vantorel.js (inside index.html)", both([build / "vantorel.js"])))
    own = [PAGE_SOURCES / n for n in PAGE] + [build / "sample.js"]
    if all(pathlib.Path(p).exists() for p in own):
        rows.append(("the page's own sources (%s, sample.js)" % ", ".join(PAGE), both(own)))
    return ["| %s | %s | %s |" % (name, kb(p), kb(g)) for name, (p, g) in rows]


def first_visit(dist, cached):
    """Bytes a first visit transfers, gzipped, from a server that gives the
    files' times (cached) or tells the browser to keep nothing: what the
    page asked for until its first screen, and what was asked for in all
    once its service worker holds the files; with the answers that sent no
    bytes (the file unchanged)."""
    server = devtools.Server(dist, cached=cached)
    browser = devtools.Browser()
    try:
        tab = browser.tab()
        tab.open(server.url)
        tab.wait_for("page.stats.frames > 0")
        first = list(server.requests)
        tab.evaluate("navigator.serviceWorker.ready.then(() => true)", awaited=True)
        time.sleep(0.5)
        every = list(server.requests)
    finally:
        browser.close()
        server.close()

    def sent(requests):
        total = 0
        for path, status in requests:
            name = path.split("?")[0].lstrip("/") or "index.html"
            if status == 200:
                total += gzipped((dist / name).read_bytes())
        return total, sum(1 for _, status in requests if status == 304), len(requests)

    return sent(first), sent(every)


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
        tab.evaluate("page.files.addSample('DEMO.plt', Uint8Array.from(atob(SAMPLE_PILOT),"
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


def process_cpu(pid):
    """CPU seconds used so far by process pid."""
    fields = pathlib.Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def renderers(browser):
    """The pids of the browser's renderer processes (under its zygote)."""
    parents, kinds = {}, {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            pid = int(stat.parent.name)
            parents[pid] = int(stat.read_text().rsplit(")", 1)[1].split()[1])
            kinds[pid] = b"--type=renderer" in (stat.parent / "cmdline").read_bytes()
        except OSError:
            continue

    def under_browser(pid):
        while pid > 1:
            pid = parents.get(pid, 0)
            if pid == browser.process.pid:
                return True
        return False

    return {pid for pid, renderer in kinds.items() if renderer and under_browser(pid)}


def idle(urls, seconds):
    """The pages of urls side by side, each in a browser of its own, at the
    same time: the CPU-s per minute of each browser's renderers (its page's,
    and the spare ones it keeps, which idle) while the pages sit idle
    together; and for the editor's page (the first) its wake-ups and the
    credit line's steps per second."""
    browsers = []
    try:
        tabs = []
        for url in urls:
            browsers.append(devtools.Browser())
            tabs.append(browsers[-1].tab())
            tabs[-1].open(url)
        editor = tabs[0]
        editor.wait_for("page.stats.frames > 0")
        editor.evaluate(STEP_PROBE)
        time.sleep(1)
        pids = [renderers(browser) for browser in browsers]

        def used():
            return [sum(process_cpu(pid) for pid in group) for group in pids]

        wakes, steps = editor.evaluate("[page.stats.wakes, steps]")
        cpu, begun = used(), time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - begun
        spent = [(now - then) * 60 / elapsed for now, then in zip(used(), cpu)]
        wakes_now, steps_now = editor.evaluate("[page.stats.wakes, steps]")
        return spent, (wakes_now - wakes) / elapsed, (steps_now - steps) / elapsed
    finally:
        for browser in browsers:
            browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("dist")
    parser.add_argument("--build", default="build-web")
    parser.add_argument("--loads", type=int, default=20)
    parser.add_argument("--keys", type=int, default=100)
    parser.add_argument("--idle", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    dist, build = pathlib.Path(args.dist).resolve(), pathlib.Path(args.build).resolve()
    scratch = tempfile.TemporaryDirectory()
    pathlib.Path(scratch.name, "blank.html").write_text("<!doctype html><title>blank</title>\n")
    # What any page pays for changing a line of text at the credit line's
    # cadence, for comparison.
    pathlib.Path(scratch.name, "tick.html").write_text(
        "<!doctype html><title>tick</title><div id=line>0</div><script>let n = 0;\n"
        "setInterval(() => { line.textContent = n++; }, 1000 / 9.1);</script>\n")
    print("| file | plain | gzipped |\n|---|---|---|")
    print("\n".join(sizes(dist, build)))
    visits = {cached: first_visit(dist, cached) for cached in (True, False)}
    server, blank = devtools.Server(dist), devtools.Server(scratch.name)
    try:
        frames = first_frames(server.url + "index.html", args.loads)
        single_frames = first_frames((dist / "vantorel.html").as_uri(), args.loads)
        script, paint = key_times(server, args.keys)
        runs = [idle([server.url + "index.html", blank.url + "tick.html", blank.url + "blank.html"],
                     args.idle) for _ in range(args.runs)]
    finally:
        server.close()
        blank.close()
        scratch.cleanup()

    def med(values, digits=3):
        values = sorted(values)
        f = "%%.%df" % digits
        return (f + " (" + f + "-" + f + ")") % (statistics.median(values), values[0], values[-1])

    print()
    print("| figure | value |\n|---|---|")
    for cached, what in ((True, "a host that gives the files' times"),
                         (False, "a host that says to keep nothing")):
        (first, _, asked), (every, unchanged, all_asked) = visits[cached]
        print("| first visit from %s: to the first screen / with the service worker's files"
              " (gzipped) | %s in %d requests / %s in %d requests, %d of them answered"
              " \"unchanged\" |" % (what, kb(first), asked, kb(every), all_asked, unchanged))
    print("| first frame after navigation, %d local loads | %s |"
          % (args.loads, spread(frames, digits=1)))
    print("| first frame of vantorel.html opened from the disk, %d loads | %s |"
          % (args.loads, spread(single_frames, digits=1)))
    print("| key to frame in script, %d keys (Down in the main menu) | %s |"
          % (args.keys, spread(script)))
    print("| key to the next paint | %s |" % spread(paint))
    print("| idle CPU of the renderers side by side, CPU-s per minute: the page / a page changing"
          " a line 9.1 times a second / a blank page | %s / %s / %s |"
          % tuple(med([run[0][i] for run in runs]) for i in range(3)))
    print("| the page's renderer over the line-changing page's, per run | %s |"
          % ", ".join("%.2f" % (run[0][0] / run[0][1]) if run[0][1] else "-" for run in runs))
    print("| wake-ups per second / credit line steps per second | %s / %s |"
          % (med([run[1] for run in runs]), med([run[2] for run in runs])))
    print("\n%d runs of %g s idle each; medians with the range." % (args.runs, args.idle))


if __name__ == "__main__":
    main()
