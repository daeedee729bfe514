#!/usr/bin/python3
"""Plays the browser build in headless Chromium, driven in real time over its DevTools protocol.

  browser.py SITE_DIR SCRIPT [SCRIPT...] [--shot-dir DIR] [--window 540x960] [--log-dir DIR]
  browser.py SITE_DIR --page-checks [--shot-dir DIR]
  browser.py SITE_DIR --phone-figures RUNS

Each RUN is a script name: the page is (re)loaded with ?script=SCRIPT&seed=1, the game plays it,
and the run passes when the game ends with status 0. Later runs load the page again in the same
browser profile, so what an earlier run saved must still be there. When the script's
`screenshot /shots/NAME.png` has run, the page as the browser shows it is captured to
SHOT_DIR/NAME.png (--shot-dir). Each run prints the time to the first frame and the frame rate
over the run; everything the game printed goes to LOG_DIR/browser-<n>.log (default: next to
SITE_DIR). Exit status 0 when every run passed.

--page-checks: the page's own parts, each in a fresh browser profile: the loader's look while the
content downloads over a slow network (its label "加载中… N%"); failed starts (?seed=abc,
?script=nonexistent) shown on the page; a browser whose storage is refused, and a damaged record,
each said once while the game goes on; /favicon.ico the app icon.

--phone-figures RUNS: a phone's screen (393x851 at a pixel ratio of 2.75, a 1080x2340 canvas):
RUNS times, the bare WebGL 2 page (reference.html) and then the game's workshop with GO held
(web_workshop_figures.script), each run's frame rates, their ratio and the game's WebAssembly
memory, then the series (median, minimum, maximum) and the load.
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
    def __init__(self, profile, window, ratio=1.0, mobile=False):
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
        self.send("Emulation.setDeviceMetricsOverride", width=int(w), height=int(h), deviceScaleFactor=ratio,
                  mobile=mobile)
        if mobile:
            self.send("Emulation.setTouchEmulationEnabled", enabled=True)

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

    def wait(self, check, seconds):
        """Lets the page run until check() is true (True) or the seconds have passed (False)."""
        end = time.time() + seconds
        while time.time() < end:
            self.idle(0.2)
            if check():
                return True
        return False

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
    state["rates"] = {}
    for m in marks:
        name = m["text"][5:-3] if m["text"].startswith("web: ") and m["text"].endswith(" to") else None
        if name in begin and m["ms"] > begin[name]["ms"]:
            rate = (m["frames"] - begin[name]["frames"]) * 1000.0 / (m["ms"] - begin[name]["ms"])
            state["rates"][name] = rate
            print(f"browser: {script}: {name}: {rate:.1f} fps over {(m['ms'] - begin[name]['ms']) / 1000:.1f} s", flush=True)
    state["wasm"] = browser.eval("window.stampshop ? stampshop.wasmPeakBytes : 0") or 0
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

    problems = []
    if not browser.wait(lambda: browser.eval("window.stampshop && stampshop.frames > 0"), limit):
        problems.append("no frame")
    # The browser's vibration, counted (a headless browser has no motor to ask).
    browser.eval("window.vibrations = 0; Navigator.prototype.vibrate = function (ms) { window.vibrations++; return true; }")
    if not problems and not browser.wait(lambda: logged("let work "), 60):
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
        if not browser.wait(lambda: browser.eval("stampshop.commits") > saves, 5):
            problems.append("the page went to the background and the record was not written to storage")
        browser.eval('Object.defineProperty(document, "hidden", {configurable: true, get: () => false});'
                     'Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "visible"});'
                     'document.dispatchEvent(new Event("visibilitychange"))')
    if not browser.wait(lambda: browser.eval("stampshop.ended"), max(1, limit - (time.time() - start))):
        problems.append("the script did not end")
    status = browser.eval("stampshop.status")
    if status != 0:
        problems.append(f"the game ended with status {status}")
    lines = browser.eval("window.stampshop ? stampshop.lines : []") or []
    return problems, lines


def series(values):
    v = sorted(values)
    mid = v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2
    return f"{mid:.3f} (min {v[0]:.3f}, max {v[-1]:.3f})"


def fresh_browser(**kw):
    profile = tempfile.mkdtemp(prefix="stampshop-browser-")
    return Browser(profile, kw.pop("window", "540x960"), **kw), profile


def page_checks(site, base, shot_dir):
    """The page's own parts; returns a list of problems (empty: all held)."""
    import urllib.request
    problems = []

    # The icon, and what a phone downloads before it can show a picture.
    ico = urllib.request.urlopen(base + "/favicon.ico").read()
    if not ico.startswith(b"\x00\x00\x01\x00") or b"\x89PNG" not in ico:
        problems.append("/favicon.ico is not an icon holding the app icon's picture")
    page = os.path.getsize(os.path.join(site, "index.html")) + os.path.getsize(os.path.join(site, "favicon.ico"))
    print(f"browser: the page with its style and icon: {page} bytes (at most 50,000)", flush=True)
    if page >= 50000:
        problems.append(f"the page with its style and icon is {page} bytes, not under 50 KB")

    def shot(browser, name):
        if shot_dir:
            os.makedirs(shot_dir, exist_ok=True)
            browser.screenshot(os.path.join(shot_dir, name))

    def slow_network(browser):
        browser.send("Network.enable")
        browser.send("Network.emulateNetworkConditions", offline=False, latency=150,
                     downloadThroughput=250 * 1024, uploadThroughput=64 * 1024)

    first_paint_js = "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"

    # A bare page's first picture over the same network in the same browser: what the browser and
    # this machine take anyway (0.5 to 0.8 s here, more when the machine is busy), so that the
    # loader is held to what the page itself adds.
    bare_dir = tempfile.mkdtemp(prefix="stampshop-bare-")
    with open(os.path.join(bare_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write('<!doctype html><html lang="zh-CN"><head><meta charset="utf-8"><title>bare</title></head>'
                '<body style="margin:0;background:#f7a23c;color:#fff;font-size:30px">加载中… 0%</body></html>')
    bare_server, bare_port = serve(bare_dir)
    browser, profile = fresh_browser()
    try:
        slow_network(browser)
        browser.send("Page.navigate", url=f"http://127.0.0.1:{bare_port}/")
        browser.wait(lambda: browser.eval(first_paint_js) is not None, 30)
        bare = browser.eval(first_paint_js)
    finally:
        browser.close()
        bare_server.shutdown()
        shutil.rmtree(bare_dir, ignore_errors=True)

    # The loader over a slow network: its own look at once, the percentage moving, then the game.
    browser, profile = fresh_browser()
    try:
        slow_network(browser)
        browser.send("Page.navigate", url=f"{base}/?seed=1")
        if not browser.wait(lambda: browser.eval("window.stampshop && stampshop.loaderShown.some(t => /[1-9][0-9]?%$/.test(t))"), 30):
            problems.append("the loader showed no percentage between 0 and 100 while the content downloaded")
        paint = browser.eval(first_paint_js)
        label = browser.eval("document.getElementById('label').textContent")
        shown = browser.eval("!document.getElementById('loader').hidden")
        shot(browser, "36-browser-loading.png")
        print(f"browser: loader: first picture at {paint:.0f} ms over the slow network (a bare page's at "
              f"{bare or 0:.0f} ms), then \"{label}\"" if paint else "browser: loader: no first paint was reported",
              flush=True)
        if not shown or not label.startswith("加载中…"):
            problems.append(f"the loader did not show \"加载中…\" while loading (it showed {label!r})")
        if not paint or not bare or paint > bare + 500:
            problems.append(f"the loader's first picture came at {paint} ms, not within half a second of a bare "
                            f"page's ({bare} ms) over the same network")
        if not browser.wait(lambda: browser.eval("stampshop.firstFrameMs !== null"), 120):
            problems.append("the game did not start over the slow network")
        elif not browser.eval("document.getElementById('loader').hidden"):
            problems.append("the loader stayed over the game's first frame")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)

    # Starts that fail: said on the page in the game's look, not a black page.
    browser, profile = fresh_browser()
    try:
        for query, name in (("seed=abc", "37-browser-cannot-start.png"), ("script=nonexistent", None)):
            browser.send("Page.navigate", url=f"{base}/?{query}")
            if not browser.wait(lambda: browser.eval("window.stampshop && stampshop.ended"), 60):
                problems.append(f"?{query}: the run did not end")
                continue
            status = browser.eval("stampshop.status")
            title = browser.eval("!document.getElementById('failed').hidden && "
                                 "document.getElementById('failedTitle').textContent")
            why = browser.eval("document.getElementById('failedWhy').textContent")
            print(f"browser: ?{query}: status {status}, the page says {title!r} ({why.strip().splitlines()[0] if why else ''})",
                  flush=True)
            if status == 0 or title != "游戏无法启动":
                problems.append(f"?{query}: ended with status {status} and the page showed {title!r}")
            if name:
                shot(browser, name)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)

    # Storage refused (none at all, or reading it throws as a blocked site's does): the game goes
    # on, and the page says so once.
    for how, source in (("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined});"),
                        ("IndexedDB refused", "Object.defineProperty(window, 'indexedDB', {get() { "
                                              "throw new DOMException('refused', 'SecurityError'); }});")):
        browser, profile = fresh_browser()
        try:
            browser.send("Page.addScriptToEvaluateOnNewDocument", source=source)
            state, _, _, lines = play(browser, base, "web_smoke.script", None, 120)
            notices = browser.eval("stampshop.notices")
            print(f"browser: {how}: status {state['s']}, said {notices}", flush=True)
            if state["s"] != 0 or notices != ["进度无法保存"]:
                problems.append(f"{how}: the game ended with status {state['s']} and the page said {notices}")
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)

    # A damaged record: a new player starts, the damaged file is kept, and the page says so once.
    browser, profile = fresh_browser()
    try:
        play(browser, base, "web_smoke.script", None, 120)
        browser.eval("FS.writeFile('/data/player.dt', 'not a record'); window.synced = false; "
                     "FS.syncfs(false, function () { window.synced = true; })")
        browser.wait(lambda: browser.eval("window.synced"), 10)
        browser.send("Page.navigate", url=f"{base}/?script=web_smoke.script&seed=1")
        if browser.wait(lambda: browser.eval("window.stampshop && stampshop.notices.length > 0"), 60):
            browser.idle(1.0)  # slid in
            shot(browser, "38-browser-damaged-record.png")
        browser.wait(lambda: browser.eval("stampshop.ended"), 60)
        notices = browser.eval("stampshop.notices")
        kept = browser.eval("FS.readdir('/data').filter(n => n.indexOf('player.dt.damaged-') === 0).length")
        status = browser.eval("stampshop.status")
        print(f"browser: a damaged record: status {status}, said {notices}, {kept} damaged copy kept", flush=True)
        if status != 0 or notices != ["存档损坏，已从头开始，损坏的存档已保留"] or kept != 1:
            problems.append(f"a damaged record: status {status}, the page said {notices}, {kept} copies kept")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    return problems


def phone_figures(base, runs, shot_dir=None):
    """The workshop with GO held on a phone's screen against the bare WebGL 2 page, RUNS times
    (with SHOT_DIR: the page as the phone shows it at the end of the first, 39-browser-phone.png)."""
    browser, profile = fresh_browser(window="393x851", ratio=2.75, mobile=True)
    refs, games, ratios, wasm = [], [], [], []
    try:
        for n in range(1, runs + 1):
            browser.send("Page.navigate", url=f"{base}/reference.html?frames=300&warm=30")
            if not browser.wait(lambda: browser.eval("window.reference"), 120):
                raise SystemExit("browser.py: the reference page drew no frames")
            ref = browser.eval("JSON.stringify(window.reference)")
            ref = json.loads(ref)
            state, _, _, _ = play(browser, base, "web_workshop_figures.script", None, 180)
            if shot_dir and n == 1:
                os.makedirs(shot_dir, exist_ok=True)
                browser.screenshot(os.path.join(shot_dir, "39-browser-phone.png"))
            game = state.get("rates", {}).get("workshop")
            if not game or state["s"] != 0:
                raise SystemExit(f"browser.py: the workshop run ended with status {state['s']} and no figure")
            refs.append(ref["fps"])
            games.append(game)
            ratios.append(game / ref["fps"])
            wasm.append(state["wasm"] / 1e6)
            print(f"browser: phone run {n}: reference {ref['fps']:.1f} fps at {ref['width']}x{ref['height']}, "
                  f"workshop {game:.1f} fps, ratio {game / ref['fps']:.3f}, WebAssembly memory {state['wasm'] / 1e6:.1f} MB; "
                  f"load {os.getloadavg()[0]:.2f}", flush=True)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"browser: phone series: workshop with GO held {series(games)} fps, reference {series(refs)} fps, "
          f"ratio {series(ratios)}, WebAssembly memory {series(wasm)} MB", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("scripts", nargs="*")
    ap.add_argument("--page-checks", action="store_true")
    ap.add_argument("--phone-figures", type=int, default=0, metavar="RUNS")
    ap.add_argument("--shot-dir", default=None)
    ap.add_argument("--window", default="540x960")
    ap.add_argument("--limit", type=float, default=300.0, help="seconds per run at most")
    ap.add_argument("--log-dir", default=None)
    args = ap.parse_args()
    site = os.path.abspath(args.site)
    log_dir = args.log_dir or os.path.dirname(site)
    server, port = serve(site)
    base = f"http://127.0.0.1:{port}"
    if args.page_checks or args.phone_figures:
        try:
            if args.phone_figures:
                phone_figures(base, args.phone_figures, args.shot_dir)
                return 0
            problems = page_checks(site, base, args.shot_dir)
        finally:
            server.shutdown()
        for p in problems:
            print("browser: page checks: FAILED: " + p, flush=True)
        if not problems:
            print("browser: page checks: passed (loader, failed starts, storage refused, damaged record, icon)", flush=True)
        return 1 if problems else 0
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
                  f"{state['c']} saves written to storage, WebAssembly memory {state['wasm'] / 1e6:.1f} MB at most; "
                  f"log {log})" if first_ms is not None and fps else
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
