#!/usr/bin/env python3
"""Opens a sweep's sweep.html in headless Chromium and checks what it shows.

    sweep_browser_check.py --chromium PATH --replay TOOL --work DIR

Runs a sweep of 100 passes over two settings into DIR/sweep. The page must
open without a single console message or refused request; its heat map must
hold a cell for every pair of the two settings' values; its table a row for
every row of sweep.csv, which a click on the pass column's heading sorts by
pass. A screenshot is left in DIR for a person to look at.
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import csv
import html
import json
import pathlib
import re
import subprocess
import sys

from browser_check import chromium  # the report's own check, beside this one


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    arguments = parser.parse_args()
    work = arguments.work.resolve()
    work.mkdir(parents=True, exist_ok=True)
    out = work / "sweep"
    subprocess.run([arguments.replay, "--sweep", "--vary", "factor=0:18:2", "--vary", "spread=0:45:5", "--jobs", "4",
                    "--out", str(out)], check=True, capture_output=True)
    page = out / "sweep.html"
    with open(out / "sweep.csv", newline="") as table:
        rows = list(csv.DictReader(table))
    failures = []

    dom, console = chromium(arguments.chromium, ["--dump-dom"], page.as_uri() + "#check", work)
    found = re.search(r'<pre id="self-check">(.*?)</pre>', dom, re.S)
    if not found:
        print("the page wrote no self-check block", file=sys.stderr)
        return 1
    check = json.loads(html.unescape(found.group(1)))
    print("self-check:", json.dumps(check))
    if console:
        failures.append("the page wrote to the console:\n  " + "\n  ".join(console))
    if check["rows"] != len(rows):
        failures.append(f"the table shows {check['rows']} rows, sweep.csv holds {len(rows)}")
    if check["cells"] != 100:
        failures.append(f"the heat map shows {check['cells']} cells, 100 expected")
    if not check["sorted"] or check["firstPass"] != 1:
        failures.append("a click on the pass heading did not sort the table by pass")
    if f'Pass {rows[0]["pass"]} (' not in dom:
        failures.append(f"the page does not name pass {rows[0]['pass']} the best")

    picture = work / "sweep.png"
    picture.unlink(missing_ok=True)
    _, console = chromium(arguments.chromium, [f"--screenshot={picture}"], page.as_uri(), work)
    if not picture.exists() or picture.stat().st_size < 10000:
        failures.append(f"no screenshot {picture}")
    else:
        print(f"screenshot: {picture}")
    if console:
        failures.append("the page wrote to the console for the screenshot:\n  " + "\n  ".join(console))

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
