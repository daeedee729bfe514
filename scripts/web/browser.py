#!/usr/bin/python3
"""Plays the browser build in headless Chromium, driven in real time over its DevTools protocol.

  browser.py SITE_DIR SCRIPT [SCRIPT...] [--shot-dir DIR] [--window 540x960] [--log-dir DIR]

Each RUN is a script name: the page is (re)loaded with ?script=SCRIPT&seed=1, the game plays it,
and the run passes when the game ends with status 0. Later runs load the page again in the same
browser profile, so what an earlier run saved must still be there. When the script's
`screenshot /shots/NAME.png` has run, the page as the browser shows it is captured to
SHOT_DIR/NAME.png (--shot-dir). Each run prints the time to the first frame and the frame rate
over the run; everything the game printed goes to LOG_DIR/browser-<n>.log (default: next to
SITE_DIR). Exit status 0 when every run passed.
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import base64

import websocket  # Debian's python3-websocket

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve as serve_py  # noqa: E402


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(site):
    """The page served as scripts/web.sh serves it (compressed), on a free port of localhost."""
    port = free_port()
    server = serve_py.make_server(site, "127.0.0.1", port, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, port


class Browser:
    def __init__(self, profile, window):
        self.port = free_port()
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise SystemExit("browser.py: no chromium (apt-get install chromium)")
        w, h = window.split("x")
        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-sandbox", "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox",
             "--autoplay-policy=no-user-gesture-required", "--mute-audio",
             f"--window-size={w},{h}", f"--user-data-dir={profile}", f"--remote-debugging-port={self.port}",
             "--remote-allow-origins=*", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        url = None
        for _ in range(200):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    pass
                import urllib.request
                pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json"))
                url = next(p["webSocketDebuggerUrl"] for p in pages if p.get("type") == "page")
                break
            except Exception:
                time.sleep(0.1)
        if not url:
            self.close()
            raise SystemExit("browser.py: chromium's DevTools did not answer")
        self.ws = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.send("Runtime.enable")
        self.send("Page.enable")
        # The page's size exactly, whatever the headless window's frame takes.
        self.send("Emulation.setDeviceMetricsOverride", width=int(w), height=int(h), deviceScaleFactor=1, mobile=False)

    def close(self):
        try:
            self.proc.terminate()
            self.proc.wait(10)
        except Exception:
            self.proc.kill()

    def _pump(self, want_id=None, timeout=30.0):
        self.ws.settimeout(timeout)
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.console.append("page exception: " + d.get("exception", {}).get("description", d.get("text", "")))
            if want_id is not None and msg.get("id") == want_id:
                if "error" in msg:
                    raise RuntimeError(msg["error"])
                return msg.get("result", {})
            if want_id is None:
                return None

    def send(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self._pump(self.next_id)

    def eval(self, expr):
        r = self.send("Runtime.evaluate", expression=expr, returnByValue=True)
        return r.get("result", {}).get("value")

    def idle(self, seconds):
        """Lets the page run for a while, collecting its console."""
        end = time.time() + seconds
        while time.time() < end:
            try:
                self._pump(None, timeout=max(0.01, end - time.time()))
            except websocket.WebSocketTimeoutException:
                break

    def screenshot(self, path):
        r = self.send("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(r["data"]))


def play(browser, base, script, shot_dir, limit):
    browser.console.clear()
    browser.send("Page.navigate", url=f"{base}/?script={script}&seed=1")
    start = time.time()
    shots = set()
    first = None
    while time.time() - start < limit:
        browser.idle(0.25)
        state = browser.eval("window.stampshop ? JSON.stringify({e: stampshop.ended, s: stampshop.status, "
                             "f: stampshop.firstFrameMs, n: stampshop.frames, c: stampshop.commits, "
                             "shots: (typeof FS !== 'undefined' && FS.analyzePath('/shots').exists) ? "
                             "FS.readdir('/shots').filter(n => n.endsWith('.png')) : []}) : null")
        if not state:
            continue
        state = json.loads(state)
        if state["f"] is not None and first is None:
            first = (state["f"], time.time(), state["n"])
        for name in state["shots"]:
            if name not in shots and shot_dir:
                os.makedirs(shot_dir, exist_ok=True)
                browser.screenshot(os.path.join(shot_dir, name))
            shots.add(name)
        if state["e"]:
            break
    else:
        state = {"e": False, "s": None, "n": 0, "c": 0}
    lines = browser.eval("window.stampshop ? stampshop.lines : []") or []
    marks = browser.eval("window.stampshop ? stampshop.marks : []") or []
    fps = None
    if first:
        frames = state["n"] - first[2]
        seconds = time.time() - first[1]
        fps = frames / seconds if seconds > 0 else None
    # A script that marks a stretch with `log "web: NAME from"` / `log "web: NAME to"` gets
    # the frame rate of that stretch, counted in the page.
    begin = {m["text"][5:-5]: m for m in marks if m["text"].startswith("web: ") and m["text"].endswith(" from")}
    for m in marks:
        name = m["text"][5:-3] if m["text"].startswith("web: ") and m["text"].endswith(" to") else None
        if name in begin and m["ms"] > begin[name]["ms"]:
            rate = (m["frames"] - begin[name]["frames"]) * 1000.0 / (m["ms"] - begin[name]["ms"])
            print(f"browser: {script}: {name}: {rate:.1f} fps over {(m['ms'] - begin[name]['ms']) / 1000:.1f} s", flush=True)
    # Let the last save reach the browser's storage before the next load.
    for _ in range(40):
        if not browser.eval("Module.stampshopStorage && Module.stampshopStorage.busy"):
            break
        browser.idle(0.1)
    return state, first[0] if first else None, fps, lines


def phone(browser, base, limit):
    """web_phone.script with a finger and the page's visibility driven from here."""
    browser.console.clear()
    browser.send("Page.navigate", url=f"{base}/?script=web_phone.script&seed=1")
    start = time.time()
    lines = []

    def logged(text):
        return any(text in line for line in (browser.eval("window.stampshop ? stampshop.lines : []") or []))

    def wait_for(check, seconds):
        end = time.time() + seconds
        while time.time() < end:
            browser.idle(0.25)
            if check():
                return True
        return False

    problems = []
    if not wait_for(lambda: browser.eval("window.stampshop && stampshop.frames > 0"), limit):
        problems.append("no frame")
    # The browser's vibration, counted (a headless browser has no motor to ask).
    browser.eval("window.vibrations = 0; Navigator.prototype.vibrate = function (ms) { window.vibrations++; return true; }")
    if not problems and not wait_for(lambda: logged("let work "), 60):
        problems.append("the workshop did not open")
    if not problems:
        browser.idle(4.0)  # the first-play hint gives way to the GO button
        # GO's centre on a 540x960 page (the screen fills it exactly): held 1.25 s by a finger.
        point = [{"x": 270, "y": 760, "id": 1}]
        browser.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        browser.idle(1.25)
        browser.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        browser.idle(0.5)
        if not browser.eval("window.vibrations > 0"):
            problems.append("holding GO with a finger punched nothing (no vibration)")
        saves = browser.eval("stampshop.commits")
        browser.eval('Object.defineProperty(document, "hidden", {configurable: true, get: () => true});'
                     'Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "hidden"});'
                     'document.dispatchEvent(new Event("visibilitychange"))')
        if not wait_for(lambda: browser.eval("stampshop.commits") > saves, 5):
            problems.append("the page went to the background and the record was not written to storage")
        browser.eval('Object.defineProperty(document, "hidden", {configurable: true, get: () => false});'
                     'Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "visible"});'
                     'document.dispatchEvent(new Event("visibilitychange"))')
    if not wait_for(lambda: browser.eval("stampshop.ended"), max(1, limit - (time.time() - start))):
        problems.append("the script did not end")
    status = browser.eval("stampshop.status")
    if status != 0:
        problems.append(f"the game ended with status {status}")
    lines = browser.eval("window.stampshop ? stampshop.lines : []") or []
    return problems, lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("scripts", nargs="+")
    ap.add_argument("--shot-dir", default=None)
    ap.add_argument("--window", default="540x960")
    ap.add_argument("--limit", type=float, default=300.0, help="seconds per run at most")
    ap.add_argument("--log-dir", default=None)
    args = ap.parse_args()
    site = os.path.abspath(args.site)
    log_dir = args.log_dir or os.path.dirname(site)
    server, port = serve(site)
    profile = tempfile.mkdtemp(prefix="stampshop-browser-")
    browser = Browser(profile, args.window)
    ok = True
    try:
        for n, script in enumerate(args.scripts, 1):
            if script == "web_phone.script":
                problems, lines = phone(browser, f"http://127.0.0.1:{port}", args.limit)
                log = os.path.join(log_dir, f"browser-{n}.log")
                with open(log, "w") as f:
                    f.write("\n".join(lines + ["--- console ---"] + browser.console) + "\n")
                ok = ok and not problems
                print(f"browser: {script}: " + ("passed (a finger on GO punched and vibrated; the page in the "
                      "background paused the level and wrote the record)" if not problems else
                      "FAILED: " + "; ".join(problems)) + f" (log {log})", flush=True)
                if problems:
                    for line in (lines + browser.console)[-25:]:
                        print("  | " + line)
                continue
            state, first_ms, fps, lines = play(browser, f"http://127.0.0.1:{port}", script, args.shot_dir, args.limit)
            log = os.path.join(log_dir, f"browser-{n}.log")
            with open(log, "w") as f:
                f.write("\n".join(lines + ["--- console ---"] + browser.console) + "\n")
            passed = state["e"] and state["s"] == 0
            ok = ok and passed
            print(f"browser: {script}: {'passed' if passed else 'FAILED'} (status {state['s']}, "
                  f"first frame {first_ms:.0f} ms, {fps:.1f} fps, {state['n']} frames, "
                  f"{state['c']} saves written to storage; log {log})" if first_ms is not None and fps else
                  f"browser: {script}: FAILED (no frame; log {log})", flush=True)
            if not passed:
                for line in (lines + browser.console)[-25:]:
                    print("  | " + line)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
