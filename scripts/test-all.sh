#!/usr/bin/env bash
# Builds and tests every variant of the library:
#   native    Linux, native word size; the report and the sweep page in
#             headless Chromium, a sweep's shards at once through GNU parallel;
#             then once more from a copy of the checkout at a path that holds
#             spaces, since traders keep their files in folders such as
#             "my trading"
#   sanitize  Linux with AddressSanitizer + UndefinedBehaviorSanitizer
#   m32       Linux 32-bit (the terminal's 8-byte string elements), and the
#             MQL4 runner: tradelib.mqh, the Expert Advisor and the MQL4
#             scenarios of tests/mql4run against the 32-bit library
#   mingw     the 32-bit Windows DLL: export table against the header, the
#             load test, the terminal's stand-in and the unit tests under
#             wine, the MQL4 runner's scenarios against the DLL under wine,
#             and the release zip tradelib-<version>-mql4.zip
#   mingw64   the 64-bit Windows DLL for MetaTrader 5: the same export table,
#             the load test, the load cycles, the terminal's stand-in, the unit
#             tests and the replay's golden outputs under 64-bit wine
# Every Linux variant also runs the stand-in of a current terminal, which
# calls the library the way tradelib.mqh declares it.
#   tsan      Linux with ThreadSanitizer: the unit tests, threads included
#   fuzz      the libFuzzer targets of fuzz/ (clang), each for a fixed
#             number of inputs from its seed corpus
# Usage: scripts/test-all.sh [preset...]   (default: all seven)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/require.sh

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native sanitize m32 mingw mingw64 tsan fuzz)

packages=(cmake make g++ googletest python3 pkgconf)
for preset in "${presets[@]}"; do
    case "$preset" in
        native) packages+=(chromium fonts-dejavu-core parallel git) ;;  # the report's browser tests, the sweep's shards, the copy
        m32) packages+=(g++-multilib) ;;
        mingw) packages+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386) ;;
        mingw64) packages+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64) ;;  # wine64: the 64-bit loader
        fuzz) packages+=(clang libclang-rt-14-dev) ;;
    esac
done
require_packages "${packages[@]}"

jobs=$(nproc)

# The native preset's tests from a copy of the checkout (its files as they are,
# committed or not) in a folder whose path holds spaces.
native_from_spaced_path() {
    local top copy
    top=$(mktemp -d)
    copy="$top/my trading/tradelib"
    trap "rm -rf '$top'" EXIT   # the path mktemp made holds no quote
    mkdir -p "$copy"
    git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$copy"
    echo "==== native, from $copy"
    (
        cd "$copy"
        cmake --preset native -DTRADELIB_TESTS=ON >/dev/null
        cmake --build --preset native -j "$jobs" >/dev/null
        ctest --preset native -j "$jobs"
    )
    rm -rf "$top"
    trap - EXIT
}

for preset in "${presets[@]}"; do
    echo "==== $preset"
    if [ "$preset" = fuzz ]; then
        cmake --preset "$preset" >/dev/null   # the fuzz targets only, each a ctest
    else
        cmake --preset "$preset" -DTRADELIB_TESTS=ON >/dev/null
    fi
    cmake --build --preset "$preset" -j "$jobs"
    if [ "$preset" = fuzz ]; then
        ctest --preset "$preset" -j "$jobs"   # the targets are independent
    else
        ctest --preset "$preset"
    fi
    [ "$preset" != native ] || native_from_spaced_path
done
echo "==== all variants passed: ${presets[*]}"
