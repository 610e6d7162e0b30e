#!/usr/bin/env bash
# Builds the browser's version of the game into build/web (or the folder LARKSPIRE_WEB_OUT names): index.html,
# larkspire.js, larkspire.wasm and larkspire.data (the data package, mounted at /assets in the page).
#
#     scripts/build-web.sh [--deps-only]
#
# The libraries come first (scripts/web/build-deps.sh), kept in a cache folder outside the build tree named
# after that script's content, ${LARKSPIRE_WEB_CACHE:-~/.cache/larkspire-web}/<12 hex digits of its SHA-256>:
# built from nothing when that folder is absent, taken as they are when it is complete. --deps-only stops
# there. Then the data is staged (scripts/web/stage-data.sh) and the game is built with emscripten.
# LARKSPIRE_WEB_JOBS sets the parallel jobs (default: every core). Nothing is downloaded but Debian's packages.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps_only=false
case "${1:-}" in
    "") ;;
    --deps-only) deps_only=true ;;
    *) echo "usage: $0 [--deps-only]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh" --web
jobs=${LARKSPIRE_WEB_JOBS:-$(nproc)}
export LARKSPIRE_WEB_JOBS=$jobs
seconds() { date +%s; }

key=$(sha256sum "$root/scripts/web/build-deps.sh" | cut -c1-12)
deps=${LARKSPIRE_WEB_CACHE:-$HOME/.cache/larkspire-web}/$key
if [[ ! -f $deps/complete ]]; then
    echo "build-web: the libraries are not in $deps yet; building them ($jobs jobs)"
    start=$(seconds)
    "$root/scripts/web/build-deps.sh" "$deps"
    echo "$(($(seconds) - start)) s on $jobs jobs" >"$deps/complete"
    echo "build-web: libraries built in $(cat "$deps/complete")"
fi
$deps_only && exit 0

# shellcheck source=/dev/null
. "$deps/env.sh"
out=$(realpath -m "${LARKSPIRE_WEB_OUT:-$root/build/web}")
mkdir -p "$out"

# The data package: what the stage script puts in the folder. The link step depends on a stamp of its
# listing, so new data relinks the page even when no code changed.
"$root/scripts/web/stage-data.sh" "$out/staged"
listing=$(cd "$out/staged" && find . -type f -printf '%P %s %T@\n' | sort | sha256sum)
[[ -f $out/staged.stamp && $(cat "$out/staged.stamp") == "$listing" ]] || echo "$listing" >"$out/staged.stamp"

for f in shell.html pre.js; do
    [[ -f $root/web/$f ]] || { echo "build-web: web/$f is missing" >&2; exit 1; }
done
start=$(seconds)
generator=()
command -v ninja >/dev/null && [[ ! -f $out/Makefile ]] && generator=(-G Ninja)
emcmake cmake -S "$root" -B "$out" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DLARKSPIRE_WEB_DEPS="$WEB_DEPS_PREFIX" -DLARKSPIRE_WEB_DATA="$out/staged" >/dev/null
cmake --build "$out" -j "$jobs" --target larkspire
echo "build-web: the game built in $(($(seconds) - start)) s on $jobs jobs"

# What a player downloads, as it is and as a server sends it compressed.
printf '%-16s %10s %10s %10s\n' file bytes gzip-9 brotli
for f in index.html larkspire.js larkspire.wasm larkspire.data; do
    raw=$(stat -c %s "$out/$f")
    gz=$(gzip -9c "$out/$f" | wc -c)
    br=-
    command -v brotli >/dev/null && br=$(brotli -c -q 11 "$out/$f" | wc -c)
    printf '%-16s %10s %10s %10s\n' "$f" "$raw" "$gz" "$br"
done
echo "build-web: open $out/index.html through a local server: ./play.sh --web"
