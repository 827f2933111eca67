#!/usr/bin/env bash
# Builds the library and tradelib-replay natively and replays history bars
# through the library, as an Expert Advisor that trades from trend lines
# would. Without arguments it replays the bundled EURUSD H1 history with its
# example lines and leaves trades.csv, summary.txt and chart.svg in
# out/replay/. Arguments go to the program (see docs/replay.md, or --help);
# relative paths in them, and the output folder, are taken from the folder
# the script is started from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/require.sh"
require_packages cmake make g++ googletest python3

(
    cd "$root"
    cmake --preset native >/dev/null
    cmake --build --preset native --target tradelib-replay -j "$(nproc)" >/dev/null
)
exec "$root/build/native/tradelib-replay" "$@"
