#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind user hears: the shipped mervolt, driven by key presses on a
private X display, with the Orca screen reader listening on a private AT-SPI
bus. Orca speaks into its debug log only; the test asserts on that speech and
reads the accessible tree the way Orca does (python3-pyatspi).

    orca_test.py MERVOLT_BINARY [--record] [--get-all]

Exit 77 (skipped) when a tool it needs is missing. --record prints every
utterance as it comes and the tree. --get-all then makes a D-Bus GetAll call
on the program's root object and says whether the program survived it (Qt's
bridge crashes on that call; see the README's known issues).
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TOOLS = ["Xvfb", "icewm", "xprop", "dbus-daemon", "dbus-send", "orca", "xdotool", "pgrep"]


def missing_tools():
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    probe = subprocess.run([sys.executable, "-c", "import pyatspi"], capture_output=True)
    if probe.returncode != 0:
        missing.append("python3-pyatspi")
    return missing


class Failure(Exception):
    pass


class Session:
    """Xvfb, a session bus, the accessibility bus, Orca and mervolt; every
    process it starts carries a marker in its environment, so that the ones
    started on its behalf (the buses' helpers) are found and ended too."""

    def __init__(self, mervolt, record):
        self.mervolt = mervolt
        self.record = record
        self.dir = tempfile.mkdtemp(prefix="mervolt-orca-")
        self.marker = "MERVOLT_ORCA_TEST=" + self.dir
        self.processes = []
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "XDG_RUNTIME_DIR": self.dir,
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "XDG_DATA_HOME": os.path.join(self.dir, "data"),
            "XDG_CACHE_HOME": os.path.join(self.dir, "cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "0",
            "MERVOLT_ORCA_TEST": self.dir,
        }
        # A sanitizer build reports as the test command asks.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self.log = os.path.join(self.dir, "orca.log")
        self.read_at = 0

    # ---- processes

    def start(self, argv, **kwargs):
        out = open(os.path.join(self.dir, os.path.basename(argv[0]) + ".out"), "ab")
        process = subprocess.Popen(argv, env=self.env, stdout=kwargs.pop("stdout", out),
                                   stderr=subprocess.STDOUT if "stdout" not in kwargs else out,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def output(self, program):
        try:
            with open(os.path.join(self.dir, program + ".out"), errors="replace") as out:
                return out.read()[-3000:]
        except OSError:
            return ""

    def run(self, *argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)

    def up(self):
        # The display, with a window manager: it gives the window back the
        # focus when the report closes, as every desktop does. Now and then
        # IceWM cannot open a display that has only just started, mostly
        # while other checks start and end displays too: then a new one.
        for _ in range(3):
            if self.desktop():
                break
        else:
            raise Failure("no display with a window manager: " + self.output("icewm"))

        # The session bus; the accessibility bus registers on it.
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                          "--address=unix:path=" + os.path.join(self.dir, "bus")],
                         stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start([BUS_LAUNCHER, "--launch-immediately"])
        self.wait_for_name("org.a11y.Bus")

        # Orca, speaking into its log only.
        prefs = os.path.join(self.dir, "orca")
        os.makedirs(prefs)
        shutil.copy(os.path.join(HERE, "logspeech.py"), prefs)
        # Orca's own hook for user code: its log is written line by line, so
        # the test reads each utterance as it is made.
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as custom:
            custom.write("from orca import debug\n"
                         "if debug.debugFile:\n"
                         "    debug.debugFile.reconfigure(line_buffering=True)\n")
        general = {"speechServerFactory": "logspeech", "enableSpeech": True,
                   "enableBraille": False, "enableSound": False}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": general,
                       "profiles": {"default": {"profile": ["Default", "default"],
                                                "pronunciations": {}, "keybindings": {}}},
                       "pronunciations": {}, "keybindings": {}}, settings)
        # Orca refuses to start beside another Orca of the same user.
        for _ in range(240):
            if subprocess.run(["pgrep", "-x", "orca"], capture_output=True).returncode != 0:
                break
            time.sleep(0.25)
        else:
            raise Failure("another Orca of this user kept running for 60 s")
        self.orca = self.start(["orca", "--user-prefs", prefs, "--debug-file", self.log])
        # Orca greets once it listens to the bus (its log lines differ
        # between versions; what it says does not).
        self.wait_for_speech("Screen reader on", 30)
        time.sleep(1)

        # The program, on the display; its accessibility starts because
        # Orca switched the bus's status on.
        self.app = self.start([self.mervolt, "-platform", "xcb"])
        window = self.run("xdotool", "search", "--sync", "--onlyvisible", "--name", "Mervolt")
        ids = window.stdout.split()
        if not ids:
            raise Failure("the Mervolt window did not appear")
        self.window = ids[0]
        self.run("xdotool", "windowactivate", "--sync", self.window)

    def desktop(self):
        """Starts Xvfb and IceWM; True once IceWM manages the display, else
        both are ended again."""
        read_end, write_end = os.pipe()
        xvfb = self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                           "-nolisten", "tcp", "-noreset"], pass_fds=[write_end])
        os.close(write_end)
        with os.fdopen(read_end) as displayfd:
            display = displayfd.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        icewm = self.start(["icewm"])
        for _ in range(100):
            check = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
            if "window id" in check.stdout:
                return True
            if icewm.poll() is not None:
                break
            time.sleep(0.1)
        for process in (icewm, xvfb):
            process.terminate()
            process.wait()
            self.processes.remove(process)
        return False

    def wait_for_name(self, name):
        for _ in range(100):
            owner = self.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                             "string:" + name)
            if "true" in owner.stdout:
                return
            time.sleep(0.1)
        raise Failure(name + " did not appear on the session bus")

    def wait_for_speech(self, text, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if os.path.exists(self.log):
                with open(self.log, errors="replace") as log:
                    if any("SPEECH OUTPUT:" in line and text in line for line in log):
                        return
            if self.orca.poll() is not None:
                raise Failure("Orca ended (%s): %s" % (self.orca.returncode, self.output("orca")))
            time.sleep(0.2)
        raise Failure("Orca never said: " + text)

    def down(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        deadline = time.monotonic() + 5
        for process in self.processes:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        # Helpers the buses started (the accessibility bus's daemon and
        # registry) carry the marker.
        for _ in range(2):
            for pid in self.marked_processes():
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.2)
        left = self.marked_processes()
        (None if os.environ.get("KEEP") else shutil.rmtree(self.dir, ignore_errors=True))
        return left

    def marked_processes(self):
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as environ:
                    if self.marker.encode() in environ.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
        return found

    # ---- speech

    def speech(self):
        """The utterances and voice requests Orca logged since last asked."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, errors="replace") as log:
            log.seek(self.read_at)
            text = log.read()
            self.read_at = log.tell()
        lines = [line.strip() for line in text.splitlines()
                 if "SPEECH OUTPUT:" in line or "voice requested with language" in line]
        if self.record:
            for line in lines:
                print("   ", line)
        return lines

    def keys(self, *keys, until=(), timeout=10):
        """Presses keys ("type:TEXT" types the text) and returns what Orca
        logged until it said every text of `until`, or the time ran out.
        Without keys: what it said since it was last asked, and on."""
        if keys:
            self.speech()
        for key in keys:
            if key.startswith("type:"):
                self.run("xdotool", "type", "--delay", "60", key[5:])
            else:
                self.run("xdotool", "key", key)
            time.sleep(0.3)
        said = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.25)
            said += self.speech()
            text = "\n".join(said)
            if until and all(part.search(text) if isinstance(part, re.Pattern) else part in text
                             for part in until):
                break
        # What follows at once belongs to the same step.
        time.sleep(0.5)
        return said + self.speech()

    # ---- the program on the accessibility bus

    def accessibility_bus(self):
        reply = self.run("dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply=literal",
                         "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        return "--bus=" + reply.stdout.strip()

    def qt_on_bus(self):
        """The program's unique name on the accessibility bus and the Qt
        version its bridge reports, or (None, None)."""
        bus = self.accessibility_bus()
        names = self.run("dbus-send", bus, "--dest=org.freedesktop.DBus", "--print-reply=literal",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames").stdout.split()
        for name in (n for n in names if n.startswith(":")):
            def get(prop):
                reply = self.run("dbus-send", bus, "--dest=" + name, "--print-reply=literal",
                                 "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Properties.Get",
                                 "string:org.a11y.atspi.Application", "string:" + prop)
                return reply.stdout.split()[-1] if reply.returncode == 0 and reply.stdout.split() else ""
            if get("ToolkitName") == "Qt":
                return name, get("Version")
        return None, None

    def get_all(self, name):
        """A GetAll call on the program's root object; the reply or the error."""
        reply = self.run("dbus-send", self.accessibility_bus(), "--dest=" + name, "--print-reply",
                         "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Properties.GetAll",
                         "string:org.a11y.atspi.Accessible")
        return reply.returncode == 0, (reply.stdout + reply.stderr).strip()

    # ---- the tree

    def tree(self):
        probe = subprocess.run([sys.executable, os.path.abspath(__file__), "--tree"],
                               env=self.env, capture_output=True, text=True, timeout=30)
        if probe.returncode != 0:
            raise Failure("reading the accessible tree failed: " + probe.stderr[-2000:])
        return json.loads(probe.stdout)


def read_tree():
    """Prints, as JSON, what a client reads of the program's tree."""
    import pyatspi

    def describe(node):
        states = node.getState()
        entry = {
            "role": node.getRoleName(),
            "name": node.name,
            "states": sorted(pyatspi.stateToString(s) for s in states.getStates()),
        }
        try:
            text = node.queryText()
            entry["text"] = text.getText(0, -1)
            entry["textAttributes"] = text.getAttributeRun(0, False)[0]
        except NotImplementedError:
            pass
        try:
            entry["attributes"] = node.getAttributes()
        except Exception:
            pass
        return entry

    result = {}
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != "mervolt":
            continue
        result["windows"] = []
        for window in app:
            entry = describe(window)
            entry["objects"] = {}
            entry["labels"] = []

            def walk(node, depth=0):
                for child in node:
                    if child is None or depth > 8:
                        continue
                    described = describe(child)
                    if child.name:
                        entry["objects"].setdefault(child.name, described)
                    if described["role"] == "label":
                        entry["labels"].append(described)
                    walk(child, depth + 1)

            walk(window)
            result["windows"].append(entry)
    print(json.dumps(result))


def probe_get_all(session):
    """Makes a GetAll call on the program's root object and says what came of
    it. The program ends with it on the Qt versions tried (6.4.2, 6.8.2)."""
    name, version = session.qt_on_bus()
    if not name:
        print("GetAll: the program is not on the accessibility bus")
        return
    answered, reply = session.get_all(name)
    time.sleep(0.5)
    if session.app.poll() is not None:
        print("GetAll: Qt %s ended the program (%s)" % (version, session.app.returncode))
        session.app = None
    else:
        print("GetAll: Qt %s %s and the program goes on: %s"
              % (version, "answered" if answered else "gave no answer", reply[:300]))


def main():
    if sys.argv[1:] == ["--tree"]:
        read_tree()
        return 0
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIP
    from orca_scenario import run_scenario
    session = Session(os.path.abspath(sys.argv[1]), "--record" in sys.argv)
    started = time.monotonic()
    try:
        session.up()
        failures = run_scenario(session, record=session.record)
        if "--get-all" in sys.argv:
            probe_get_all(session)
        if session.app and session.app.poll() is not None:
            failures.append("mervolt ended during the test (%s): %s"
                            % (session.app.returncode, session.output("mervolt")))
    except Failure as failure:
        failures = [str(failure)]
    finally:
        left = session.down()
    if left:
        failures.append("processes left running: %s" % left)
    print("took %.1f s" % (time.monotonic() - started))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
