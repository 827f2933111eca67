#!/usr/bin/env bash
# Builds the library natively and runs the demo: what tradelib does for an
# Expert Advisor, in a few calls.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require.sh
require_packages cmake make g++ googletest

cmake --preset native >/dev/null
cmake --build --preset native --target tradelib_demo -j "$(nproc)" >/dev/null
exec ./build/native/tradelib_demo
