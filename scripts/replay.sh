#!/usr/bin/env bash
# Builds the library and tradelib-replay natively and replays history bars
# through the library, as an Expert Advisor that trades from trend lines
# would. Without arguments it replays the bundled EURUSD H1 history with its
# example lines and leaves trades.csv, summary.txt and chart.svg in
# out/replay/. Arguments go to the program (see docs/replay.md, or --help).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require.sh
require_packages cmake make g++ googletest

cmake --preset native >/dev/null
cmake --build --preset native --target tradelib-replay -j "$(nproc)" >/dev/null
exec ./build/native/tradelib-replay "$@"
