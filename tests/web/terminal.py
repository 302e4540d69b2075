"""The terminal edition (the native build's vantorel) in a tmux pane of
80x25, for the page's tests to compare with: the same keys, the same
screens, the same bytes saved."""
import os
import shutil
import subprocess
import tempfile
import time

from devtools import DEADLINE

# Key names of the page's tests as tmux names them.
TMUX_KEYS = {"Enter": "Enter", "Escape": "Escape", "Ctrl+Home": "C-Home", "Ctrl+End": "C-End",
             "ArrowUp": "Up", "ArrowDown": "Down", "Backspace": "BSpace", "Tab": "Tab"}


class Terminal:
    """build/vantorel started in a scratch directory holding files (name ->
    bytes)."""

    def __init__(self, native_build, files):
        self.dir = tempfile.mkdtemp(prefix="vantorel-terminal-")
        for name, data in files.items():
            with open(os.path.join(self.dir, name), "wb") as out:
                out.write(data)
        self.socket = "vantorel-web-test-%d-%d" % (os.getpid(), id(self))
        program = os.path.abspath(os.path.join(native_build, "vantorel"))
        command = "cd '%s' && exec env LC_ALL=C.UTF-8 TERM=xterm-256color '%s'" % (self.dir,
                                                                                 program)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), capture_output=True,
                              text=True).stdout

    def keys(self, names):
        for name in names:
            self.tmux("send-keys", "-t", "0", *(["-l", name] if name not in TMUX_KEYS
                                                 else [TMUX_KEYS[name]]))

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "0").split("\n")[:25]

    def wait_for(self, text, timeout=DEADLINE, present=True):
        """Waits until text is on the screen (or, with present false, gone)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in row for row in self.screen()) == present:
                return True
            time.sleep(0.02)
        return False

    def file(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def close(self):
        self.tmux("kill-server")
        shutil.rmtree(self.dir, ignore_errors=True)
