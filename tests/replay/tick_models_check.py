#!/usr/bin/env python3
"""The tick models and the terminal's history files, through the program.

    tick_models_check.py --replay build/native/tradelib-replay --work DIR

On the benchmarks' generated M1 history (two-fold, with its 8 lines):
- a replay whose bars are written with --export-hst replays the same from
  the .hst file as from the CSV it came from (the bundled USDJPY H4 fixture);
- m1-ohlc on the M1 file alone (its H1 bars made of it) and on its H1
  resample given as --history trade the same, at 100% modelling quality;
- a tick file holding each M1 bar's four ticks, 15 s apart, with an Ask the
  default spread above, trades as m1-ohlc does.
"""

import argparse
import csv
import os
import pathlib
import shutil
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
REPLAY = None
WORK = None


def run(*arguments):
    result = subprocess.run([REPLAY, *map(str, arguments)], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"{arguments} failed ({result.returncode}): {result.stderr}")
    return result


def text(folder, name):
    return (folder / name).read_text()


def figures(summary):
    """The summary's figures: what stands before the run's record, which names the files and options."""
    return summary.split("\nrun: ", 1)[0]


def without_model(summary):
    return "".join(line for line in figures(summary).splitlines(True) if not line.startswith("model: "))


def bar_ticks(row):
    """The four prices a bar is replayed through: the open, the nearer extreme, the other, the close."""
    open_, high, low, close = (float(row[i]) for i in (2, 3, 4, 5))
    extremes = [low, high] if open_ - low <= high - open_ else [high, low]
    return [row[2], *(row[3] if price == high else row[4] for price in extremes), row[5]]


class TickModelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        WORK.mkdir(parents=True)
        subprocess.run([sys.executable, ROOT / "benchmarks" / "generate_history.py", "--times", "2", "--lines", "8",
                        "--out", WORK], check=True, capture_output=True)
        cls.m1 = WORK / "EURUSD1.csv"
        cls.lines = WORK / "lines-8.txt"

    def test_an_hst_file_replays_as_the_csv_it_came_from(self):
        fixtures = ROOT / "tests" / "replay" / "fixtures"
        hst = WORK / "USDJPY240.hst"
        common = ["--lines", fixtures / "USDJPY240-lines.txt"]
        run("--history", fixtures / "USDJPY240.csv", *common, "--export-hst", hst, "--out", WORK / "from-csv")
        run("--history", hst, *common, "--out", WORK / "from-hst")
        for name in ("summary.txt", "trades.csv", "orders.csv"):
            made, read = text(WORK / "from-hst", name), text(WORK / "from-csv", name)
            if name == "summary.txt":
                made, read = figures(made), figures(read)
            self.assertEqual(made, read, name)
        shown = run("--history", hst, "--show-settings").stdout
        for setting in ("symbol = USDJPY", "timeframe = H4", "digits = 3"):
            self.assertIn(setting, shown)

    def test_m1_bars_alone_and_with_their_h1_resample_trade_the_same(self):
        h1 = WORK / "EURUSD60.hst"
        alone = WORK / "m1-alone"
        run("--model", "m1-ohlc", "--ticks", self.m1, "--lines", self.lines, "--export-hst", h1, "--out", alone)
        given = WORK / "m1-with-h1"
        run("--history", h1, "--model", "m1-ohlc", "--ticks", self.m1, "--lines", self.lines, "--out", given)
        for name in ("summary.txt", "trades.csv"):
            made, read = text(given, name), text(alone, name)
            if name == "summary.txt":
                made, read = figures(made), figures(read)
            self.assertEqual(made, read, name)
        self.assertIn("model: m1-ohlc, modelling quality 100.00% (125 of 125 bars from M1 bars)", text(alone, "summary.txt"))
        self.assertIn('"modelling_quality": 100.00', text(alone, "summary.json"))
        # The chart's own four ticks settle some bars otherwise.
        chart = WORK / "chart-ohlc"
        run("--history", h1, "--lines", self.lines, "--out", chart)
        self.assertNotEqual(text(chart, "trades.csv"), text(alone, "trades.csv"))

    def test_ticks_of_each_m1_bar_trade_as_the_m1_bars(self):
        ticks = WORK / "EURUSD-ticks.csv"
        with open(self.m1) as source, open(ticks, "w") as out:
            out.write("Time,Bid,Ask\n")
            for row in csv.reader(source):
                if not row or not row[0][0].isdigit():
                    continue
                for second, bid in zip((0, 15, 30, 45), bar_ticks(row)):
                    ask = f"{float(bid) + 0.0001:.5f}"
                    out.write(f"{row[0]} {row[1]}:{second:02d}.000,{bid},{ask}\n")
        m1 = WORK / "m1-ohlc"
        run("--model", "m1-ohlc", "--ticks", self.m1, "--lines", self.lines, "--out", m1)
        tick = WORK / "ticks"
        run("--model", "ticks", "--ticks", ticks, "--lines", self.lines, "--set", "symbol=EURUSD", "--out", tick)
        self.assertEqual(without_model(text(tick, "summary.txt")), without_model(text(m1, "summary.txt")))
        self.assertIn("model: ticks, modelling quality 100.00%", text(tick, "summary.txt"))
        # The same trades; the lists show times to the minute, where the ticks' seconds do not show.
        self.assertEqual(text(tick, "trades.csv"), text(m1, "trades.csv"))
        self.assertGreater(text(m1, "trades.csv").count("\n"), 5)

def main():
    global REPLAY, WORK
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    arguments, rest = parser.parse_known_args()
    REPLAY = os.path.abspath(arguments.replay)
    WORK = arguments.work.resolve()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
