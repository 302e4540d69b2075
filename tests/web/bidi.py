"""Headless Firefox for the page's tests and benchmarks, driven over
WebDriver BiDi: a browser with a fresh profile and tabs in user contexts of
their own (their own storage and downloads), with the calls of the
DevTools client (devtools.py) that the tests share: evaluate, keys, clicks
and taps, file input, downloads, screenshots, the viewport and its pixel
ratio, going offline. Runs with /usr/bin/python3 and Debian's
python3-websocket.

What BiDi has no command for is a preference of the profile: a finger for
a pointer (a coarse pointer, touch points and touch events) is a browser
of its own, started with touch=True.
"""
import base64
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

import websocket

from devtools import DEADLINE, PageTab, end_browser, take_event

FIREFOX = "/usr/bin/firefox-esr"

# The profile's preferences: nothing of the browser's own runs beside the
# page (updates, telemetry, the first run's pages), and a download is saved
# where the test says without asking.
PREFERENCES = {
    "app.update.disabledForTesting": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.start_downloads_in_tmp_dir": False,
    "browser.download.alwaysOpenPanel": False,
}
# A phone's pointer: coarse, no hover (the bits of Firefox's pointer
# capabilities: 1 coarse, 2 fine, 4 hover), and five touch points.
TOUCH_PREFERENCES = {
    "ui.primaryPointerCapabilities": 1,
    "ui.allPointerCapabilities": 1,
    "dom.maxtouchpoints.testing.value": 5,
}

# The events every tab is told of.
EVENTS = ["log.entryAdded", "network.beforeRequestSent", "browsingContext.downloadWillBegin",
          "browsingContext.downloadEnd"]

# Keys by the name the page's keydown sees, as WebDriver's code points.
NAMED_KEYS = {
    "Enter": "\ue007", "Escape": "\ue00c", "Backspace": "\ue003", "Tab": "\ue004",
    "ArrowUp": "\ue013", "ArrowDown": "\ue015", "ArrowLeft": "\ue012", "ArrowRight": "\ue014",
    "Home": "\ue011", "End": "\ue010", "PageUp": "\ue00e", "PageDown": "\ue00f",
    "Delete": "\ue017", "Insert": "\ue016",
}
NAMED_KEYS.update({"F%d" % n: chr(0xE031 + n - 1) for n in range(1, 13)})
MODIFIERS = {"Alt": "\ue00a", "Ctrl": "\ue009", "Meta": "\ue03d", "Shift": "\ue008"}


def remote_value(value):
    """A BiDi remote value as Python: numbers, texts, arrays, objects and
    maps; a node, a function or a promise as None."""
    kind, data = value["type"], value.get("value")
    if kind == "number":
        return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                "-Infinity": float("-inf")}.get(data, data) if isinstance(data, str) else data
    if kind in ("string", "boolean", "bigint"):
        return int(data) if kind == "bigint" else data
    if kind in ("array", "set"):
        return [remote_value(item) for item in data or []]
    if kind in ("object", "map"):
        return {key if isinstance(key, str) else remote_value(key): remote_value(item)
                for key, item in data or []}
    return None


class Browser:
    """Firefox with a fresh profile; events are kept as they come. With
    touch, its pointer is a finger."""

    def __init__(self, touch=False):
        self.profile = tempfile.mkdtemp(prefix="vantorel-firefox-")
        preferences = dict(PREFERENCES, **(TOUCH_PREFERENCES if touch else {}))
        pathlib.Path(self.profile, "user.js").write_text("".join(
            "user_pref(%s, %s);\n" % (json.dumps(k), json.dumps(v)) for k, v in preferences.items()))
        # A process group of its own, so that every process it starts ends
        # with it.
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.touch = touch
        self.other = None
        self.socket = None
        try:
            self.socket = websocket.create_connection(
                "ws://127.0.0.1:%d/session" % self._port(), timeout=DEADLINE,
                suppress_origin=True)
            self.next_id = 0
            self.events = []
            self.send("session.new", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": False, "unhandledPromptBehavior": {"default": "ignore"}}}})
            self.send("session.subscribe", {"events": EVENTS})
        except BaseException:
            self.close()
            raise

    def _port(self):
        """The port Firefox listens on for BiDi, from its profile."""
        server_file = pathlib.Path(self.profile, "WebDriverBiDiServer.json")
        deadline = time.monotonic() + DEADLINE
        while True:
            try:
                return json.loads(server_file.read_text())["ws_port"]
            except (OSError, ValueError, KeyError):
                pass
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("firefox did not start")
            time.sleep(0.05)

    def send(self, method, params=None, timeout=DEADLINE):
        """Sends a command and returns its result."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method,
                                     "params": params or {}}))
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline)
            if reply.get("id") == self.next_id:
                if reply.get("type") == "error":
                    raise RuntimeError("%s: %s: %s" % (method, reply["error"], reply["message"]))
                return reply.get("result", {})

    def _receive(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("no answer from firefox")
        self.socket.settimeout(left)
        message = json.loads(self.socket.recv())
        if message.get("type") == "event":
            self.events.append(message)
        return message

    def wait_event(self, method, timeout=DEADLINE, match=lambda params: True):
        """The first kept event of method that match accepts, taken out of
        the kept ones; waits for it up to timeout seconds."""
        return take_event(self, method, timeout, lambda event: match(event["params"]))

    def tab(self, width=1024, height=720, scale=1, touch=False):
        """A new tab whose window is width x height CSS pixels, scale device
        pixels to each; with touch, in a browser beside this one whose
        pointer is a finger, started at the first such tab."""
        if touch == self.touch:
            return Tab(self, width, height, scale)
        if not self.other:
            self.other = Browser(touch)
        return self.other.tab(width, height, scale, touch)

    def close(self):
        if self.other:
            self.other.close()
        if self.socket:
            try:
                self.send("browser.close", timeout=10)
            except Exception:
                pass
            try:
                self.socket.close()
            except Exception:
                pass
        end_browser(self.process, self.profile)


class Tab(PageTab):
    """A window in a user context of its own (its own storage and
    downloads). The window is sized to fit its viewport as a browser's
    window does, so that the page sees no zoom in their ratio."""

    def __init__(self, browser, width, height, scale):
        self.browser = browser
        self.context_id = browser.send("browser.createUserContext")["userContext"]
        self.session = browser.send("browsingContext.create", {
            "type": "window", "userContext": self.context_id})["context"]
        self.window = browser.send("browsingContext.getTree", {
            "root": self.session})["contexts"][0]["clientWindow"]
        self.bars = self.evaluate("[outerWidth - innerWidth, outerHeight - innerHeight]")
        self.set_viewport(width, height, scale)
        self.downloads = tempfile.mkdtemp(prefix="vantorel-downloads-")
        browser.send("browser.setDownloadBehavior", {
            "downloadBehavior": {"type": "allowed", "destinationFolder": self.downloads},
            "userContexts": [self.context_id]})

    def send(self, method, params=None, timeout=DEADLINE):
        return self.browser.send(method, params, timeout)

    def wait_event(self, method, timeout=DEADLINE, match=lambda params: True):
        return self.browser.wait_event(method, timeout, lambda params: params.get(
            "context") == self.session and match(params))

    def set_viewport(self, width, height, scale=1, mobile=False):
        """A viewport of width x height CSS pixels, scale device pixels to
        each (a phone's viewport rules, mobile, are the touch browser's)."""
        self.send("browser.setClientWindowState", {
            "clientWindow": self.window, "state": "normal", "width": width + self.bars[0],
            "height": height + self.bars[1]})
        self.send("browsingContext.setViewport", {
            "context": self.session, "viewport": {"width": width, "height": height},
            "devicePixelRatio": scale})

    def run_first(self, source):
        """Runs the script source in every document the tab opens from now
        on, before the document's own scripts."""
        self.send("script.addPreloadScript", {"functionDeclaration": "() => {%s}" % source,
                                              "contexts": [self.session]})

    def open(self, url):
        self.send("browsingContext.navigate", {"context": self.session, "url": url,
                                               "wait": "complete"})

    def evaluate(self, expression, awaited=False, gesture=False):
        result = self.send("script.evaluate", {
            "expression": expression, "target": {"context": self.session},
            "awaitPromise": awaited, "userActivation": gesture,
            "resultOwnership": "none"})
        if result["type"] == "exception":
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]["text"]))
        return remote_value(result["result"])

    def key(self, name, modifiers=()):
        """Presses and lets go of one key: a named one, or a character."""
        held = [MODIFIERS[m] for m in modifiers]
        value = NAMED_KEYS.get(name, name)
        actions = ([{"type": "keyDown", "value": m} for m in held] +
                   [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}] +
                   [{"type": "keyUp", "value": m} for m in reversed(held)])
        self.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def perform(self, sources):
        self.send("input.performActions", {"context": self.session, "actions": sources})

    def _point(self, x, y, kind):
        self.perform([{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                       "actions": [
                           {"type": "pointerMove", "x": round(x), "y": round(y),
                            "origin": "viewport"},
                           {"type": "pointerDown", "button": 0},
                           {"type": "pointerUp", "button": 0}]}])
        self.send("input.releaseActions", {"context": self.session})

    def click_at(self, x, y):
        """A click of the mouse's left button at x, y (CSS pixels of the
        viewport)."""
        self._point(x, y, "mouse")

    def tap_at(self, x, y):
        """A finger's tap at x, y (in a browser started with touch)."""
        self._point(x, y, "touch")

    def set_files(self, selector, paths):
        node = self.send("script.evaluate", {
            "expression": "document.querySelector(%s)" % json.dumps(selector),
            "target": {"context": self.session}, "awaitPromise": False})["result"]
        self.send("input.setFiles", {"context": self.session,
                                     "element": {"sharedId": node["sharedId"]},
                                     "files": [str(p) for p in paths]})

    def next_download(self, timeout=DEADLINE):
        """The bytes and suggested name of the next download to complete."""
        begun = self.wait_event("browsingContext.downloadWillBegin", timeout)
        ended = self.wait_event("browsingContext.downloadEnd", timeout,
                                lambda p: p["navigation"] == begun["navigation"])
        if ended["status"] != "complete":
            raise RuntimeError("download %s: %s" % (begun["suggestedFilename"], ended["status"]))
        path = pathlib.Path(ended["filepath"])
        data = path.read_bytes()
        # Gone, so that the next download of the same name keeps its name.
        path.unlink()
        return begun["suggestedFilename"], data

    def downloads_begun(self):
        return [e for e in self.browser.events if e["method"] ==
                "browsingContext.downloadWillBegin" and e["params"]["context"] == self.session]

    def requests(self):
        """The addresses the tab asked for so far."""
        return {e["params"]["request"]["url"] for e in self.browser.events
                if e["method"] == "network.beforeRequestSent"
                and e["params"].get("context") == self.session}

    def errors(self):
        """What the tab's scripts threw and logged as errors."""
        return [e["params"] for e in self.browser.events
                if e["method"] == "log.entryAdded" and e["params"]["level"] == "error"
                and e["params"]["source"].get("context") == self.session]

    def go_offline(self):
        self.send("emulation.setNetworkConditions", {
            "networkConditions": {"type": "offline"}, "contexts": [self.session]})

    def screenshot(self, path=None):
        """The viewport as PNG bytes, in device pixels; written to path too
        when one is given."""
        data = base64.b64decode(self.send("browsingContext.captureScreenshot", {
            "context": self.session, "origin": "viewport"})["data"])
        if path:
            pathlib.Path(path).write_bytes(data)
        return data

    def close(self):
        self.send("browsingContext.close", {"context": self.session, "promptUnload": False})
        self.send("browser.removeUserContext", {"userContext": self.context_id})
        shutil.rmtree(self.downloads, ignore_errors=True)
