"""Runs the Expert Advisor in the MQL4 runner and compares its trade list
(and with --expected-orders its order events: opens, modifies, partial
closes and closes) with the replay's expected ones, as far as a terminal sees
them: the broker knows an order's comment (the line's name) but not the
trader's command kind, and knows a close or a modify by the Expert Advisor
but not the trader's reason for it. So the replay's entry keeps its first
word and every reason other than stopLoss, takeProfit and endOfData reads
"expert"; all else compares byte for byte. The run must also end without a
critical error, failed operation or U+FFFD in the journal.

    check_ea_trades.py --expected trades.csv --out OUT.csv
                       [--expected-orders orders.csv --orders-out OUT.csv] -- RUNNER ARGS...
"""

import argparse
import csv
import io
import subprocess
import sys


def seen_by_terminal(expected_text):
    rows = list(csv.reader(io.StringIO(expected_text)))
    out = [",".join(rows[0])]
    for row in rows[1:]:
        if row[9] not in ("stopLoss", "takeProfit", "endOfData"):
            row[9] = "expert"
        row[14] = row[14].split(" ")[0]
        out.append(",".join(row))
    return "\n".join(out) + "\n"


def orders_seen_by_terminal(expected_text):
    rows = list(csv.reader(io.StringIO(expected_text)))
    out = [",".join(rows[0])]
    for row in rows[1:]:
        if row[1] == "open":
            row[10] = row[10].split(" ")[0]
        elif row[1] != "close" or row[10] not in ("stopLoss", "takeProfit", "endOfData"):
            row[10] = "expert"
        out.append(",".join(row))
    return "\n".join(out) + "\n"


def compare(path, actual, expected, faults):
    if actual == expected:
        return
    for number, (a, e) in enumerate(zip(actual.splitlines(), expected.splitlines()), 1):
        if a != e:
            faults.append(f"{path}:{number}: differs from the replay\n  runner: {a}\n  replay: {e}")
            return
    faults.append(f"{path}: {len(actual.splitlines())} rows, the replay has {len(expected.splitlines())}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--expected", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--expected-orders")
    parser.add_argument("--orders-out")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = [c for c in args.command if c not in ("--", "")]
    outputs = ["--trades", args.out] + (["--orders", args.orders_out] if args.expected_orders else [])
    run = subprocess.run(command + outputs, capture_output=True, text=True, encoding="utf-8")
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    faults = []
    if run.returncode != 0:
        faults.append(f"the runner exited with {run.returncode}")
    if " 0 failed operations" not in run.stderr:
        faults.append("an order operation failed")
    if " 0 U+FFFD" not in run.stderr:
        faults.append("the journal holds broken text")
    if "critical error" in run.stdout:
        faults.append("a critical error stopped the Expert Advisor")
    with open(args.expected, encoding="utf-8", newline="") as f:
        expected = seen_by_terminal(f.read())
    with open(args.out, encoding="utf-8", newline="") as f:
        compare(args.out, f.read(), expected, faults)
    if args.expected_orders:
        with open(args.expected_orders, encoding="utf-8", newline="") as f:
            expected_orders = orders_seen_by_terminal(f.read())
        with open(args.orders_out, encoding="utf-8", newline="") as f:
            compare(args.orders_out, f.read(), expected_orders, faults)
    for fault in faults:
        print(f"check_ea_trades: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
