#!/usr/bin/env python3
"""Plays the browser build in Debian's headless Chromium and checks it.

    browser_check.py --site build-web/site --app build/app/zandri [--out DIR]

The desktop program in driver mode is the oracle for where things are: it is
played through the same steps first, and for every control the browser is to
tap it gives the control's rectangle and a picture of how the screen looks
there. The page is then served on 127.0.0.1 and opened in Chromium (a phone's
viewport, device pixel ratio 3, touch), driven over the remote-debugging
protocol. Each step waits until the browser's screenshot shows the control as
the desktop drew it and then taps it, by mouse or by touch. Checked:

- nothing is reported as an error in the console, and no exception escapes;
- the title and the consent form appear; the sound waits for the first tap, a touch;
- taps and a touch drag bring a single-player match to its first placement;
- after a reload the consent form stays away and a changed setting is kept;
- turned to landscape, the screen follows the page's new size, letterboxed;
- without WebAssembly, or with the data file missing, the page says so;
- a remote document over its size limit is cut off while it streams, whether
  its length is announced or not, and the game runs on.

Figures (time from navigation to the first frame, frame time, transfer sizes)
are printed and written to OUT/figures.json; screenshots go to OUT.
"""
import argparse
import base64
import gzip
import http.server
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket  # Debian: python3-websocket

LOGICAL_W, LOGICAL_H = 720, 1280
VIEW_W, VIEW_H, DPR = 390, 844, 3
SEED = 7


class CheckFailed(Exception):
    pass


def log(text):
    print(f"browser-check: {text}", flush=True)


# --- pictures ---------------------------------------------------------------

def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("unsupported PNG layout")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


class Picture:
    """A screenshot seen in the game's logical pixels (720 x 1280, y down)."""

    def __init__(self, png, to_pixel):
        self.width, self.height, self.channels, self.rows = decode_png(png)
        self.to_pixel = to_pixel  # logical (x, y) -> this picture's (x, y)

    def colour(self, x, y):
        px, py = self.to_pixel(x, y)
        px = min(max(int(px), 0), self.width - 1)
        py = min(max(int(py), 0), self.height - 1)
        i = px * self.channels
        return tuple(self.rows[py][i:i + 3])


def difference(a, b, rect):
    """The share (0 to 1) of points of a logical rectangle where two pictures
    clearly differ in colour; scaling and smoothing stay well below it."""
    x0, y0, w, h = rect
    step = max(2.0, min(w, h) / 20)
    differing, count = 0, 0
    y = y0 + step / 2
    while y < y0 + h:
        x = x0 + step / 2
        while x < x0 + w:
            ca, cb = a.colour(x, y), b.colour(x, y)
            if max(abs(p - q) for p, q in zip(ca, cb)) > 80:
                differing += 1
            count += 1
            x += step
        y += step
    return differing / max(count, 1)


# --- the desktop oracle -------------------------------------------------------

class Driver:
    def __init__(self, app, data_dir, shots):
        self.shots = shots
        self.proc = subprocess.Popen([app, "--driver", "--seed", str(SEED), "--data-dir", data_dir],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        self.count = 0

    def __call__(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            raise CheckFailed(f"desktop driver refused {command}: {answer.get('error')}")
        return answer

    def rect(self, path):
        return self(op="find", path=path)["object"]["rect"]

    def picture(self):
        self.count += 1
        path = os.path.join(self.shots, f"desktop-{self.count:02d}.png")
        self(op="screenshot", path=path)
        with open(path, "rb") as f:
            return Picture(f.read(), lambda x, y: (x, y))

    def close(self):
        try:
            self(op="quit")
        except Exception:
            pass
        self.proc.wait(timeout=20)


# --- the browser --------------------------------------------------------------

class Browser:
    def __init__(self, profile, out, extra_args=()):
        self.out = out
        args = ["chromium", *extra_args, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--remote-debugging-port=0", "--window-size=%d,%d" % (VIEW_W, VIEW_H),
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.proc.poll() is not None:
                raise CheckFailed("Chromium did not open its remote-debugging port")
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.problems = []
        self.console = []
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")
        self.set_viewport(VIEW_W, VIEW_H)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.shots = 0

    def set_viewport(self, width, height):
        self.view_w, self.view_h = width, height
        self.send("Emulation.setDeviceMetricsOverride",
                  width=width, height=height, deviceScaleFactor=DPR, mobile=True)

    def event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            self.problems.append("exception: " + str(text))
        elif method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(text)
            if params.get("type") in ("error", "assert"):
                self.problems.append("console error: " + text)
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            self.problems.append("browser error: " + params["entry"].get("text", ""))

    def send(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise CheckFailed(f"{method}: {message['error']}")
                return message.get("result", {})
            self.event(message)

    def pump(self, seconds):
        """Lets `seconds` pass while collecting the page's events."""
        end = time.time() + seconds
        while time.time() < end:
            self.evaluate("0")
            time.sleep(min(0.1, max(0, end - time.time())))

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    # What the browser answers to an evaluation that was in flight while the
    # page navigated (a reload): the old page's context is gone and the new
    # one not yet made. A wait goes on asking; anything else is a failure.
    NAVIGATING = ("Inspected target navigated or closed",
                  "Execution context was destroyed",
                  "Cannot find context with specified id")

    def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
            except CheckFailed as e:
                if not any(text in str(e) for text in self.NAVIGATING):
                    raise
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise CheckFailed(f"timed out waiting for {what}")

    # Where the letterboxed logical screen sits in the page (CSS pixels).
    def to_css(self, x, y):
        scale = min(self.view_w / LOGICAL_W, self.view_h / LOGICAL_H)
        ox, oy = (self.view_w - LOGICAL_W * scale) / 2, (self.view_h - LOGICAL_H * scale) / 2
        return ox + x * scale, oy + y * scale

    def picture(self, name=None):
        # Taken at half the device resolution: plenty for comparing regions.
        shot = self.send("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": self.view_w, "height": self.view_h, "scale": 0.5})
        png = base64.b64decode(shot["data"])
        self.shots += 1
        if name:
            with open(os.path.join(self.out, name), "wb") as f:
                f.write(png)
        width = decode_png(png)[0]
        factor = width / self.view_w

        def to_pixel(x, y):
            cx, cy = self.to_css(x, y)
            return cx * factor, cy * factor
        return Picture(png, to_pixel)

    def mouse_tap(self, x, y):
        cx, cy = self.to_css(x, y)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=cx, y=cy, button="left", clickCount=1)

    def touch_tap(self, x, y):
        cx, cy = self.to_css(x, y)
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": cx, "y": cy}])
        self.pump(0.05)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def touch_drag(self, start, end, steps=12):
        (x0, y0), (x1, y1) = self.to_css(*start), self.to_css(*end)
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x0, "y": y0}])
        self.pump(0.05)
        for i in range(1, steps + 1):
            t = i / steps
            self.send("Input.dispatchTouchEvent", type="touchMove",
                      touchPoints=[{"x": x0 + (x1 - x0) * t, "y": y0 + (y1 - y0) * t}])
            self.pump(0.03)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()


def centre(rect):
    x, y, w, h = rect
    return x + w / 2, y + h / 2


MATCH = 0.08  # share of differing points under which two drawings show the same thing


def wait_until_like(browser, desktop, rect, what, timeout=20.0):
    """Waits until the browser shows `rect` as the desktop picture does."""
    deadline = time.time() + timeout
    best = 1.0
    while time.time() < deadline:
        diff = difference(browser.picture(), desktop, rect)
        best = min(best, diff)
        if diff < MATCH:
            return diff
        browser.pump(0.2)
    browser.picture(f"failed-{what.replace(' ', '-')}.png")
    raise CheckFailed(f"{what} never looked as on the desktop (closest: {best:.0%} of it differs)")


def serve(args, site):
    server = subprocess.Popen([sys.executable, args.serve, "--port", "0", "--dir", site],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return server, server.stdout.readline().split()[4]


PROBLEM_TEXT = ("document.getElementById('cover').classList.contains('problem') && "
                "document.getElementById('status').textContent")


def check_problem_pages(args, work, out):
    """The page's own messages when the game cannot start."""
    broken = os.path.join(work, "broken-site")
    shutil.copytree(args.site, broken)
    os.remove(os.path.join(broken, "index.data"))
    cases = [("a missing data file", broken, (), "could not be loaded", "missing-file.png"),
             # V8 without its compilers offers no WebAssembly.
             ("no WebAssembly", args.site, ("--js-flags=--jitless",), "WebAssembly", "no-webassembly.png")]
    for number, (what, site, flags, expected, shot) in enumerate(cases):
        server, address = serve(args, site)
        browser = Browser(os.path.join(work, f"problem-profile-{number}"), out, flags)
        try:
            browser.send("Page.navigate", url=address)
            text = browser.wait_for(PROBLEM_TEXT, 30, f"the page's message for {what}")
            browser.picture(shot)
            if expected not in text:
                raise CheckFailed(f"with {what} the page says \"{text}\"")
            log(f"with {what} the page says: {text}")
        finally:
            browser.close()
            server.terminate()
            server.wait(timeout=10)


# The remote configuration's limit is 1 MiB; the host offers 16 MiB, slowly
# enough (about 2 MiB a second) that a client reading it all takes seconds,
# within the request's 15 s. What the sockets hold and what arrives while the
# game is busy with a frame goes beyond the limit before the client can stop.
BIG_BODY, BIG_CHUNK, BIG_PAUSE = 16 << 20, 32 << 10, 0.015
CUT_OFF_BELOW = 8 << 20


class BigBodyHost(http.server.ThreadingHTTPServer):
    """Sends a long body on /announced (with its length) and /unannounced
    (without: the end of the connection ends it) and notes, for each, how
    many bytes went out before the client hung up or the body was done."""

    def __init__(self):
        self.sent = {}
        host = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Access-Control-Allow-Origin", "*")
                if self.path == "/announced":
                    self.send_header("Content-Length", str(BIG_BODY))
                self.end_headers()
                sent, complete = 0, False
                try:
                    while sent < BIG_BODY:
                        self.wfile.write(b" " * BIG_CHUNK)
                        self.wfile.flush()
                        sent += BIG_CHUNK
                        time.sleep(BIG_PAUSE)
                    complete = True
                except OSError:
                    pass
                host.sent[self.path] = (sent, complete)

            def log_message(self, format, *args):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        self.daemon_threads = True
        threading.Thread(target=self.serve_forever, daemon=True).start()


def check_size_limit(args, work, out):
    """A response over the request's size limit is stopped as it streams."""
    big = BigBodyHost()
    server, address = serve(args, args.site)
    try:
        for number, path in enumerate(("/announced", "/unannounced")):
            source = f"http://127.0.0.1:{big.server_address[1]}{path}"
            browser = Browser(os.path.join(work, f"limit-profile-{number}"), out)
            try:
                browser.send("Page.navigate", url=f"{address}?seed={SEED}&remote-config={source}")
                browser.wait_for("window.zandriFirstFrameMs", 60, "the first frame")
                deadline = time.time() + 30
                while path not in big.sent and time.time() < deadline:
                    browser.pump(0.2)
                if path not in big.sent:
                    raise CheckFailed(f"the remote document on {path} was still being read after 30 s")
                sent, complete = big.sent[path]
                if complete or sent >= CUT_OFF_BELOW:
                    raise CheckFailed(f"the remote document on {path} was read to {sent} bytes "
                                      f"({'all of it' if complete else 'then cut off'}); the limit is 1 MiB")
                frames = browser.evaluate("Module.frames")
                browser.pump(1)
                if browser.evaluate("Module.frames") <= frames:
                    raise CheckFailed(f"the game stopped after the remote document on {path} was cut off")
                if any(p.startswith("exception") for p in browser.problems):
                    raise CheckFailed("the page threw: " + "; ".join(browser.problems))
                log(f"remote document on {path} cut off after {sent} of {BIG_BODY} bytes; the game runs on")
            finally:
                browser.close()
    finally:
        server.terminate()
        server.wait(timeout=10)
        big.shutdown()
        big.server_close()


def run(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zandri-browser-check-")
    server = browser = driver = None
    figures = {}
    try:
        # 1. The oracle: the same steps on the desktop, with a picture before each tap.
        driver = Driver(args.app, os.path.join(work, "desktop-data"), out)
        driver(op="load", scene="title")
        driver(op="step", seconds=2)
        steps = []  # (name of the control, its rect, desktop picture, how to tap)

        def desktop_tap(path, wait, how="touch"):
            rect = driver.rect(path)
            steps.append((path, rect, driver.picture(), how))
            driver(op="click", path=path)
            driver(op="step", seconds=wait)

        title_rect, consent_rect = driver.rect("Logo/Title"), driver.rect("ConsentForm")
        first_screen = driver.picture()
        desktop_tap("ConsentAccept", 4)
        desktop_tap("Action_Rules_Close", 1, how="mouse")
        desktop_tap("Action_Settings_Open", 1, how="mouse")
        toggle = driver.rect("TglVibration")
        vibration_rect = [toggle[0] + toggle[2] - 70, toggle[1] + 22, 40, toggle[3] - 44]  # its check mark
        vibration_before = driver.picture()
        desktop_tap("TglVibration", 1)
        vibration_after = driver.picture()
        if difference(vibration_before, vibration_after, vibration_rect) < MATCH:
            raise CheckFailed("the vibration switch looks the same on and off; the setting cannot be checked")
        desktop_tap("Action_Settings_Close", 1)
        desktop_tap("Action_Play", 1.5)
        desktop_tap("AdClose", 1)
        desktop_tap("Action_Single_Player", 3)
        hand = [o for o in driver(op="tree", path="Hand0")["objects"] if "DragPrefab" in o["name"]]
        if not hand:
            raise CheckFailed("the desktop match dealt no card to the player")
        card_rect, cell_rect = hand[0]["rect"], driver.rect("S24")
        empty_cell = driver.picture()
        driver(op="drag", **{"from": {"id": hand[0]["id"]}, "to": {"path": "S24"}})
        driver(op="step", seconds=1)
        placed = [c for c in driver(op="state")["match"]["cells"] if c["id"] == 24 and c["value"]]
        if not placed:
            raise CheckFailed("on the desktop the drag placed no card; the oracle is wrong")
        driver.close()
        driver = None

        # 2. The page, served on 127.0.0.1 only.
        server, address = serve(args, args.site)
        url = f"{address}?seed={SEED}"
        log(f"page at {url}")

        browser = Browser(os.path.join(work, "profile"), out)
        browser.send("Page.navigate", url=url)
        browser.wait_for("window.zandriFirstFrameMs", 60, "the first frame")
        figures["first_frame_ms_cold"] = round(browser.evaluate("window.zandriFirstFrameMs"), 1)
        log(f"first frame {figures['first_frame_ms_cold']} ms after navigation (fresh profile)")

        wait_until_like(browser, first_screen, title_rect, "the title")
        wait_until_like(browser, first_screen, consent_rect, "the consent form")
        browser.picture("consent-and-title.png")
        log("title and consent form shown")

        sound = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        browser.wait_for(sound, 20, "the sound to open")
        if browser.evaluate(sound) != "suspended":
            raise CheckFailed(f"the sound is {browser.evaluate(sound)} before any tap; the browser should hold it")
        for number, (path, rect, picture, how) in enumerate(steps):
            wait_until_like(browser, picture, rect, path)
            x, y = centre(rect)
            (browser.mouse_tap if how == "mouse" else browser.touch_tap)(x, y)
            log(f"tapped {path} ({how})")
            if number == 0:
                # The first tap, a touch, starts the sound.
                browser.wait_for(f"({sound}) === 'running'", 5, "the sound to start with the first tap")
                log("the sound started with the first tap")
        wait_until_like(browser, empty_cell, cell_rect, "the empty centre cell")
        wait_until_like(browser, empty_cell, card_rect, "the player's first card")
        browser.picture("match.png")

        # Frame time while the match runs.
        frames0, cpu0, t0 = browser.evaluate("Module.frames"), browser.evaluate("Module.frameCpuMs"), time.time()
        browser.pump(3)
        frames1, cpu1, t1 = browser.evaluate("Module.frames"), browser.evaluate("Module.frameCpuMs"), time.time()
        figures["frames_per_second"] = round((frames1 - frames0) / (t1 - t0), 1)
        figures["frame_cpu_ms"] = round((cpu1 - cpu0) / max(frames1 - frames0, 1), 3)
        log(f"match: {figures['frames_per_second']} frames/s, {figures['frame_cpu_ms']} ms of CPU per frame")

        browser.touch_drag(centre(card_rect), centre(cell_rect))
        browser.pump(1.5)
        after = browser.picture("first-placement.png")
        if difference(after, empty_cell, cell_rect) < MATCH:
            raise CheckFailed("the touch drag left the centre cell empty")
        log("the touch drag placed the first card")

        # 3. Reload: the consent answer and the changed setting are kept.
        browser.evaluate("window.zandriBeforeReload = true")
        browser.send("Page.reload")
        browser.wait_for("!window.zandriBeforeReload && window.zandriFirstFrameMs", 60, "the first frame after the reload")
        figures["first_frame_ms_reload"] = round(browser.evaluate("window.zandriFirstFrameMs"), 1)
        settings = next(s for s in steps if s[0] == "Action_Settings_Open")  # the title, nothing over it
        wait_until_like(browser, settings[2], title_rect, "the title after the reload")
        browser.pump(2)
        reloaded = browser.picture("after-reload.png")
        if difference(reloaded, first_screen, consent_rect) < MATCH:
            raise CheckFailed("the consent form came back after the reload")
        wait_until_like(browser, settings[2], settings[1], "the settings control after the reload")
        browser.mouse_tap(*centre(settings[1]))
        wait_until_like(browser, vibration_after, vibration_rect, "the changed vibration setting after the reload")
        browser.picture("settings-after-reload.png")
        log("after the reload: no consent form, the vibration setting kept")

        # Turned to landscape, the page keeps the portrait screen whole, with bars beside it.
        browser.set_viewport(VIEW_H, VIEW_W)
        wait_until_like(browser, vibration_after, vibration_rect, "the vibration setting in landscape")
        done = next(s for s in steps if s[0] == "Action_Settings_Close")
        wait_until_like(browser, done[2], done[1], "the settings' Done control in landscape")
        browser.picture("landscape.png")
        log("in landscape the screen is letterboxed at the new size")

        if browser.problems:
            raise CheckFailed("the console reported problems:\n  " + "\n  ".join(browser.problems))
        log("no errors in the console")

        browser.close()
        browser = None
        check_problem_pages(args, work, out)
        check_size_limit(args, work, out)

        sizes = {}
        for name in sorted(os.listdir(args.site)):
            with open(os.path.join(args.site, name), "rb") as f:
                sizes[name] = len(gzip.compress(f.read(), 9))
        figures["gzipped_bytes"] = sizes
        figures["gzipped_total_bytes"] = sum(sizes.values())
        log(f"transfer size gzipped: {figures['gzipped_total_bytes']} bytes {sizes}")
        with open(os.path.join(out, "figures.json"), "w") as f:
            json.dump(figures, f, indent=2)
        log("passed")
        return 0
    except CheckFailed as e:
        log(f"FAILED: {e}")
        if browser and browser.console:
            log("the page's last console lines:\n  " + "\n  ".join(browser.console[-15:]))
        return 1
    finally:
        if driver:
            driver.proc.kill()
        if browser:
            browser.close()
        if server:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--site", default="build-web/site")
    parser.add_argument("--app", default="build/app/zandri", help="the desktop program, the oracle")
    parser.add_argument("--serve", default=os.path.join(here, "..", "..", "scripts", "web-serve"))
    parser.add_argument("--out", default="build-web/browser-check")
    sys.exit(run(parser.parse_args()))


if __name__ == "__main__":
    main()
