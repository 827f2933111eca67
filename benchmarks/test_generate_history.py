#!/usr/bin/env python3
"""The generated history and lines replay as they are meant to: read without a
warning as EURUSD M1 with 5 digits, at the generated bar count and span, with
both sides traded (so the lines lie where the prices cross them).

    test_generate_history.py --replay build/native/tradelib-replay --work DIR
"""

import argparse
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # leaves no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_history  # noqa: E402

REPLAY = None
WORK = None
# Two repetitions: the second is the mirrored one, whose first bar follows the
# last bar of the first.
TIMES, LINES = 2, 80


def run(*arguments):
    return subprocess.run([REPLAY, *arguments], capture_output=True, text=True, check=False)


class GeneratedHistoryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.history, cls.lines, cls.bars = generate_history.generate(TIMES, LINES, WORK)
        cls.inputs = ["--history", cls.history, "--lines", cls.lines]

    def test_settings_come_from_the_file_without_a_warning(self):
        shown = run(*self.inputs, "--show-settings")
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "")
        for setting in ("symbol = EURUSD", "timeframe = M1", "digits = 5"):
            self.assertIn(setting + "\n", shown.stdout)

    def test_replays_every_bar_and_trades_both_sides(self):
        replay = run(*self.inputs, "--out", os.path.join(WORK, "out"))
        self.assertEqual(replay.returncode, 0, replay.stderr)
        self.assertEqual(replay.stderr, "")
        self.assertEqual(self.bars, TIMES * 3728)
        self.assertIn(f"replay of EURUSD: {self.bars} bars from 2010.01.01 00:00 to 2010.01.06 04:15, {LINES} lines",
                      replay.stdout)
        summary = dict(line.split(": ", 1) for line in replay.stdout.splitlines() if ": " in line)
        for side in ("short positions (won %)", "long positions (won %)"):
            self.assertGreater(int(summary[side].split()[0]), 0, side)

    def test_the_same_arguments_write_the_same_files(self):
        again = os.path.join(WORK, "again")
        history, lines, _ = generate_history.generate(TIMES, LINES, again)
        for first, second in ((self.history, history), (self.lines, lines)):
            with open(first, "rb") as one, open(second, "rb") as other:
                self.assertEqual(one.read(), other.read(), second)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--replay", required=True)
    parser.add_argument("--work", required=True)
    args, rest = parser.parse_known_args()
    REPLAY, WORK = args.replay, args.work
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=[sys.argv[0], *rest])
