#!/usr/bin/env python3
"""A replay replayed from its own settings file gives the same outputs, byte for byte.

    rerun_check.py --replay TOOL --fixtures DIR --work DIR

Each replay below runs into a folder; then `--settings FOLDER/settings.txt` and
`--settings FOLDER/summary.json` replay it again into folders of their own,
from another folder than the first run's, with nothing else but the texts
asked for (--info, --debug), and every file of
the first folder must stand in theirs, equal byte for byte, and no other. One
replay runs with paths relative to a folder whose name holds a space, and is
replayed again from there. A sweep's best/ is replayed alone from its
settings.txt, to the same files.
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys


def run(tool, arguments, cwd):
    done = subprocess.run([str(tool), *map(str, arguments)], cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, arguments))}: exit status {done.returncode}: {done.stderr}")
    return done


def differences(first, second):
    names = sorted(p.name for p in first.iterdir())
    others = sorted(p.name for p in second.iterdir())
    if names != others:
        return [f"{second} holds {others}, {first} {names}"]
    return [f"{second / name} differs from {first / name}" for name in names
            if (first / name).read_bytes() != (second / name).read_bytes()]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--replay", required=True, type=pathlib.Path)
    parser.add_argument("--fixtures", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    args = parser.parse_args()
    fixtures = args.fixtures.resolve()
    args.replay = args.replay.resolve()
    shutil.rmtree(args.work, ignore_errors=True)
    spaced = args.work / "my trading"
    spaced.mkdir(parents=True)
    shutil.copy(fixtures / "USDJPY240.csv", spaced / "USDJPY240.csv")
    shutil.copy(fixtures / "USDJPY240-lines.txt", spaced / "my lines.txt")

    replays = {
        "bundled": (["--info", "--debug"], [], args.work),
        "period-timeframe": ([], ["--from", "2019.03.01", "--to", "2019.08.30 12:00", "--set", "timeframe=D1",
                                  "--set", "spread=25", "--set", "cover=150:10:0:0 300:100:0:50", "--bar-width", "6"],
                             args.work),
        "settings-duplicates": ([], ["--history", fixtures / "duplicates" / "USDJPY240.csv", "--lines",
                                     fixtures / "USDJPY240-lines.txt", "--settings", fixtures / "settings.txt",
                                     "--duplicates", "skip", "--set", "take_profit=150"], args.work),
        "faults": (["--info"], ["--faults", "requote=10%,slippage=2", "--faults-seed", "7"], args.work),
        "relative": ([], ["--history", "USDJPY240.csv", "--lines", "my lines.txt", "--set", "timeframe=H4"], spaced),
    }
    failures = []
    for name, (texts, options, cwd) in replays.items():
        first = (args.work / name).resolve()
        try:
            run(args.replay, [*texts, *options, "--out", first], cwd)
            for source in ("settings.txt", "summary.json"):
                again = (args.work / f"{name}-from-{source}").resolve()
                # From another folder: the record names its files from its own.
                run(args.replay, [*texts, "--settings", first / source, "--out", again], fixtures)
                failures += differences(first, again)
        except RuntimeError as error:
            failures.append(f"{name}: {error}")
    # A sweep's best pass, replayed alone from its settings.txt.
    sweep = (args.work / "sweep").resolve()
    try:
        run(args.replay, ["--sweep", "--vary", "timeframe=H1,H4", "--vary", "spread=5,20", "--period",
                          "2019.04.01,2019.06.30", "--jobs", "2", "--out", sweep], args.work)
        alone = (args.work / "sweep-best-alone").resolve()
        run(args.replay, ["--settings", sweep / "best" / "settings.txt", "--out", alone], args.work)
        failures += differences(sweep / "best", alone)
    except RuntimeError as error:
        failures.append(f"sweep: {error}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(replays)} replays, each replayed again from its settings.txt and its summary.json, "
          "and a sweep's best pass alone from its settings.txt")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
