"""Headless Chromium for the page's tests and benchmarks, driven over the
DevTools protocol: a local HTTP server on 127.0.0.1 serving a build
directory, a browser with a fresh profile beside it, and tabs in browser
contexts of their own, with the few calls the tests need (evaluate, keys,
clicks and taps, file input, downloads, screenshots, the viewport and its
pixel ratio, going offline). Firefox has the same calls over WebDriver
BiDi (bidi.py); what a tab of either does with them alone is PageTab's.
Runs with /usr/bin/python3 and Debian's python3-websocket.
"""
import base64
import functools
import http.server
import json
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import websocket

CHROMIUM = "/usr/bin/chromium"
# How long a wait waits for what it waits for (the browser to start or
# answer, a page to show something, an event), in seconds: only a wait
# that fails takes it all, so it is long enough for a slow or loaded
# machine.
DEADLINE = 60
FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--remote-debugging-port=0"]


class Server:
    """Serves root on 127.0.0.1 at a free port; every request is kept, as
    (path, status). With cached true the files are served as a static host
    serves them, with their time and no word on how long to keep them, so
    that the browser keeps them and asks again only whether they changed;
    otherwise the browser is told to keep nothing."""

    def __init__(self, root, cached=False):
        self.requests = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {".wasm": "application/wasm", ".js": "text/javascript",
                              ".html": "text/html", ".css": "text/css", ".ttf": "font/ttf",
                              ".webmanifest": "application/manifest+json",
                              ".txt": "text/plain", "": "application/octet-stream"}

            def log_request(self, code="-", size="-"):
                server.requests.append((self.path, int(code) if isinstance(code, int) else 0))

            def log_message(self, *args):
                pass

            def end_headers(self):
                if not cached:
                    self.send_header("Cache-Control", "no-store")
                super().end_headers()

        handler = functools.partial(Handler, directory=str(root))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def take_event(browser, method, timeout, match):
    """The first event of method among the browser's kept ones (its events,
    added to by its _receive) that match accepts, taken out of them; waits
    for it up to timeout seconds. Its params."""
    deadline = time.monotonic() + timeout
    while True:
        for event in browser.events:
            if event["method"] == method and match(event):
                browser.events.remove(event)
                return event["params"]
        try:
            browser._receive(deadline)
        except (TimeoutError, websocket.WebSocketTimeoutException):
            raise TimeoutError("no %s event" % method) from None


class Browser:
    """Chromium with a fresh profile; events are kept by session."""

    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="vantorel-chromium-")
        flags = FLAGS + list(extra_flags) + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        # A process group of its own, so that every process it starts ends
        # with it.
        self.process = subprocess.Popen([CHROMIUM] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        port_file = pathlib.Path(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + DEADLINE
        while not (port_file.exists() and len(port_file.read_text().split("\n")) >= 2):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port, path = port_file.read_text().split("\n")[:2]
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path),
                                                  timeout=DEADLINE, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=DEADLINE, answered=True):
        """Sends a command and returns its result; with answered false, at
        once (its answer is then passed over when it comes)."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        if not answered:
            return None
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def _receive(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("no answer from chromium")
        self.socket.settimeout(left)
        message = json.loads(self.socket.recv())
        if "method" in message:
            self.events.append(message)
        return message

    def wait_event(self, method, session=None, timeout=DEADLINE, match=lambda params: True):
        """The first kept event of method (for session) that match accepts,
        taken out of the kept ones; waits for it up to timeout seconds."""
        return take_event(self, method, timeout, lambda event: (
            session is None or event.get("sessionId") == session) and match(event["params"]))

    def tab(self, width=1024, height=720, scale=1, touch=False):
        """A new tab whose window is width x height CSS pixels, scale device
        pixels to each; with touch, a phone's (a finger for a pointer, its
        viewport rules)."""
        return Tab(self, width, height, scale, touch)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        end_browser(self.process, self.profile)


def end_browser(process, profile):
    """Gives a browser that was asked to end a while to do so, then ends
    whatever of it is left, its content processes among them (the browser
    leads a process group of its own), and removes its profile."""
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()
    shutil.rmtree(profile, ignore_errors=True)


# Keys by the name the page's keydown sees: the code and the Windows key
# code Chromium wants with them, and the text a key types.
NAMED_KEYS = {
    "Enter": ("Enter", 13, "\r"), "Escape": ("Escape", 27, ""), "Backspace": ("Backspace", 8, ""),
    "Tab": ("Tab", 9, ""), "ArrowUp": ("ArrowUp", 38, ""), "ArrowDown": ("ArrowDown", 40, ""),
    "ArrowLeft": ("ArrowLeft", 37, ""), "ArrowRight": ("ArrowRight", 39, ""),
    "Home": ("Home", 36, ""), "End": ("End", 35, ""), "PageUp": ("PageUp", 33, ""),
    "PageDown": ("PageDown", 34, ""), "Delete": ("Delete", 46, ""), "Insert": ("Insert", 45, ""),
}
NAMED_KEYS.update({"F%d" % n: ("F%d" % n, 111 + n, "") for n in range(1, 13)})
# DevTools' modifier bits.
MODIFIERS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}


class PageTab:
    """What a tab of either browser does with its own calls alone (evaluate,
    key, click_at, tap_at)."""

    def wait_for(self, condition, timeout=DEADLINE):
        """Waits until the script condition is true; its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(condition)
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.02)

    def type(self, text):
        for c in text:
            self.key(c)

    def centre(self, selector):
        """The middle of the element's box, in CSS pixels of the viewport."""
        return self.evaluate("""(() => {
          const box = document.querySelector(%r).getBoundingClientRect();
          return [box.left + box.width / 2, box.top + box.height / 2]; })()""" % selector)

    def click(self, selector):
        """A click of the mouse's left button in the middle of the element."""
        self.click_at(*self.centre(selector))

    def tap(self, selector):
        """A finger's tap in the middle of the element (in a touch tab)."""
        self.tap_at(*self.centre(selector))


class Tab(PageTab):
    """A tab in a browser context of its own (its own storage and
    downloads)."""

    def __init__(self, browser, width, height, scale, touch):
        self.browser = browser
        self.context = browser.send("Target.createBrowserContext")["browserContextId"]
        target = browser.send("Target.createTarget", {
            "url": "about:blank", "browserContextId": self.context,
            "width": width, "height": height})["targetId"]
        self.target = target
        self.session = browser.send("Target.attachToTarget",
                                    {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Log"):
            self.send(domain + ".enable")
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                             "maxTouchPoints": 5})
        self.set_viewport(width, height, scale, touch)
        self.downloads = tempfile.mkdtemp(prefix="vantorel-downloads-")
        browser.send("Browser.setDownloadBehavior", {
            "behavior": "allowAndName", "downloadPath": self.downloads, "eventsEnabled": True,
            "browserContextId": self.context})

    def send(self, method, params=None, timeout=DEADLINE, answered=True):
        return self.browser.send(method, params, self.session, timeout, answered)

    def wait_event(self, method, timeout=DEADLINE, match=lambda params: True):
        return self.browser.wait_event(method, self.session, timeout, match)

    def set_viewport(self, width, height, scale=1, mobile=False):
        """A viewport of width x height CSS pixels, scale device pixels to
        each; mobile, with a phone's viewport rules."""
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})

    def run_first(self, source):
        """Runs the script source in every document the tab opens from now
        on, before the document's own scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, url):
        self.send("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired")

    def evaluate(self, expression, awaited=False, gesture=False):
        """The value of the script expression (of its promise, awaited);
        gesture, as if the visitor had just pressed something."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": awaited,
            "userGesture": gesture})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def key(self, name, modifiers=()):
        """Presses and lets go of one key: a named one, or a character."""
        bits = sum(MODIFIERS[m] for m in modifiers)
        if name in NAMED_KEYS:
            code, vk, text = NAMED_KEYS[name]
        else:
            code = "Key" + name.upper() if name.isalpha() and name.isascii() else ""
            vk, text = ord(name.upper()) if name.isascii() else 0, name
        down = {"type": "keyDown" if text and not bits & 7 else "rawKeyDown", "key": name,
                "code": code, "windowsVirtualKeyCode": vk, "modifiers": bits}
        if text and not bits & 7:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": name, "code": code,
                                             "windowsVirtualKeyCode": vk, "modifiers": bits})

    def click_at(self, x, y):
        """A click of the mouse's left button at x, y (CSS pixels of the
        viewport)."""
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left", "clickCount": 1})

    def tap_at(self, x, y):
        """A finger's tap at x, y (in a touch tab)."""
        self.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                               "touchPoints": [{"x": x, "y": y}]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def set_files(self, selector, paths):
        self.send("DOM.enable")
        document = self.send("DOM.getDocument")["root"]["nodeId"]
        node = self.send("DOM.querySelector", {"nodeId": document, "selector": selector})
        self.send("DOM.setFileInputFiles", {"files": [str(p) for p in paths],
                                            "nodeId": node["nodeId"]})

    def next_download(self, timeout=DEADLINE):
        """The bytes and suggested name of the next download to complete."""
        begun = self.browser.wait_event("Browser.downloadWillBegin", timeout=timeout)
        self.browser.wait_event("Browser.downloadProgress", timeout=timeout,
                                match=lambda p: p["guid"] == begun["guid"] and
                                p["state"] == "completed")
        path = pathlib.Path(self.downloads, begun["guid"])
        return begun["suggestedFilename"], path.read_bytes()

    def downloads_begun(self):
        """The downloads begun and not yet taken by next_download."""
        return [e for e in self.browser.events if e["method"] == "Browser.downloadWillBegin"]

    def requests(self):
        """The addresses the tab asked for so far."""
        return {e["params"]["request"]["url"] for e in self.browser.events
                if e["method"] == "Network.requestWillBeSent"
                and e.get("sessionId") == self.session}

    def errors(self):
        """What the tab's scripts threw and what it logged as errors (a
        refusal of the page's content policy among them)."""
        return [e["params"] for e in self.browser.events if e.get("sessionId") == self.session
                and (e["method"] == "Runtime.exceptionThrown"
                     or (e["method"] == "Log.entryAdded"
                         and e["params"]["entry"]["level"] == "error"))]

    def go_offline(self):
        self.send("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def screenshot(self, path=None):
        """The viewport as PNG bytes, in device pixels; written to path too
        when one is given."""
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        if path:
            pathlib.Path(path).write_bytes(data)
        return data

    def close(self):
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})
        shutil.rmtree(self.downloads, ignore_errors=True)
