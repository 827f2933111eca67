#!/usr/bin/env bash
# Runs every benchmark (see docs/benchmarks.md): builds the native preset with
# the benchmarks, runs the library's benchmarks (build/native/tradelib_benchmarks),
# then the replay's scale run (benchmarks/scale_run.py) and, where present,
# the sweep's scale run (benchmarks/sweep_scale.py). Each one runs even when
# one before it failed; the script exits with the status of the first that
# failed (2: a figure over its goal), 0 when all met their goals.
# Arguments go to the replay's scale run, such as --cells 10x8,100x80.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/require.sh"
require_packages cmake make g++ googletest python3 libbenchmark-dev

cd "$root"
cmake --preset native -DTRADELIB_BENCHMARKS=ON >/dev/null
# At most 4 jobs: the benchmarks measure best on a machine that is not busy building.
cmake --build --preset native -j 4 --target tradelib_benchmarks tradelib-replay tradelib_tick_benchmark

status=0
run() {
    echo "==== $*"
    local result=0
    "$@" || result=$?
    if [ "$result" -ne 0 ]; then
        echo "==== failed ($result): $*" >&2
        [ "$status" -ne 0 ] || status=$result
    fi
}

run build/native/tradelib_benchmarks
# The per-tick path: a generated year of M1 bars in m1-ohlc with 8 lines, on one core.
run python3 benchmarks/replay/tick_rate.py --benchmark build/native/tradelib_tick_benchmark --work build/native/tick-benchmark \
    --replay build/native/tradelib-replay
run python3 benchmarks/scale_run.py --replay build/native/tradelib-replay "$@"
if [ -f benchmarks/sweep_scale.py ]; then
    run python3 benchmarks/sweep_scale.py --replay build/native/tradelib-replay
fi
[ "$status" -ne 0 ] || echo "==== every benchmark met its goals"
exit "$status"
