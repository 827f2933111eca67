#!/usr/bin/env python3
"""Writes the trader target's seeds for the faults it was made to find.

Each seed is the input that fuzz/targets/trader_fuzz.cpp reads as: one BUY
booked 200 points in profit (the first level of the default profit-cover
plan reached), no lines, no bars, one tick whose row, if any, is reported
done; and one cell or argument an Expert Advisor can get wrong. The byte
layout follows the order in which the target takes its numbers: a whole
number in [low, high] is a little-endian uint32 holding value - low, a price
offset one signed byte.

Usage: fuzz/make_trader_seeds.py [folder]   (default: fuzz/corpus/trader)
"""
import os
import struct
import sys


class Seed:
    def __init__(self):
        self.data = b""

    def whole(self, low, value):
        self.data += struct.pack("<I", value - low)
        return self

    def offset(self, steps):
        self.data += struct.pack("<b", steps)
        return self


def seed(symbol_index=0, corruption=None, stop_loss=False):
    """corruption: (case, [(low, value), ...]) as the target's corrupt() takes it;
    stop_loss: the buy has one at 1.18000, so that a new one is compared with it."""
    s = Seed()
    s.whole(-2, symbol_index).whole(0, 0).whole(0, 0)  # symbol row, no extra row, stop level 0
    s.whole(0, 0)  # the default settings
    s.whole(0, 0)  # no lines
    s.whole(0, 1)  # one order:
    s.whole(1, 1).whole(0, 1).whole(0, 0)  # ticket 1001, a market order, BUY
    s.whole(1, 25).whole(0, 0)  # 0.25 lots, starting lots the same
    s.offset(-20)  # open 1.19800
    if stop_loss:
        s.whole(0, 1).offset(-100)
    else:
        s.whole(0, 0)
    s.whole(0, 0).whole(0, 0)  # no take profit, its own first ticket
    s.whole(-1, -1)  # no cover level reached
    s.whole(0, 1)  # memory as trMemoryReset leaves it
    s.whole(0, 0)  # no bars
    s.whole(0, 1)  # every argument as a terminal hands it over
    if corruption is None:
        s.whole(0, 1)
    else:
        case, values = corruption
        s.whole(0, 0).whole(1, 1).whole(0, case)
        for low, value in values:
            s.whole(low, value)
    s.whole(1, 1)  # one tick:
    s.offset(0).whole(0, 1)  # Bid 1.20000, Ask 1.20001: 200 points of profit
    s.whole(0, 1).whole(0, 1)  # no corruption before it, a full action array
    s.whole(0, 100).whole(0, 100)  # info and debug of 100 ints
    # The row, reported done with what it asked for.
    s.whole(0, 1).whole(0, 1).whole(0, 3).whole(0, 0).whole(0, 0).whole(0, 10).whole(0, 50).whole(0, 0)
    s.whole(0, 1).whole(0, 1)  # no made-up outcome, no forget
    return s.data


SPECIAL_INT = {5000: 15, 2**31 - 1: 16, -6: 2, -7: 3, -2**31: 17}
SPECIAL_DOUBLE = {"nan": 0, "inf": 2}
COVER_IDX_FIELD = 2  # TL_ORDER_COVER_IDX among the integer fields the target corrupts
DIGITS_CELL = 3  # TL_MARKET_DIGITS

SEEDS = {
    "cover-plan-read-at-the-symbol-row-1": seed(symbol_index=1),
    "cover-plan-read-at-the-symbol-row-2": seed(symbol_index=2),
    "count-all-5000": seed(corruption=(1, [(0, SPECIAL_INT[5000])])),
    "count-all-int-max": seed(corruption=(1, [(0, SPECIAL_INT[2**31 - 1])])),
    "cover-index-minus-6": seed(corruption=(3, [(0, 0), (0, COVER_IDX_FIELD), (0, SPECIAL_INT[-6])])),
    "cover-index-int-min": seed(corruption=(3, [(0, 0), (0, COVER_IDX_FIELD), (0, SPECIAL_INT[-2**31])])),
    "digits-nan": seed(corruption=(0, [(0, DIGITS_CELL), (0, SPECIAL_DOUBLE["nan"])]), stop_loss=True),
    "digits-infinite": seed(corruption=(0, [(0, DIGITS_CELL), (0, SPECIAL_DOUBLE["inf"])]), stop_loss=True),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "trader")
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
