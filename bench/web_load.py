#!/usr/bin/python3
"""The web build's load: what a player downloads (the bytes the browser received for the
page, the module and the data package, compressed as the server sends them) and the time
from the start of navigation to the first frame the game drew (Module.firstFrameAt, when
it takes input), in headless chromium with a fresh profile (an empty cache) each time.

    bench/web_load.py [--web build/web] [--runs 5]

Prints one line per load and the medians. Software WebGL (SwiftShader) draws the frames,
so a machine's GPU browser is faster; the figure is for comparing builds.
"""
import argparse
import pathlib
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.dont_write_bytecode = True  # no __pycache__ in the clone
sys.path.insert(0, str(ROOT / "tests/web"))
import browser_test  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=str(ROOT / "build/web"))
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    server = subprocess.Popen(["/usr/bin/python3", str(ROOT / "scripts/web-serve"), options.web, "0"],
                              stdout=subprocess.PIPE, text=True,
                              env={"LE_WEB_QUIET": "1", "PATH": "/usr/bin:/bin"})
    try:
        url = server.stdout.readline().split(" on ")[-1].strip()
        frames, sizes = [], []
        for run in range(options.runs):
            with tempfile.TemporaryDirectory() as profile:
                page = browser_test.Page(url, profile)
                try:
                    page.open()
                    first = page.js("return Module.firstFrameAt")
                    received = page.js(
                        "return performance.getEntriesByType('navigation')"
                        ".concat(performance.getEntriesByType('resource'))"
                        ".reduce(function (sum, e) { return sum + e.transferSize; }, 0)")
                finally:
                    page.close()
            frames.append(first / 1000)
            sizes.append(received / 1e6)
            print(f"load {run + 1}: first frame at {frames[-1]:.2f} s, {sizes[-1]:.2f} MB received")
        print(f"median: first frame at {statistics.median(frames):.2f} s, "
              f"{statistics.median(sizes):.2f} MB received")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
