#!/usr/bin/python3
"""The page as an app on a phone, checked in headless Chromium (a stage of scripts/web/test.sh).

  appchecks.py SITE_DIR [--shot-dir DIR]

The site is served from a scratch copy, which the checks rebuild as a new version would be:
- installable: the manifest as DevTools reads it (no errors, nothing against installing), its
  name, display, orientation, colours and icons (each fetched: a PNG of its size), and the
  page's head tags;
- offline: the service worker is active and has kept this build's files under this build's
  name; then with the network emulated offline and the server answering nothing, a reload plays
  level 1 to its win, and another finds the record (level 2);
- updates: a rebuild with a changed page is fetched on the next visit and said on the page, the
  visit after it runs the new build, only the new build's cache is left, and the record is
  still there;
- a phone's screen: the canvas in the safe area, the letter-box in the page's orange (no black);
- under a finger (a phone's screen): pinch, double tap, long press and swipes on the canvas do
  not zoom, scroll, select or open a menu (and the same gestures do zoom and scroll a plain
  page, so the check would see it), while the game goes on;
- sound after an interruption: the page's audio suspended comes back when the page is shown
  again, and when it is touched;
- the screen awake: the wake lock is held in a running level only, not on the level-enter
  screen, and let go when the page goes to the background (which pauses the level).
Exit status 0 when every check held.
"""
import argparse
import base64
import json
import os
import shutil
import struct
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as web  # noqa: E402
import offline  # noqa: E402

WORKER_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "web", "sw.js")


def awaited(browser, expr):
    """The value of a JavaScript expression that may be a promise."""
    r = browser.send("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
    if "exceptionDetails" in r:
        raise RuntimeError(f"{expr}: {r['exceptionDetails'].get('exception', {}).get('description')}")
    return r.get("result", {}).get("value")


def build_of(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("const BUILD = "):
                return line.split('"')[1]
    raise SystemExit("appchecks.py: sw.js names no build")


def set_visible(browser, visible):
    hidden = "false" if visible else "true"
    state = "visible" if visible else "hidden"
    browser.eval(f'Object.defineProperty(document, "hidden", {{configurable: true, get: () => {hidden}}});'
                 f'Object.defineProperty(document, "visibilityState", {{configurable: true, get: () => "{state}"}});'
                 'document.dispatchEvent(new Event("visibilitychange"))')


def check_installable(browser, base, problems):
    manifest = browser.send("Page.getAppManifest")
    errors = manifest.get("errors", [])
    if errors or not manifest.get("data"):
        problems.append(f"the manifest has errors: {errors}" if errors else "the page names no manifest")
        return
    installability = browser.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
    if installability:
        problems.append(f"the browser would not install the page: {installability}")
    data = json.loads(manifest["data"])
    want = {"name": "冲压小工坊", "orientation": "portrait", "background_color": "#F08A3A", "theme_color": "#F08A3A"}
    for key, value in want.items():
        if data.get(key) != value:
            problems.append(f"the manifest's {key} is {data.get(key)!r}, not {value!r}")
    if not data.get("short_name"):
        problems.append("the manifest has no short name")
    if data.get("display") not in ("standalone", "fullscreen"):
        problems.append(f"the manifest's display is {data.get('display')!r}")
    sizes = set()
    for icon in data.get("icons", []):
        png = urllib.request.urlopen(f"{base}/{icon['src']}").read()
        w, h = struct.unpack(">II", png[16:24]) if png.startswith(b"\x89PNG") else (0, 0)
        if f"{w}x{h}" != icon.get("sizes"):
            problems.append(f"the icon {icon['src']} is {w}x{h}, the manifest says {icon.get('sizes')}")
        sizes.add((icon.get("sizes"), icon.get("purpose", "any")))
    for need in (("192x192", "any"), ("512x512", "any")):
        if need not in sizes:
            problems.append(f"the manifest has no icon of {need[0]} for {need[1]} use")
    if not any(p == "maskable" for _, p in sizes):
        problems.append("the manifest has no maskable icon")
    head = browser.eval("JSON.stringify({theme: (document.querySelector('meta[name=theme-color]') || {}).content,"
                        " touch: (document.querySelector('link[rel=apple-touch-icon]') || {}).href,"
                        " viewport: (document.querySelector('meta[name=viewport]') || {}).content})")
    head = json.loads(head)
    if head.get("theme") != "#F08A3A" or not head.get("touch") or "viewport-fit=cover" not in (head.get("viewport") or ""):
        problems.append(f"the page's head lacks a tag: {head}")
    print(f"appchecks: installable: manifest {data['name']} / {data.get('short_name')}, display {data.get('display')}, "
          f"icons {sorted(sizes)}, {len(errors)} errors, {len(installability)} installability errors", flush=True)


def png_pixels(data):
    """The RGB(A) rows of a small 8-bit PNG, as lists of pixel tuples."""
    import zlib
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I", data[pos:pos + 4])[0], data[pos + 4:pos + 8]
        chunk = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, _, colour = struct.unpack(">IIBB", chunk[:10])
        elif kind == b"IDAT":
            idat += chunk
    size = {2: 3, 6: 4}[colour]
    raw, stride, rows, prev, i = zlib.decompress(idat), width * size, [], bytearray(width * size), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - size] if x >= size else 0
            b, c = prev[x], prev[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, size)])
        prev = line
    return rows


def kept_caches(browser):
    return awaited(browser, "caches.keys()")


def check_offline(browser, base, server, site, problems):
    build = build_of(site)
    if not browser.wait(lambda: awaited(browser, "navigator.serviceWorker.getRegistration().then("
                                                      "r => !!(r && r.active && r.active.state === 'activated'))"), 60):
        problems.append("the service worker did not become active")
        return False
    if not browser.wait(lambda: browser.eval("navigator.serviceWorker.controller !== null"), 20):
        problems.append("the service worker does not control the page")
    caches = kept_caches(browser)
    files = awaited(browser, f"caches.open('stampshop-{build}').then(c => c.keys()).then(k => k.map(r => "
                             "new URL(r.url).pathname.substring(1)))")
    missing = [f for f in offline.KEPT if f not in (files or [])]
    print(f"appchecks: the service worker is active; caches {caches}, build {build} keeps {len(files or [])} files",
          flush=True)
    if caches != [f"stampshop-{build}"] or missing:
        problems.append(f"the kept files: caches {caches}, missing {missing}")
        return False
    # The automation scripts are not the game's: fetched once through the worker, which keeps them.
    for script in ("web_level1.script", "web_record_kept.script"):
        awaited(browser, f"fetch('scripts/{script}').then(r => r.text()).then(t => t.length)")

    browser.send("Network.enable")
    browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    server.offline = True
    try:
        for script, what in (("web_level1.script", "level 1 played to its win"),
                             ("web_record_kept.script", "the record found (level 2)")):
            state, _, _, lines = web.play(browser, base, script, None, 300)
            ok = state["e"] and state["s"] == 0
            print(f"appchecks: offline: {script}: {'passed' if ok else 'FAILED'}: {what} (status {state['s']}, "
                  f"{state['n']} frames)", flush=True)
            if not ok:
                problems.append(f"offline, {script} ended with status {state['s']}")
                for line in (lines + browser.console)[-15:]:
                    print("  | " + line)
                return False
    finally:
        server.offline = False
        browser.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
    return True


def check_update(browser, base, site, problems):
    old = build_of(site)
    databases = awaited(browser, "indexedDB.databases().then(d => d.map(x => x.name).sort())")
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace("</body>", "<!-- rebuilt -->\n</body>"))
    new = offline.write_worker(WORKER_TEMPLATE, site)
    # The next visit still runs the build it has, and fetches the new one beside it.
    browser.send("Page.navigate", url=f"{base}/?seed=1")
    fetched = browser.wait(lambda: awaited(browser, "navigator.serviceWorker.getRegistration().then("
                                                         "r => !!(r && r.waiting))"), 90)
    said = browser.eval("window.stampshop ? stampshop.updates : []") or []
    old_page = browser.eval("document.documentElement.innerHTML.indexOf('rebuilt') < 0")
    print(f"appchecks: update: build {old} -> {new}; the new one fetched: {fetched}, the old page ran: {old_page}, "
          f"the page said {said}", flush=True)
    if not fetched:
        problems.append("the rebuilt page was not fetched on the next visit")
        return
    if "新版本已下载，下次打开时使用" not in said:
        problems.append(f"the page did not say that a new version was fetched (it said {said})")
    if not old_page:
        problems.append("the visit that found the new build already ran it (two builds mixed)")
    # The start after it, as a player's next one (the page closed, then opened): the new build
    # takes over before the game starts, and the record is there.
    browser.send("Page.navigate", url="about:blank")
    browser.idle(2.0)
    state, _, _, lines = web.play(browser, base, "web_record_kept.script", None, 300)
    caches = kept_caches(browser)
    rebuilt = browser.eval("document.documentElement.innerHTML.indexOf('rebuilt') >= 0")
    said = browser.eval("stampshop.updates") or []
    after = awaited(browser, "indexedDB.databases().then(d => d.map(x => x.name).sort())")
    print(f"appchecks: update: the next start: status {state['s']}, new page {rebuilt}, caches {caches}, "
          f"said {said}, storage {databases} -> {after}", flush=True)
    if state["s"] != 0:
        problems.append(f"after the update the record was not found (status {state['s']})")
        for line in (lines + browser.console)[-15:]:
            print("  | " + line)
    if not rebuilt or caches != [f"stampshop-{new}"]:
        problems.append(f"after the update: the new page {rebuilt}, caches {caches} (want only stampshop-{new})")
    if after != databases:
        problems.append(f"the update changed the browser's storage: {databases} -> {after}")


WATCH = ("window.seen = {menus: 0, alive: true}; window.addEventListener('contextmenu', "
         "e => { if (!e.defaultPrevented) seen.menus++; });")
LOOK = ("JSON.stringify({scale: visualViewport.scale, x: scrollX, y: scrollY, top: document.scrollingElement.scrollTop,"
        " selected: String(getSelection()), menus: seen.menus, alive: !!(window.seen && seen.alive)})")
# The page's own defences, for what headless Chromium does not act out even on a plain page (a
# double tap's zoom, a long press's menu and selection, the pull to refresh): the events come
# back refused and the styles that stop the rest are in force.
DEFENCES = ("(() => { const c = document.getElementById('canvas'), s = getComputedStyle(document.body),"
            " refused = t => { const e = new MouseEvent(t, {bubbles: true, cancelable: true}); c.dispatchEvent(e);"
            " return e.defaultPrevented; };"
            " return JSON.stringify({menu: refused('contextmenu'), dblclick: refused('dblclick'),"
            " touchAction: [document.documentElement, document.body, c].map(e => getComputedStyle(e).touchAction),"
            " select: s.userSelect || s.webkitUserSelect, overscroll: s.overscrollBehaviorY}); })()")


class Finger:
    """Touches as a phone's screen sends them (DevTools touch events, through the browser's own
    gesture handling)."""

    def __init__(self, browser):
        self.browser = browser

    def send(self, kind, points):
        self.browser.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.03):
        self.send("touchStart", [{"x": x, "y": y, "id": 1}])
        self.browser.idle(hold)
        self.send("touchEnd", [])

    def swipe(self, x, y0, y1, steps=12):
        self.send("touchStart", [{"x": x, "y": y0, "id": 1}])
        for i in range(1, steps + 1):
            self.browser.idle(0.016)
            self.send("touchMove", [{"x": x, "y": y0 + (y1 - y0) * i / steps, "id": 1}])
        self.send("touchEnd", [])

    def pinch(self, x, y, d0, d1, steps=12):
        self.send("touchStart", [{"x": x - d0, "y": y, "id": 1}, {"x": x + d0, "y": y, "id": 2}])
        for i in range(1, steps + 1):
            self.browser.idle(0.016)
            d = d0 + (d1 - d0) * i / steps
            self.send("touchMove", [{"x": x - d, "y": y, "id": 1}, {"x": x + d, "y": y, "id": 2}])
        self.send("touchEnd", [])


GESTURES = [
    ("pinch", lambda f: f.pinch(196, 420, 40, 160)),
    ("double tap", lambda f: (f.tap(196, 420), f.browser.idle(0.1), f.tap(196, 420))),
    ("long press", lambda f: f.tap(120, 300, hold=1.5)),
    ("swipe down", lambda f: f.swipe(196, 150, 700)),
    ("swipe up", lambda f: f.swipe(196, 700, 150)),
    # The same beside the game's screen, on the page's own letter-box (the canvas's handlers
    # refuse the browser what lands on the canvas; the page must refuse the rest).
    ("pinch beside the screen", lambda f: f.pinch(196, 815, 40, 160)),
    ("swipe down from the top edge", lambda f: f.swipe(196, 20, 600)),
    ("swipe up from the bottom edge", lambda f: f.swipe(196, 840, 300)),
]


def gestures(browser):
    """What each gesture did: the page's zoom, scroll, selection and menus after it."""
    finger, done = Finger(browser), {}
    for name, gesture in GESTURES:
        gesture(finger)
        browser.idle(0.6)
        done[name] = json.loads(browser.eval(LOOK))
        browser.send("Emulation.setPageScaleFactor", pageScaleFactor=1)  # the next one from the start
        browser.eval("scrollTo(0, 0)")
    return done


def check_touch(base, shot_dir, problems):
    browser, profile = web.fresh_browser(window="393x851", ratio=2.75, mobile=True)
    try:
        # A plain page first: the same gestures must zoom and scroll it, or the check sees nothing.
        plain = '<meta name="viewport" content="width=device-width"><p>' + " ".join(["文字"] * 3000) + "</p>"
        browser.send("Page.navigate", url="data:text/html;charset=utf-8," + urllib.request.quote(plain))
        browser.idle(1.0)
        browser.eval(WATCH)
        control = gestures(browser)
        if control["pinch"]["scale"] <= 1.01 or control["swipe up"]["y"] <= 0:
            problems.append(f"a plain page did not zoom or scroll under the same gestures ({control}): "
                            "the check cannot see them")
        # As launched from the home screen: the phone's whole viewport, no browser bars (headless
        # Chromium has none; it cannot pretend the display mode "standalone" itself).
        browser.send("Page.navigate", url=f"{base}/?seed=1")
        if not browser.wait(lambda: browser.eval("window.stampshop && stampshop.lines.some("
                                                      "l => l.indexOf('/progress=1') >= 0)"), 120):
            problems.append("the game did not start on the phone's screen")
            return
        browser.idle(4.0)  # the street's arrival, up to the level-enter screen's buttons
        if shot_dir:
            os.makedirs(shot_dir, exist_ok=True)
            browser.screenshot(os.path.join(shot_dir, "50-phone-installed-launch.png"))
        # The letter-box in the page's orange: a column down the middle of the page has the orange
        # at both ends and no black anywhere (the game's art has none).
        strip = browser.send("Page.captureScreenshot", format="png",
                             clip={"x": 196, "y": 0, "width": 1, "height": 851, "scale": 1})
        column = [row[0] for row in png_pixels(base64.b64decode(strip["data"]))]
        orange = lambda p: all(abs(a - b) <= 3 for a, b in zip(p, (240, 138, 58)))  # noqa: E731
        black = sum(1 for p in column if max(p) < 16)
        if not (orange(column[0]) and orange(column[-1])) or black:
            problems.append(f"the letter-box is not the page's orange: the ends {column[0]}, {column[-1]}, "
                            f"{black} black pixels down the middle")
        box = browser.eval('JSON.stringify(document.getElementById("canvas").getBoundingClientRect())')
        print(f"appchecks: a phone's screen (393x851 at a pixel ratio of 2.75): the canvas at {box}; down the middle "
              f"{len(column)} pixels, {black} black, the ends {column[0]} and {column[-1]}", flush=True)
        browser.eval(WATCH)
        frames = browser.eval("stampshop.frames")
        done = gestures(browser)
        moved = browser.eval("stampshop.frames") - frames
        for name, seen in done.items():
            wrong = [what for what, bad in (("zoomed", abs(seen["scale"] - 1) > 0.01),
                                            ("scrolled", seen["x"] or seen["y"] or seen["top"]),
                                            ("selected text", seen["selected"]),
                                            ("opened a menu", seen["menus"]),
                                            ("reloaded the page", not seen["alive"])) if bad]
            if wrong:
                problems.append(f"a {name} {', '.join(wrong)}: {seen}")
        defences = json.loads(browser.eval(DEFENCES))
        if not (defences["menu"] and defences["dblclick"] and defences["touchAction"] == ["none"] * 3
                and defences["select"] == "none" and defences["overscroll"] == "none"):
            problems.append(f"the page's defences against the browser's gestures are not all on: {defences}")
        print(f"appchecks: touch: {', '.join(g[0] for g in GESTURES)}: "
              f"{'FAILED' if any(p.startswith('a ') for p in problems) else 'nothing of the browser happened'} "
              f"(a plain page: zoom {control['pinch']['scale']:.2f}, scroll {control['swipe up']['y']}); "
              f"the game drew {moved} frames meanwhile; the page's defences {defences}", flush=True)
        if moved <= 0:
            problems.append("the game stopped under the gestures")
        check_sound(browser, problems)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def check_sound(browser, problems):
    state = "(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none')"
    if not browser.wait(lambda: browser.eval(state) == "running", 30):
        problems.append(f"the page's sound never ran (its state: {browser.eval(state)})")
        return
    results = {}
    for how in ("the page shown again", "a touch"):
        awaited(browser, "Module.SDL2.audioContext.suspend()")
        if how == "the page shown again":
            set_visible(browser, False)
            browser.idle(0.5)
            hidden_state = browser.eval(state)
            set_visible(browser, True)
            if hidden_state != "suspended":
                problems.append(f"the sound was asked back while the page was hidden ({hidden_state})")
        else:
            point = [{"x": 30, "y": 100, "id": 7}]
            browser.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
            browser.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        results[how] = browser.wait(lambda: browser.eval(state) == "running", 5)
        if not results[how]:
            problems.append(f"the sound did not come back after {how} (state {browser.eval(state)})")
    print(f"appchecks: sound suspended, then back after: {results}", flush=True)


def check_awake(base, problems):
    """web_awake.script with the page sent to the background from here: the screen's wake lock
    held in the running level only (the marks keep its state as each came)."""
    browser, profile = web.fresh_browser()
    try:
        try:
            browser.send("Browser.grantPermissions", origin=base, permissions=["wakeLockScreen"])
        except RuntimeError as err:
            print(f"appchecks: awake: the wake lock cannot be granted here ({err})", flush=True)
        browser.send("Page.navigate", url=f"{base}/?script=web_awake.script&seed=1")
        marks = lambda: browser.eval("window.stampshop ? stampshop.marks : []") or []  # noqa: E731
        if not browser.wait(lambda: any("running level" in m["text"] for m in marks()), 90):
            problems.append("web_awake.script did not reach the running level")
            return
        if not browser.eval("'wakeLock' in navigator"):
            print("appchecks: awake: this browser has no screen wake lock; the page asks nothing", flush=True)
        set_visible(browser, False)
        browser.wait(lambda: browser.eval("stampshop.ended"), 60)
        set_visible(browser, True)
        status = browser.eval("stampshop.status")
        seen = {m["text"][len("web: awake "):]: m.get("awake") for m in marks() if m["text"].startswith("web: awake ")}
        awake = json.loads(browser.eval("JSON.stringify(stampshop.awake)"))
        print(f"appchecks: awake: the wake lock held {seen} (status {status}; {awake})", flush=True)
        want = {"on the level-enter screen": False, "in the running level": True, "in the paused level": False}
        if status != 0 or seen != want:
            problems.append(f"the screen's wake lock: {seen}, want {want} (status {status}, {awake})")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def first_visits(base, server, site, problems):
    """One browser profile from its first visit: installable, offline, then an update."""
    browser, profile = web.fresh_browser()
    try:
        state, _, _, _ = web.play(browser, base, "web_smoke.script", None, 120)
        if state["s"] != 0:
            problems.append(f"the first visit ended with status {state['s']}")
        check_installable(browser, base, problems)
        if check_offline(browser, base, server, site, problems):
            check_update(browser, base, site, problems)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--shot-dir", default=None)
    ap.add_argument("--touch-only", action="store_true", help="only the phone's screen: touch, sound, awake")
    args = ap.parse_args()
    live = tempfile.mkdtemp(prefix="stampshop-site-")
    shutil.copytree(os.path.abspath(args.site), live, dirs_exist_ok=True)
    server, port = web.serve(live)
    base = f"http://127.0.0.1:{port}"
    problems = []
    try:
        if not args.touch_only:
            first_visits(base, server, live, problems)
        check_touch(base, args.shot_dir, problems)
        check_awake(base, problems)
    finally:
        server.shutdown()
        shutil.rmtree(live, ignore_errors=True)
    for p in problems:
        print("appchecks: FAILED: " + p, flush=True)
    if not problems:
        print("appchecks: passed (installable, offline, updates, touch, sound, screen awake)", flush=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
