#!/usr/bin/env python3
"""Times tradelib-replay on histories and line sets far larger than the bundled ones.

Each cell replays a history of 10, 100 or 1000 times the bundled one (as
one-minute bars, written by generate_history.py) with 8, 80 or 400 lines, one
cell at a time, and measures the replay's wall time and peak resident memory,
and the time of reading the same inputs alone (--show-settings). It holds
each cell to its goals:

  - time per bar and line at most a third of the baseline's (the replay
    before its speed work, run with --baseline or taken from the figures
    recorded in scale_baseline.json);
  - peak memory at most the history's own bars (bars x 48 bytes, the size of
    the replay's Bar: a 64-bit time and five doubles) plus a few MB (--slack-mb);
  - every output the same as the baseline's;

and the bundled replay's whole time to at most 5 times that of reading its
inputs (medians of several runs). The exit status is 2 when a goal is missed
or a cell fails (refused, out of memory under --memory-cap-gb, or over
--time-limit), 1 for an error of the run itself.

    scale_run.py --replay build/native/tradelib-replay --cells 10x8,100x80
"""

import argparse
import hashlib
import json
import os
import resource
import signal
import statistics
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # leaves no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_history  # noqa: E402

ROOT = generate_history.ROOT
TIMES = (10, 100, 1000)
LINES = (8, 80, 400)
# sizeof(replay::Bar) in tools/replay/inputs/history_csv.h: int64_t time and five doubles.
BAR_BYTES = 48
MB = 1 << 20
TIME_GOAL_RATIO = 1 / 3
BUNDLED_GOAL_RATIO = 5.0
# The outputs of a replay that must not change with its speed.
OUTPUTS = ("trades.csv", "orders.csv", "summary.txt", "summary.json", "chart.svg", "report.html")
BUNDLED_BARS = len(generate_history.read_bundled(generate_history.BUNDLED_HISTORY)[0])
DEFAULT_BASELINE_FIGURES = os.path.join(ROOT, "benchmarks", "scale_baseline.json")
# The digests of the outputs every replay must still write, cell by cell, recorded with
# --record-outputs whenever the outputs change on purpose (the changelog says why), so
# that speed work is held to the same bytes. The time baseline is older and writes
# other outputs.
DEFAULT_REFERENCE_OUTPUTS = os.path.join(ROOT, "benchmarks", "scale_outputs.json")


class Run:
    """One finished (or stopped) child: its wall time, peak RSS and how it ended."""

    def __init__(self, wall, peak_mb, status, stderr):
        self.wall = wall
        self.peak_mb = peak_mb
        self.status = status  # "ok", "exit N", "out of memory", "killed by signal N", "over time limit"
        self.stderr = stderr


def run_child(command, log_path, memory_cap_bytes, time_limit):
    """Runs `command` with its address space capped and a time limit; its output goes to `log_path`."""

    def cap_memory():
        if memory_cap_bytes:
            resource.setrlimit(resource.RLIMIT_AS, (memory_cap_bytes, memory_cap_bytes))

    with open(log_path, "wb") as log, open(log_path + ".err", "wb") as errors:
        started = time.perf_counter()
        child = subprocess.Popen(command, stdout=log, stderr=errors, preexec_fn=cap_memory,
                                 start_new_session=True)  # its own process group, which a stop kills whole
        ended = {}

        def reap():
            # wait4 gives the child's own peak RSS, which no other process shares.
            _, status, usage = os.wait4(child.pid, 0)
            ended["wall"] = time.perf_counter() - started
            ended["status"] = status
            ended["usage"] = usage

        waiter = threading.Thread(target=reap)
        waiter.start()
        waiter.join(time_limit)
        over_time = waiter.is_alive()
        if over_time:
            os.killpg(child.pid, signal.SIGKILL)
            waiter.join()
        child.returncode = 0  # reaped above; keeps Popen from waiting again
    with open(log_path + ".err", "rb") as errors:
        stderr = errors.read().decode("utf-8", "replace")
    status = ended["status"]
    if over_time:
        how = "over time limit"
    elif os.WIFSIGNALED(status):
        how = f"killed by signal {os.WTERMSIG(status)}"
    elif os.WEXITSTATUS(status) != 0:
        how = "out of memory" if "bad_alloc" in stderr else f"exit {os.WEXITSTATUS(status)}"
    else:
        how = "ok"
    return Run(ended["wall"], ended["usage"].ru_maxrss * 1024 / MB, how, stderr)


def output_digests(folder):
    digests = {}
    for name in OUTPUTS:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            digests[name] = None  # an older replay writes fewer outputs
            continue
        digest = hashlib.sha256()
        with open(path, "rb") as output:
            for block in iter(lambda: output.read(1 << 20), b""):
                digest.update(block)
        digests[name] = digest.hexdigest()
    return digests


def parse_cells(text):
    """'10x8,100' -> [(10, 8), (100, 8), (100, 80), (100, 400)]: a bare number is every line count."""
    if not text:
        return [(times, lines) for times in TIMES for lines in LINES]
    cells = []
    for item in text.split(","):
        item = item.strip()
        times_text, _, lines_text = item.partition("x")
        try:
            times = int(times_text)
            line_counts = [int(lines_text)] if lines_text else list(LINES)
        except ValueError:
            raise SystemExit(f"error: --cells: {item!r} is not TIMESxLINES (such as 100x80) or TIMES") from None
        if times < 1 or any(count < 1 or count > 500 for count in line_counts):
            raise SystemExit(f"error: --cells: {item!r}: times from 1 and lines from 1 to 500")
        cells.extend((times, count) for count in line_counts)
    return cells


def cell_name(times, lines):
    return f"{times}x{lines}"


class Measurer:
    def __init__(self, args):
        self.args = args
        self.cap = int(args.memory_cap_gb * (1 << 30)) if args.memory_cap_gb > 0 else 0

    def inputs(self, times, lines):
        folder = os.path.join(self.args.work, f"h{times}")
        history, lines_path, bars = generate_history.generate(times, lines, folder, reuse=True)
        return folder, history, lines_path, bars

    def measure(self, program, label, times, lines):
        """Replays one cell with `program`; returns its figures."""
        folder, history, lines_path, bars = self.inputs(times, lines)
        out = os.path.join(folder, f"out-{label}-{lines}")
        inputs = ["--history", history, "--lines", lines_path]
        read = run_child([program, *inputs, "--show-settings"], out + ".read.log", self.cap, self.args.time_limit)
        replay = run_child([program, *inputs, "--out", out], out + ".log", self.cap, self.args.time_limit)
        figures = {
            "bars": bars,
            "lines": lines,
            "status": replay.status,
            "wall_s": round(replay.wall, 3),
            "read_s": round(read.wall, 3),
            "us_per_bar_line": replay.wall * 1e6 / (bars * lines),
            "peak_mb": round(replay.peak_mb, 1),
        }
        if read.status != "ok":
            figures["status"] = f"reading: {read.status}"
        if figures["status"] == "ok":
            figures["outputs"] = output_digests(out)
        else:
            said = (replay.stderr if replay.status != "ok" else read.stderr).strip().splitlines()
            figures["error"] = said[-1] if said else ""
        return figures

    def bundled(self, program, label):
        """Medians of the bundled replay's whole time and of reading its inputs alone."""
        out = os.path.join(self.args.work, f"bundled-{label}")
        replays, reads = [], []
        for _ in range(self.args.bundled_runs):
            replay = run_child([program, "--out", out], out + ".log", self.cap, self.args.time_limit)
            read = run_child([program, "--show-settings"], out + ".read.log", self.cap, self.args.time_limit)
            if replay.status != "ok" or read.status != "ok":
                return {"status": replay.status if replay.status != "ok" else f"reading: {read.status}"}
            replays.append(replay.wall)
            reads.append(read.wall)
        return {"status": "ok", "replay_s": statistics.median(replays), "read_s": statistics.median(reads)}


def baseline_cell_skip(done, times, lines, args):
    """Why the baseline should not run a cell, estimated from its smaller cells of the same lines."""
    smaller = [f for (t, n), f in done.items() if n == lines and t < times and f["status"] == "ok"]
    if not smaller:
        return None
    largest = max(smaller, key=lambda f: f["bars"])
    scale = times * BUNDLED_BARS / largest["bars"]
    peak = largest["peak_mb"] * scale
    wall = largest["wall_s"] * scale
    if args.memory_cap_gb > 0 and peak > args.memory_cap_gb * 1024:
        return f"estimated peak {peak / 1024:.1f} GB over the {args.memory_cap_gb:g} GB cap"
    if wall > args.time_limit:
        return f"estimated {wall:.0f} s over the {args.time_limit:g} s limit"
    return None


def run_baseline(args, cells, measurer):
    figures = {"program": args.baseline, "cells": {}, "skipped": {}}
    done = {}
    for times, lines in sorted(cells):
        name = cell_name(times, lines)
        skip = baseline_cell_skip(done, times, lines, args)
        if skip:
            figures["skipped"][name] = skip
            print(f"baseline {name}: skipped, {skip}", flush=True)
            continue
        cell = measurer.measure(args.baseline, "baseline", times, lines)
        done[(times, lines)] = cell
        figures["cells"][name] = cell
        print(f"baseline {name}: {cell['status']}, {cell['wall_s']:.2f} s, {cell['peak_mb']:.0f} MB", flush=True)
    figures["bundled"] = measurer.bundled(args.baseline, "baseline")
    return figures


def baseline_rate(baseline, times, lines):
    """The baseline's µs per bar and line for a cell, or an estimate from its largest cell of the same lines."""
    cell = baseline["cells"].get(cell_name(times, lines))
    if cell and cell["status"] == "ok":
        return cell["us_per_bar_line"], False
    same_lines = [c for c in baseline["cells"].values() if c["lines"] == lines and c["status"] == "ok"]
    if not same_lines:
        return None, False
    return max(same_lines, key=lambda c: c["bars"])["us_per_bar_line"], True


def judge(cell, baseline, reference, times, lines, slack_mb):
    """The cell's row and the goals it misses."""
    misses = []
    bars_mb = cell["bars"] * BAR_BYTES / MB
    row = {
        "cell": cell_name(times, lines),
        "bars": cell["bars"],
        "lines": lines,
        "bars_mb": bars_mb,
    }
    if cell["status"] != "ok":
        misses.append(cell["status"])
        # The time until it failed or was stopped, and the memory it had by then.
        row.update(wall=cell["wall_s"], rate=None, base=None, ratio=None, peak=cell["peak_mb"],
                   over=cell["peak_mb"] - bars_mb)
        return row, misses
    rate = cell["us_per_bar_line"]
    base, estimated = baseline_rate(baseline, times, lines) if baseline else (None, False)
    ratio = rate / base if base else None
    over = cell["peak_mb"] - bars_mb
    row.update(wall=cell["wall_s"], rate=rate, base=base, base_estimated=estimated, ratio=ratio,
               peak=cell["peak_mb"], over=over)
    if ratio is not None and ratio > TIME_GOAL_RATIO:
        misses.append(f"time {ratio:.2f} of the baseline's")
    if over > slack_mb:
        misses.append(f"memory {over:.0f} MB over the bars")
    expected = reference.get("cells", {}).get(row["cell"]) if reference else None
    if expected:
        differ = [name for name in OUTPUTS if expected.get(name) != cell["outputs"].get(name)]
        if differ:
            misses.append("outputs differ: " + " ".join(differ))
    return row, misses


def number(value, form):
    return "-" if value is None else format(value, form)


def print_table(rows):
    header = ("cell", "bars", "lines", "wall s", "us/bar*line", "baseline", "ratio", "peak MB", "bars MB",
              "peak-bars MB", "goal met")
    table = [header]
    for row, misses in rows:
        base = number(row.get("base"), ".4f") + ("~" if row.get("base_estimated") else "")
        table.append((row["cell"], str(row["bars"]), str(row["lines"]), number(row["wall"], ".2f"),
                      number(row["rate"], ".4f"), base, number(row["ratio"], ".2f"), number(row["peak"], ".0f"),
                      f"{row['bars_mb']:.0f}", number(row["over"], ".0f"),
                      "yes" if not misses else "no: " + "; ".join(misses)))
    widths = [max(len(line[column]) for line in table) for column in range(len(header) - 1)]
    for line in table:
        cells = [text.rjust(width) for text, width in zip(line, widths)]
        print("  ".join(cells + [line[-1]]))
    if any(row.get("base_estimated") for row, _ in rows):
        print("~ the baseline did not run this cell: its figure for the largest cell of the same lines")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    parser.add_argument("--replay", default=os.path.join(ROOT, "build", "native", "tradelib-replay"),
                        help="the replay to measure (default build/native/tradelib-replay)")
    parser.add_argument("--baseline", help="a baseline replay to measure beside it, cell by cell; without it, the "
                        "figures of --baseline-figures")
    parser.add_argument("--baseline-figures", default=DEFAULT_BASELINE_FIGURES,
                        help="recorded baseline figures (default benchmarks/scale_baseline.json)")
    parser.add_argument("--record-baseline", action="store_true",
                        help="with --baseline: write its figures to --baseline-figures and stop")
    parser.add_argument("--baseline-name", default="the replay of commit d147002, when its speed work was asked for",
                        help="with --record-baseline: what the baseline is, kept in the figures")
    parser.add_argument("--reference-outputs", default=DEFAULT_REFERENCE_OUTPUTS,
                        help="the output digests every cell must match (default benchmarks/scale_outputs.json)")
    parser.add_argument("--record-outputs", action="store_true",
                        help="write the digests of --replay's outputs to --reference-outputs and stop")
    parser.add_argument("--cells", help="the cells, such as 10x8,100x80 or 10 (every line count); default all nine")
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "scale-run"),
                        help="the folder for the generated inputs and the outputs (default build/scale-run); "
                        "inputs found there are reused")
    parser.add_argument("--memory-cap-gb", type=float, default=12.0,
                        help="the address space a replay may take, in GB (default 12; 0: no cap)")
    parser.add_argument("--time-limit", type=float, default=1800.0, help="seconds a replay may take (default 1800)")
    parser.add_argument("--slack-mb", type=float, default=16.0,
                        help="MB that the peak memory may exceed the history's bars (default 16)")
    parser.add_argument("--bundled-runs", type=int, default=5,
                        help="runs of the bundled replay, whose median counts (default 5)")
    args = parser.parse_args()
    cells = parse_cells(args.cells)
    if args.record_baseline and not args.baseline:
        parser.error("--record-baseline needs --baseline")
    for program in filter(None, (args.replay, args.baseline)):
        if not os.access(program, os.X_OK):
            sys.exit(f"error: {program}: no such program (build it first: cmake --build --preset native "
                     "--target tradelib-replay)")
    measurer = Measurer(args)

    if args.baseline:
        baseline = run_baseline(args, cells, measurer)
        if args.record_baseline:
            baseline["program"] = args.baseline_name
            for cell in baseline["cells"].values():
                cell.pop("outputs", None)  # the reference outputs are kept apart
            with open(args.baseline_figures, "w", encoding="utf-8") as figures:
                json.dump(baseline, figures, indent=1, sort_keys=True)
                figures.write("\n")
            print(f"baseline figures in {args.baseline_figures}")
            return 0
    elif os.path.exists(args.baseline_figures):
        with open(args.baseline_figures, encoding="utf-8") as figures:
            baseline = json.load(figures)
    else:
        print(f"warning: {args.baseline_figures}: no baseline figures; times are not compared", file=sys.stderr)
        baseline = None

    reference = None
    if not args.record_outputs and os.path.exists(args.reference_outputs):
        with open(args.reference_outputs, encoding="utf-8") as digests:
            reference = json.load(digests)
    recorded = {"program": f"the outputs of {args.replay}", "cells": {}}
    rows = []
    for times, lines in cells:
        cell = measurer.measure(args.replay, "replay", times, lines)
        said = f" ({cell['error']})" if cell.get("error") else ""
        print(f"{cell_name(times, lines)}: {cell['status']}{said}, {cell['wall_s']:.2f} s, {cell['peak_mb']:.0f} MB",
              flush=True)
        if cell["status"] == "ok":
            recorded["cells"][cell_name(times, lines)] = cell["outputs"]
        rows.append(judge(cell, baseline, reference, times, lines, args.slack_mb))
    if args.record_outputs:
        with open(args.reference_outputs, "w", encoding="utf-8") as digests:
            json.dump(recorded, digests, indent=1, sort_keys=True)
            digests.write("\n")
        print(f"reference outputs in {args.reference_outputs}")
        return 0
    print()
    print_table(rows)
    if baseline:
        for times, lines in cells:
            why = baseline.get("skipped", {}).get(cell_name(times, lines))
            if why:
                print(f"the baseline skipped {cell_name(times, lines)}: {why}; its outputs are not compared")

    bundled = measurer.bundled(args.replay, "replay")
    missed = any(misses for _, misses in rows)
    if bundled["status"] != "ok":
        print(f"bundled replay: {bundled['status']}")
        missed = True
    else:
        ratio = bundled["replay_s"] / bundled["read_s"]
        met = ratio <= BUNDLED_GOAL_RATIO
        missed = missed or not met
        print(f"bundled replay: {bundled['replay_s'] * 1000:.1f} ms whole, {bundled['read_s'] * 1000:.1f} ms reading "
              f"(median of {args.bundled_runs}): {ratio:.2f} times, goal <= {BUNDLED_GOAL_RATIO:g}: "
              f"{'yes' if met else 'no'}")
    return 2 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
