#!/usr/bin/env bash
# Fetches the pinned lightweight-charts package from the npm registry, checks
# the package against its pinned integrity hash, and compares the vendored
# files with the package's (exit 1 when they differ). With --update it
# replaces the vendored files by the package's instead.
#   bash tools/replay/outputs/vendor/lightweight-charts/fetch.sh [--update]
set -euo pipefail
version=5.4.0
integrity=sha512-DElrN5H4pUYve0///f+BlhfIZpR9jrBuFp/ti+sawcJZld/0Jy3ydlBg2iDExfYUKP7qyeAkrQtlDuhlMd8LKw==
here=$(cd "$(dirname "$0")" && pwd)
update=0
[ "${1:-}" = --update ] && update=1

command -v npm >/dev/null || { echo "npm is needed (Debian: apt-get install npm)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "lightweight-charts@$version" >/dev/null)
tarball="$work/lightweight-charts-$version.tgz"
actual="sha512-$(python3 -c 'import base64, hashlib, sys; print(base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' "$tarball")"
if [ "$actual" != "$integrity" ]; then
    echo "lightweight-charts@$version: the package's hash is $actual, not the pinned $integrity" >&2
    exit 1
fi
tar -xzf "$tarball" -C "$work"

# vendored name -> name in the package
status=0
for pair in lightweight-charts.standalone.production.js:dist/lightweight-charts.standalone.production.js LICENSE:LICENSE; do
    vendored=${pair%%:*}
    packaged="$work/package/${pair#*:}"
    if [ "$update" = 1 ]; then
        cp "$packaged" "$here/$vendored"
    elif ! cmp -s "$packaged" "$here/$vendored"; then
        echo "$here/$vendored differs from lightweight-charts@$version's ${pair#*:}" >&2
        status=1
    fi
done
[ "$status" = 0 ] && echo "lightweight-charts@$version: integrity checked, vendored files $([ "$update" = 1 ] && echo replaced || echo equal)"
exit "$status"
