#!/usr/bin/python3
"""The web build in a real browser (headless chromium through chromedriver):

1. a first start opens the game with nothing stored;
2. with the first cable reached (level 1 in the player's folder, as an earlier visit leaves
   it), the page starts there; the plug is lifted into its socket by a finger (touch
   events), the title is tapped away with the mouse and the plug goes in again with it
   (the moves of tests/play/plug-into-socket.jsonl, which the desktop tests play too);
3. the rise to level 2 is in IndexedDB: a reload starts the button and reads it back;
4. what the page showed with the plug in, and at the button, matches the desktop game's
   pictures of the same moments in their main shapes (the headless runner draws those).

    tests/web/browser_test.py [--web build/web] [--runner build/release/tools/run]

Exit 0 when it passed, 1 when it failed, 77 with a line saying why when it cannot run here.
Pictures go to build/web-test/.
"""
import argparse
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
SKIP = 77
SCREEN = (1280, 720)
PREFS = "/prefs/LooseEnds/LooseEnds/prefs.json"
INPUT = ROOT / "tests/play/plug-into-socket.jsonl"
# Script time (s) of the desktop's pictures: the plug in its socket after the first lift,
# before the title shows; and the button two seconds after a start there.
PLUG_IN_AT = 4.0
BUTTON_AT = 2.0

try:
    from PIL import Image
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.pointer_input import PointerInput
except ImportError as missing:
    print(f"web test skipped: {missing.name} is not installed (scripts/setup installs "
          "python3-selenium and python3-pil)")
    sys.exit(SKIP)

sys.dont_write_bytecode = True  # no __pycache__ in the clone
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import shapes  # noqa: E402
import gestures  # noqa: E402


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Page:
    """The game's page in one browser profile (IndexedDB lives as long as the profile)."""

    def __init__(self, url, profile):
        options = webdriver.ChromeOptions()
        for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                    "--autoplay-policy=no-user-gesture-required", "--lang=en-US",
                    f"--user-data-dir={profile}", f"--window-size={SCREEN[0]},{SCREEN[1]}"):
            options.add_argument(arg)
        options.binary_location = shutil.which("chromium")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.url = url
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")),
                                       options=options)
        # The page's own size, whatever the window's frame takes: the desktop's 1280 × 720.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": SCREEN[0], "height": SCREEN[1], "deviceScaleFactor": 1, "mobile": False})
        self.console = []

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, timeout=60):
        """Loads (or reloads) the page; back when the game drew its first frame."""
        self.driver.get(self.url)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.js("return typeof Module === 'undefined' ? null : "
                            "[Module.gameState || null, document.getElementById('status').textContent]")
            if state and state[0] == "running":
                return time.monotonic()
            if state and state[0] in ("failed", "ended"):
                raise Failure(f"the game stopped while starting: {state[1]}")
            time.sleep(0.05)
        raise Failure(f"no first frame within {timeout} s; the page says "
                      f"{self.js('return document.body.innerText')!r}")

    def prefs(self):
        text = self.js("try { return FS.readFile(arguments[0], {encoding: 'utf8'}); }"
                       " catch (e) { return null; }", PREFS)
        return None if text is None else json.loads(text)

    def prefs_saved(self):
        return self.js("return [Module.prefsSaves, Module.prefsPending]")

    def wait_saved_after(self, saves, timeout=10):
        """Until a write to IndexedDB that began after `saves` completed ones is done."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            done, pending = self.prefs_saved()
            if done > saves and not pending:
                return
            time.sleep(0.05)
        raise Failure("the player's folder was not written to IndexedDB within "
                      f"{timeout} s (writes done: {self.prefs_saved()})")

    def screenshot(self, path):
        png = self.driver.get_screenshot_as_png()
        path.write_bytes(png)
        return Image.open(io.BytesIO(png))

    def pointer(self, kind):
        return PointerInput(interaction.POINTER_TOUCH if kind == "touch"
                            else interaction.POINTER_MOUSE, kind)

    def perform(self, gesture, kind):
        """One gesture of the script as pointer events: down, its moves, up, each at its
        time after the one before."""
        device = self.pointer(kind)
        actions = ActionBuilder(self.driver, mouse=device)
        previous = None
        for step in gesture:
            x, y = gestures.to_page(step["at"], SCREEN)
            wait_ms = 0 if previous is None else int(round((step["t"] - previous) * 1000))
            if step["event"] == "touchDown":
                device.create_pointer_move(duration=0, x=x, y=y, origin="viewport")
                device.create_pointer_down(button=0)
            elif step["event"] == "touchMove":
                device.create_pointer_move(duration=wait_ms, x=x, y=y, origin="viewport")
            else:
                if wait_ms:
                    device.create_pause(wait_ms / 1000)
                device.create_pointer_move(duration=0, x=x, y=y, origin="viewport")
                device.create_pointer_up(button=0)
            previous = step["t"]
        actions.perform()

    def close(self):
        try:
            self.console = self.driver.get_log("browser")
        except WebDriverException:
            pass
        self.driver.quit()


def desktop_picture(runner, out, name, args, at):
    """The desktop game's picture of a moment, from the headless runner (real renderer)."""
    with tempfile.TemporaryDirectory() as prefs:
        path = out / f"desktop-{name}.png"
        result = subprocess.run(
            [str(runner), "--prefs", prefs, "--seed", "3", "--screen", f"{SCREEN[0]}x{SCREEN[1]}",
             "--seconds", str(at + 0.5), "--screenshot", str(path), "--at", str(at), *args],
            capture_output=True, text=True)
        check(result.returncode == 0 and path.exists(),
              f"the runner made no picture of {name} (exit {result.returncode}): {result.stderr[-400:]}")
        return Image.open(path)


def wait_until_like(page, reference, name, out, timeout=20):
    """Until the page shows what the desktop's picture shows (the page's game keeps its own
    time, so moments are matched by sight rather than by the clock); its picture is saved
    as web-NAME.png. A timeout fails with the closest picture saved instead."""
    best, best_shot = -1.0, None
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        shot = page.screenshot(out / f"web-{name}.png")
        value = shapes.overlap(shot, reference)
        if value >= shapes.SAME:
            return value
        if value > best:
            best, best_shot = value, shot
    if best_shot is not None:
        best_shot.save(out / f"web-{name}.png")
    raise Failure(f"within {timeout} s the page never looked like the desktop at {name} "
                  f"(closest overlap {best:.2f} < {shapes.SAME}); see {out}")


def play(page, runner, out):
    script = gestures.load(INPUT)
    kinds = ["touch", "mouse", "mouse"]
    check(len(script) == len(kinds), f"{INPUT.name} has {len(script)} gestures, not {len(kinds)}")
    level1 = ["--level", "1", "--input", str(INPUT)]
    # What the desktop shows just before each gesture, with the plug in, and at the button.
    before = [desktop_picture(runner, out, f"before-{g[0]['t']}", level1, g[0]["t"] - 0.1)
              for g in script]
    plugged = desktop_picture(runner, out, "plug-in", level1, PLUG_IN_AT)
    button = desktop_picture(runner, out, "button", ["--level", "2"], BUTTON_AT)
    # The measure tells these moments apart, or matching by it would prove nothing.
    for name, a, b in (("the plug on the floor and in", before[0], plugged),
                       ("the title and the plug in", before[1], plugged),
                       ("the plug in and the button", plugged, button)):
        value = shapes.overlap(a, b)
        check(value < shapes.SAME, f"the desktop's pictures of {name} count as alike "
              f"({value:.2f}): the comparison cannot tell moments apart")

    # 1. A first start: nothing stored.
    page.open()
    check(page.prefs() in (None, {}),
          f"a first start finds stored preferences already: {page.prefs()}")

    # 2. The first cable reached, as an earlier visit leaves the folder.
    saves = page.prefs_saved()[0]
    page.js("FS.mkdirTree(arguments[0].replace(/\\/[^/]*$/, ''));"
            "FS.writeFile(arguments[0], arguments[1]); Module.savePrefs();",
            PREFS, json.dumps({"levelProgress": 1}))
    page.wait_saved_after(saves)
    page.open()
    check(page.prefs() == {"levelProgress": 1}, f"the reload lost the folder: {page.prefs()}")

    saves = page.prefs_saved()[0]
    matched = {}
    for index, (gesture, kind, picture) in enumerate(zip(script, kinds, before)):
        wait_until_like(page, picture, f"before-{gesture[0]['t']}", out)
        page.perform(gesture, kind)
        if index == 0:
            matched["plug in"] = wait_until_like(page, plugged, "plug-in", out)

    # 3. Level 2 stored, and in IndexedDB: the reload starts at the button and reads it.
    deadline = time.monotonic() + 10
    while (page.prefs() or {}).get("levelProgress") != 2 and time.monotonic() < deadline:
        time.sleep(0.1)
    check((page.prefs() or {}).get("levelProgress") == 2,
          f"after the second plug-in the stored progress is {page.prefs()}, not level 2")
    page.wait_saved_after(saves)
    page.open()
    check((page.prefs() or {}).get("levelProgress") == 2,
          f"after the reload the stored progress is {page.prefs()}, not level 2")
    matched["button"] = wait_until_like(page, button, "button", out)
    return matched


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=str(ROOT / "build/web"))
    parser.add_argument("--runner", default=str(ROOT / "build/release/tools/run"))
    options = parser.parse_args()
    for tool in ("chromium", "chromedriver"):
        if not shutil.which(tool):
            print(f"web test skipped: {tool} is not installed (scripts/setup installs it)")
            return SKIP
    web = pathlib.Path(options.web)
    if not (web / "index.html").exists():
        print(f"web test failed: no web build in {web} (scripts/web --build makes it)")
        return 1
    out = ROOT / "build/web-test"
    out.mkdir(parents=True, exist_ok=True)

    server = subprocess.Popen(["/usr/bin/python3", str(ROOT / "scripts/web-serve"), str(web), "0"],
                              stdout=subprocess.PIPE, text=True, env={**os.environ, "LE_WEB_QUIET": "1"})
    page = None
    try:
        url = server.stdout.readline().split(" on ")[-1].strip()
        with tempfile.TemporaryDirectory() as profile:
            page = Page(url, profile)
            try:
                matched = play(page, pathlib.Path(options.runner), out)
            finally:
                page.close()
        print("web test: shapes shared with the desktop's pictures: " +
              ", ".join(f"{name} {value:.2f}" for name, value in matched.items()))
    except Failure as failure:
        print(f"web test failed: {failure}")
        if page:
            for entry in page.console[-20:]:
                print("  console:", entry.get("message", "")[:300])
        return 1
    finally:
        server.kill()
        server.wait()
    print(f"web test passed (pictures in {out})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
