"""End-to-end sessions of the real desktop program, driven as a user drives it.

A `Desktop` starts its own X server (Xvfb), session bus and accessibility bus, then the program
with a home folder of its own, so that no two tests share settings, recent lists or windows.
Keys and the mouse go through xdotool; what the user sees is read back through the
accessibility bus (window titles, menu item states, dialog texts) and from screenshots.

    with Desktop() as d:
        d.wait_window("QUOB")
        d.menu("File", "New")
        d.type("display 1+2\\n")
        assert "3" in d.text_of_window("Output")
        d.screenshot("new_program.png")

Debian packages: xvfb, openbox, xdotool, xclip, dbus-x11, at-spi2-core, python3-pyatspi, python3-pil.
"""
import atexit
import os
import shutil
import signal
import subprocess
import tempfile
import time

import pyatspi

WINDOW_ROLES = ("frame", "internal frame", "dialog", "window", "alert", "file chooser")
MENU_ROLES = ("menu", "menu item", "check menu item", "radio menu item")


def program_path(name="quob"):
    """The program under test: $QUOB_BIN/<name>, or the build folder beside this checkout."""
    folder = os.environ.get("QUOB_BIN")
    if not folder:
        folder = os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin")
    return os.path.abspath(os.path.join(folder, name))


def screenshot_folder():
    folder = os.environ.get("QUOB_SCREENSHOT_DIR") or os.path.join(tempfile.gettempdir(), "quob-e2e")
    os.makedirs(folder, exist_ok=True)
    return folder


def _name(acc):
    try:
        return (acc.name or "").split("\t")[0].strip()
    except Exception:
        return ""


def _description(acc):
    try:
        return acc.description or ""
    except Exception:
        return ""


def _role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def _children(acc, limit=2000):
    try:
        count = min(acc.childCount, limit)
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield child


def _walk(acc, depth=0, max_depth=25):
    if acc is None or depth > max_depth:
        return
    yield acc
    for child in _children(acc):
        yield from _walk(child, depth + 1, max_depth)


def _state(acc, state):
    try:
        return acc.getState().contains(state)
    except Exception:
        return False


def enabled(acc):
    return _state(acc, pyatspi.STATE_ENABLED) or _state(acc, pyatspi.STATE_SENSITIVE)


def showing(acc):
    return _state(acc, pyatspi.STATE_SHOWING)


def checked(acc):
    return _state(acc, pyatspi.STATE_CHECKED)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def text_of(acc):
    """The text an accessible shows: its text interface's whole content, else its name."""
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return acc.name or ""


def wait_for(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Calls predicate until it returns something true and returns that, or raises on timeout."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


_bus_env = None


def _accessibility_bus():
    """The session bus and accessibility bus of this test process, started once: pyatspi keeps
    to the first bus it meets, so every session of the process shares them (each with its own
    X server), and the program is told apart by its process id."""
    global _bus_env
    if _bus_env is None:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "AT_SPI_BUS_ADDRESS")}
        # A runtime folder of this process's own: the accessibility bus puts its socket there,
        # and test processes running side by side must not share one.
        env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="quob-e2e-run-")
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                             text=True, check=True).stdout
        found = {}
        for line in out.splitlines():
            if "=" in line and line.startswith("DBUS_SESSION_BUS_"):
                key, value = line.split("=", 1)
                found[key] = value.rstrip(";").strip("'")
        env.update(found)
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bus_pid = int(found.get("DBUS_SESSION_BUS_PID", "0") or 0)

        def stop():
            if launcher.poll() is None:
                launcher.terminate()
            if bus_pid:
                try:
                    os.kill(bus_pid, signal.SIGTERM)
                except OSError:
                    pass
        atexit.register(stop)
        _bus_env = {"DBUS_SESSION_BUS_ADDRESS": found["DBUS_SESSION_BUS_ADDRESS"],
                    "XDG_RUNTIME_DIR": env["XDG_RUNTIME_DIR"]}
        # The accessibility library ends the process if its bus does not answer, so nothing
        # reaches it before the bus gives its address (slow when many sessions start at once).
        wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply=literal", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True, timeout=30).stdout.strip(),
            timeout=60, interval=0.2, what="the accessibility bus")
    return _bus_env


class Desktop:
    """One session of the desktop program on an X server of its own."""

    def __init__(self, args=(), program="quob", width=1400, height=900, home=None, env=None,
                 cwd=None, start=True):
        self.program = program
        self.args = list(args)
        self.width, self.height = width, height
        self._own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="quob-e2e-")
        self.extra_env = dict(env or {})
        self.cwd = cwd or self.home
        self.process = None
        self._xvfb = None
        self._start = start
        self.env = None

    # --- session ---------------------------------------------------------------------------
    def __enter__(self):
        try:
            self._start_display()
            if self._start:
                self.start()
        except BaseException:
            self.close()  # __exit__ is not called when __enter__ fails: nothing may be left running
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_display(self):
        read, write = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        env = dict(os.environ)
        for key in ("SESSION_MANAGER", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "AT_SPI_BUS_ADDRESS"):
            env.pop(key, None)
        env.update({
            "DISPLAY": ":" + number.decode().strip(),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_RUNTIME_DIR": self.home,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
            "QT_QPA_PLATFORM": "xcb",
        })
        env.update(_accessibility_bus())
        # A window manager, as every user has: it maximises, focuses and decorates the frame.
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL) if shutil.which("openbox") else None
        if self._wm:
            wait_for(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                text=True).stdout, timeout=10, what="the window manager")
        self.env = env
        # pyatspi reads the bus addresses from this process's environment.
        os.environ["DISPLAY"] = env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        time.sleep(0.3)

    def start(self, args=None, program=None):
        """Starts the program (again, after it ended) and waits for its frame window."""
        if args is not None:
            self.args = list(args)
        if program is not None:
            self.program = program
        env = dict(self.env)
        env.update(self.extra_env)
        self.log_path = os.path.join(self.home, f"{self.program}.log")
        self._log = open(self.log_path, "ab")
        self.process = subprocess.Popen([program_path(self.program)] + self.args, env=env,
                                        cwd=self.cwd, stdout=self._log, stderr=subprocess.STDOUT)
        wait_for(self.app, timeout=20, what=f"{self.program} on the accessibility bus")
        wait_for(lambda: self.frame(), timeout=20, what="the frame window")
        self.idle()
        return self

    def stop(self):
        """Ends the program (SIGTERM, then SIGKILL) and keeps the display, the buses and the home
        folder for the next start(): the accessibility registry of a process binds to its first
        bus, so one process drives one Desktop and starts its programs again in it."""
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if getattr(self, "_log", None):
            self._log.close()

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for proc in (getattr(self, "_wm", None), self._xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        if self._own_home and os.environ.get("QUOB_E2E_KEEP") is None:
            shutil.rmtree(self.home, ignore_errors=True)

    def settings_path(self):
        """The program's settings file in the session's home folder."""
        return os.path.join(self.home, ".config", "Velmor", "QUOB.conf")

    def write_settings(self, **values):
        """Writes KEY=VALUE lines into the settings file (before start, or for the next start)."""
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        with open(self.settings_path(), "a") as f:
            for key, value in values.items():
                f.write(f"{key.upper()}={value}\n")

    def update_settings(self, **values):
        """Sets KEY=VALUE in the settings file, replacing a line of the same key."""
        try:
            with open(self.settings_path()) as f:
                lines = f.read().splitlines()
        except OSError:
            lines = []
        keys = {key.upper(): str(value) for key, value in values.items()}
        out = [line for line in lines if line.split("=", 1)[0] not in keys]
        out += [f"{key}={value}" for key, value in keys.items()]
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        with open(self.settings_path(), "w") as f:
            f.write("\n".join(out) + "\n")

    def read_settings(self):
        """{KEY: value} of the settings file, empty when there is none."""
        try:
            with open(self.settings_path()) as f:
                return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        except OSError:
            return {}

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end and returns its exit status."""
        return self.process.wait(timeout)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    # --- what the user sees -----------------------------------------------------------------
    def app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        pid = self.process.pid if self.process else None
        for child in _children(desktop):
            try:
                if child.get_process_id() == pid:
                    return child
            except Exception:
                if _name(child) == self.program:
                    return child
        return None

    def frame(self):
        app = self.app()
        if app is None:
            return None
        for child in _children(app):
            if _role(child) in ("frame", "window") and showing(child):
                return child
        return None

    def title(self):
        f = self.frame()
        return _name(f) if f else None

    def windows(self, roles=WINDOW_ROLES):
        """[(role, title)] of every window, MDI child window and dialog the program shows."""
        app = self.app()
        return [(_role(a), _name(a)) for a in _walk(app) if _role(a) in roles and showing(a)] if app else []

    def find(self, role=None, name=None, contains=None, root=None, only_showing=True):
        """Every accessible under root (default: the program) whose role and name match."""
        root = root or self.app()
        found = []
        for acc in _walk(root):
            if role is not None and _role(acc) != role:
                continue
            n = _name(acc)
            if name is not None and n != name:
                continue
            if contains is not None and contains not in n:
                continue
            if only_showing and not showing(acc):
                continue
            found.append(acc)
        return found

    def find_one(self, role=None, name=None, contains=None, root=None, timeout=10.0):
        return wait_for(lambda: next(iter(self.find(role, name, contains, root)), None), timeout,
                        what=f"{role or 'object'} {name or contains!r}")

    def wait_window(self, name=None, contains=None, role=None, timeout=10.0):
        """Waits for a window (frame, MDI child, dialog, alert) whose title matches."""
        def look():
            for acc in _walk(self.app()):
                if _role(acc) in ((role,) if role else WINDOW_ROLES):
                    n = _name(acc)
                    if (name is None or n == name) and (contains is None or contains in n) and showing(acc):
                        return acc
            return None
        return wait_for(look, timeout, what=f"window {name or contains!r}")

    def wait_no_window(self, name=None, contains=None, timeout=10.0):
        def gone():
            return not any((name is None or n == name) and (contains is None or contains in n)
                           for _, n in self.windows())
        return wait_for(gone, timeout, what=f"window {name or contains!r} to close")

    def dialog(self, timeout=10.0):
        """The dialog or alert the program shows on top."""
        return wait_for(lambda: next((a for a in _walk(self.app())
                                      if _role(a) in ("dialog", "alert", "file chooser") and showing(a)),
                                     None), timeout, what="a dialog")

    def texts(self, root):
        """Every label and text a window holds, in order (dialog texts, message box texts)."""
        out = []
        for acc in _walk(root):
            if _role(acc) in ("label", "text", "static", "paragraph", "push button", "check box",
                              "radio button", "page tab", "heading"):
                t = text_of(acc) if _role(acc) in ("text", "paragraph") else _name(acc)
                if t:
                    out.append(t)
        return out

    def status_text(self):
        """The text the frame's status bar shows."""
        band = next((a for a in _walk(self.app()) if _description(a) == "Status" and showing(a)), None)
        return _name(band) if band is not None else None

    def tool_buttons(self):
        """[(tip, enabled)] of the frame's tool bar buttons, in order."""
        bar = next(iter(self.find(role="tool bar")), None)
        if bar is None:
            return []
        return [(_name(a), enabled(a)) for a in _walk(bar) if _role(a) == "push button" and _name(a)]

    def choose_file(self, path, file_type=None, root=None, timeout=10.0):
        """Answers the file chooser on top as a user does: picks the "Files of type" entry named
        file_type (when given) from its list, types path into the name field and presses Return."""
        root = root or self.dialog(timeout)
        if file_type is not None:
            box = wait_for(lambda: next((a for a in _walk(root) if _role(a) == "combo box" and any(
                _role(c) == "list item" and _name(c) == file_type for c in _walk(a, max_depth=3))), None),
                timeout, what=f"a type box listing {file_type!r}")
            if _name(box) != file_type:
                self.click_on(box)
                item = wait_for(lambda: next((a for a in _walk(box, max_depth=3) if _role(a) == "list item"
                                              and _name(a) == file_type and showing(a)), None), timeout,
                                what=f"type {file_type!r} in the open list")
                self.click_on(item)
                wait_for(lambda: _name(box) == file_type, timeout, what=f"type {file_type!r} chosen")
        field = wait_for(lambda: next((a for a in _walk(root) if _role(a) == "text" and showing(a)
                                       and enabled(a)), None), timeout, what="the file name field")
        self.click_on(field)
        self.key("ctrl+a")
        self.type(path)
        self.key("Return")
        self.idle(0.3)

    def buttons(self, root):
        return [(_name(a), enabled(a)) for a in _walk(root) if _role(a) == "push button"]

    # --- input ------------------------------------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def key(self, *keys):
        """xdotool key names: "ctrl+n", "Return", "alt+f", "F1"."""
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            self.idle(0.05)

    def type(self, text, delay_ms=8):
        """Types text into the focused window; "\\n" presses Return."""
        parts = text.split("\n")
        for i, part in enumerate(parts):
            if part:
                # "--" ends the options: a text may start with "-" ("-1").
                self.xdotool("type", "--delay", delay_ms, "--clearmodifiers", "--", part)
            if i < len(parts) - 1:
                self.key("Return")
        self.idle(0.05)

    def click(self, x, y, button=1, double=False):
        self.xdotool("mousemove", "--sync", int(x), int(y))
        self.xdotool("click", "--repeat", 2 if double else 1, button)
        self.idle(0.05)

    def click_on(self, acc, button=1, double=False):
        x, y, w, h = extents(acc)
        self.click(x + w // 2, y + h // 2, button, double)

    def press(self, name, root=None, timeout=10.0):
        """Clicks the push button of that name (in root, default the top dialog)."""
        root = root or self.dialog(timeout)
        button = wait_for(lambda: next((a for a in _walk(root) if _role(a) == "push button"
                                        and _name(a).replace("&", "") == name.replace("&", "")
                                        and showing(a)), None), timeout, what=f"button {name!r}")
        self.click_on(button)
        return button

    def clipboard(self):
        """The text on the clipboard (what Copy put there)."""
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                             capture_output=True, timeout=5)
        return out.stdout.decode(errors="replace") if out.returncode == 0 else ""

    def window_text(self, window):
        """The whole text of a text window, as a user gets it: a click into the window, Select
        All and Copy, read back from the clipboard."""
        editor = next((a for a in _walk(window) if _role(a) in ("text", "document text")
                       and showing(a)), window)
        self.click_on(editor)
        self.key("ctrl+a", "ctrl+c")
        self.idle(0.2)
        return self.clipboard()

    def idle(self, seconds=0.15):
        time.sleep(seconds)

    # --- menus --------------------------------------------------------------------------------
    def _menu_bar(self):
        return wait_for(lambda: next(iter(self.find(role="menu bar")), None), 10, what="the menu bar")

    @staticmethod
    def _plain(text):
        return text.replace("&", "").split("\t")[0].strip().rstrip(".").rstrip("…").strip()

    def _open_path(self, path):
        """Clicks through the menu bar and submenus of path but its last item; returns that item."""
        if not path:
            raise ValueError("a menu path has at least one item")
        holder = self._menu_bar()
        for i, item_name in enumerate(path):
            want = self._plain(item_name)
            item = wait_for(lambda: next((a for a in _walk(holder, max_depth=3)
                                          if _role(a) in MENU_ROLES and self._plain(_name(a)) == want
                                          and showing(a)), None), 5, what=f"menu item {item_name!r}")
            if i == len(path) - 1:
                return item
            self.click_on(item)
            holder = item
            self.idle(0.2)
        return None

    def menu(self, *path):
        """Chooses a menu command as a user does: clicks the menu bar item, then each item of path.
        Fails if the last item is grey."""
        item = self._open_path(path)
        if not enabled(item):
            self.key("Escape", "Escape", "Escape")
            raise AssertionError(f"menu item {' > '.join(path)} is grey")
        self.click_on(item)
        self.idle(0.25)

    def menu_state(self, *path):
        """Opens the menus of path and tells whether its last item is enabled, then closes them."""
        item = self._open_path(path)
        state = enabled(item)
        for _ in path:
            self.key("Escape")
        self.idle(0.1)
        return state

    def activate(self, contains):
        """Brings the window whose title holds that text to the front as a user does when
        other windows cover it: by its entry in the Window menu."""
        entry = next((name for name in self.menu_states("Window")
                      if name[:1].isdigit() and contains in name), None)
        if entry is None:
            raise AssertionError(f"no window {contains!r} in the Window menu")
        self.menu("Window", entry)
        self.idle(0.2)

    def menu_states(self, top):
        """{item: enabled} of one menu of the menu bar, read while it is open."""
        holder = self._menu_bar()
        want = self._plain(top)
        item = wait_for(lambda: next((a for a in _walk(holder, max_depth=2)
                                      if _role(a) in MENU_ROLES and self._plain(_name(a)) == want), None), 5,
                        what=f"menu {top!r}")
        self.click_on(item)
        self.idle(0.3)
        states = {}
        for child in _walk(item, max_depth=2):
            if child is not item and _role(child) in MENU_ROLES and _name(child) and showing(child):
                states[self._plain(_name(child))] = enabled(child)
        self.key("Escape")
        self.idle(0.1)
        return states

    def recent_files(self):
        """The item texts of File > Recent Files, read while the menu is open."""
        item = self._open_path(("File", "Recent Files"))
        self.click_on(item)
        self.idle(0.3)
        names = [_name(a) for a in _walk(item, max_depth=3)
                 if a is not item and _role(a) in MENU_ROLES and _name(a) and showing(a)]
        self.key("Escape", "Escape")
        self.idle(0.1)
        return names

    # --- pictures -----------------------------------------------------------------------------
    def screenshot(self, name):
        """Saves the whole screen as PNG in the screenshot folder and returns the PIL image and path."""
        from PIL import ImageGrab
        image = ImageGrab.grab(xdisplay=self.env["DISPLAY"])
        path = os.path.join(screenshot_folder(), name)
        image.save(path)
        return image, path

    def window_image(self, acc):
        """The part of the screen that an accessible covers."""
        from PIL import ImageGrab
        x, y, w, h = extents(acc)
        return ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=self.env["DISPLAY"])
