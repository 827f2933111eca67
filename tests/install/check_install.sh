#!/usr/bin/env bash
# Installs the built library into a temporary prefix and builds a C and a C++
# program against it three ways: find_package, pkg-config, and the checkout as
# a subproject (add_subdirectory). Each program runs and checks a few results.
# Usage: check_install.sh <build dir> <source dir>
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
echo "installed into a temporary prefix: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"

echo "== find_package(tradelib)"
cmake -S "$source/tests/install" -B "$work/find" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/find" >/dev/null
"$work/find/consumer_c"
"$work/find/consumer_cpp"

echo "== pkg-config tradelib"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
cflags=$(pkg-config --cflags tradelib)
libs=$(pkg-config --libs tradelib)
rpath=-Wl,-rpath,$(pkg-config --variable=libdir tradelib)
# shellcheck disable=SC2086
cc -std=c99 -Wall -Werror $cflags "$source/tests/install/consumer.c" $libs "$rpath" -o "$work/consumer_c"
# shellcheck disable=SC2086
c++ -std=c++17 -Wall -Werror $cflags "$source/tests/install/consumer.cpp" $libs "$rpath" -o "$work/consumer_cpp"
"$work/consumer_c"
"$work/consumer_cpp"

echo "== add_subdirectory(tradelib)"
cmake -S "$source/tests/install" -B "$work/sub" -DTRADELIB_SOURCE="$source" >/dev/null
cmake --build "$work/sub" -j "$(nproc)" >/dev/null
"$work/sub/consumer_c"
"$work/sub/consumer_cpp"
if [ -e "$work/sub/tradelib/tradelib_tests" ] || [ -e "$work/sub/tradelib/tradelib-replay" ]; then
    echo "error: as a subproject tradelib built its tests or tools" >&2
    exit 1
fi
echo "all consumers built and ran"
