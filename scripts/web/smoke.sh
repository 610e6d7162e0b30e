#!/usr/bin/env bash
# The browser smoke test: builds the web version (scripts/build-web.sh), serves build/web (or the folder
# LARKSPIRE_WEB_OUT names, as for build-web.sh) on a free local port (scripts/web/serve.mjs), plays it in
# headless Chromium (tests/web/smoke.mjs) and stops the server.
#
# usage: scripts/web/smoke.sh [--no-build] [--docs] [--out DIR]
#   --no-build  use the build as it is
#   --docs      also copy the five screenshots of docs/web.md into docs/screenshots/
#   --out DIR   the screenshots and the page's log (default build/web-smoke)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=1 docs=0 out="$root/build/web-smoke"
web="$(realpath -m "${LARKSPIRE_WEB_OUT:-$root/build/web}")"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --docs) docs=1 ;;
    --out) [ $# -ge 2 ] || { echo "smoke.sh: --out needs a folder" >&2; exit 2; }; out="$(realpath -m "$2")"; shift ;;
    *) echo "usage: scripts/web/smoke.sh [--no-build] [--docs] [--out DIR]" >&2; exit 2 ;;
  esac
  shift
done

# The driver's own pieces first: its choice of taps and its placing of points on the page.
unit="$(node --test "$root/tests/web/board.test.mjs" 2>&1)" || { printf '%s\n' "$unit" >&2; exit 1; }

[ "$build" -eq 0 ] || "$root/scripts/build-web.sh"
[ -f "$web/index.html" ] || { echo "smoke.sh: no $web/index.html: build it first" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
log="$out/server.log"
# Only this machine: the test has no business on the network.
node "$root/scripts/web/serve.mjs" --dir "$web" --port 0 --host 127.0.0.1 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
# (the server packs the build's files before it listens: a few seconds for the data package)
for _ in $(seq 1 600); do
  url="$(sed -n 's/^serving .* at \(http:[^ ]*\)$/\1/p' "$log" | head -n 1)"
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || { echo "smoke.sh: the server did not start:" >&2; cat "$log" >&2; exit 1; }

node --experimental-websocket "$root/tests/web/smoke.mjs" "$url" --out "$out"

if [ "$docs" -eq 1 ]; then
  mkdir -p "$root/docs/screenshots"
  for name in home play win reload levels; do cp "$out/web-smoke-$name.png" "$root/docs/screenshots/"; done
  echo "smoke.sh: docs/screenshots/web-smoke-{home,play,win,reload,levels}.png updated"
fi
