#!/usr/bin/env bash
# Installs what the build needs from the distribution, when it is missing, then configures and builds
# the given preset (default: release): the targets named after it, or everything. Run by play.sh (the game
# alone), test.sh and .ci/run. `scripts/setup.sh --web` installs what the browser version needs as well
# (emscripten, the tools of its libraries' sources and of its data package, chromium for its smoke test)
# and builds nothing: scripts/build-web.sh runs it.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev
  libcurl4-openssl-dev libdbus-1-dev dbus-daemon libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  fonts-noto-color-emoji fonts-dejavu-core
  time xvfb python3 nodejs
)
WEB_PACKAGES=(
  emscripten build-essential dpkg-dev tcl
  optipng vorbis-tools pngquant fonttools brotli
  chromium
)
web=0
if [ "${1:-}" = "--web" ]; then
  web=1
  PACKAGES+=("${WEB_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$web" -eq 0 ] || exit 0

preset="${1:-release}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
jobs="$(nproc 2>/dev/null || echo 2)"
targets=("${@:2}")
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
else
  cmake --build --preset "$preset" -j "$jobs"
fi
