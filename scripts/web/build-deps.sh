#!/usr/bin/env bash
# Builds the libraries of the browser's build into one prefix: zlib, libpng, SDL2, SDL2_image, freetype (with
# libpng, for colour glyphs), harfbuzz, SDL2_ttf, SDL2_mixer (WAV, and OGG through its own stb_vorbis) and
# SQLite, all static, for WebAssembly with Debian's emscripten, from Debian's own source packages
# (apt-get source) and nothing else; with pkg-config files for them and nlohmann-json's headers.
#
#     scripts/web/build-deps.sh DIR        (DIR/prefix is the prefix; DIR/env.sh sets up a shell for it)
#
# scripts/build-web.sh runs it into a cache folder named after this file's content, so any change here
# builds the libraries again from nothing. A run that stopped half-way goes on from the last library done.
# Installs the Debian packages it needs when they are missing (scripts/setup.sh --web: as root, or through sudo).
#
# Emscripten's own ports (-sUSE_SDL=2 and the like) download from the internet, and Debian's emscripten cache
# is read-only, so none of them is used: every library is built here.
set -euo pipefail

if [[ $# -ne 1 || $1 == -* ]]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$(realpath -m "$1")
prefix=$dir/prefix src=$dir/src work=$dir/build apt=$dir/apt
jobs=${LARKSPIRE_WEB_JOBS:-$(nproc)}
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$src" "$work" "$apt"
step() { printf '== %s %s\n' "$(date +%T)" "$*"; }
done_already() { [[ -f $work/$1.done ]]; }
mark_done() { touch "$work/$1.done"; }

# The toolchain and the host tools (emscripten; the host compiler and tclsh make SQLite's one-file source)
# come with the browser version's packages of scripts/setup.sh.
"$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/setup.sh" --web
# Debian's emscripten runs its JavaScript tools with node and finds their modules (acorn) in
# /usr/share/nodejs; a node that is not Debian's does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
echo 'int main(void) { return 0; }' >"$work/probe.c"
emcc "$work/probe.c" -o "$work/probe.js" || { echo "build-deps: emcc does not work" >&2; exit 1; }
step "$(emcc --version | head -1)"

# Sources: apt-get source through an apt state of our own, with a deb-src line for each deb line of this
# machine, so the system's apt configuration stays as it is.
step "source packages"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial"
: >"$apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
aptopt=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Dir::State::Lists="$apt/lists" -o APT::Sandbox::User=root)
if ! ls "$apt/lists" | grep -q Sources; then
    apt-get "${aptopt[@]}" update -qq || echo "build-deps: some deb-src indexes could not be read" >&2
fi
# The newest version first; the archive sometimes lacks the source of a security update, and then an
# older version of the same package does.
fetch() {
    local pkg=$1 v
    ls "$src/$pkg"_*.dsc >/dev/null 2>&1 && return 0
    (cd "$src" && apt-get "${aptopt[@]}" source --download-only -qq "$pkg" >/dev/null 2>&1) && return 0
    for v in $(apt-cache "${aptopt[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -ruV); do
        rm -f "$src/$pkg"_*
        (cd "$src" && apt-get "${aptopt[@]}" source --download-only -qq "$pkg=$v" >/dev/null 2>&1) && return 0
    done
    echo "build-deps: no source of $pkg can be downloaded" >&2
    return 1
}
tree() { ls -d "$src/$1"-[0-9]*/ 2>/dev/null | head -1; }
for pkg in zlib libpng1.6 libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype harfbuzz sqlite3; do
    fetch "$pkg"
    [[ -n $(tree "$pkg") ]] || (cd "$src" && dpkg-source --no-check -x "$(ls "$src/$pkg"_*.dsc | head -1)" >/dev/null)
done

# A CMake project, static and release, that finds what it needs in the prefix alone.
cmake_lib() {
    local name=$1 source=$2
    shift 2
    rm -rf "${work:?}/$name"
    mkdir -p "$work/$name"
    if ! (cd "$work/$name" &&
        emcmake cmake "$source" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >configure.log 2>&1 &&
        emmake make -j"$jobs" >make.log 2>&1 && emmake make install >install.log 2>&1); then
        echo "build-deps: $name failed; its logs are in $work/$name" >&2
        tail -n 20 "$work/$name"/*.log >&2
        exit 1
    fi
}

# zlib: Debian's tarball lacks the win32 resource file its CMake project wants; its configure does it.
if ! done_already zlib; then
    step zlib
    rm -rf "$work/zlib"
    cp -r "$(tree zlib)" "$work/zlib"
    (cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
        emmake make -j"$jobs" libz.a >make.log 2>&1 && emmake make install >install.log 2>&1) ||
        { echo "build-deps: zlib failed; its logs are in $work/zlib" >&2; exit 1; }
    mark_done zlib
fi
if ! done_already libpng; then
    step libpng
    cmake_lib libpng "$(tree libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
    mark_done libpng
fi
# SDL2's emscripten back end builds as it is; its configure step alone runs some 300 checks, each an emcc
# link (about 4 minutes).
if ! done_already sdl2; then
    step "SDL2 (its configure step takes minutes)"
    cmake_lib sdl2 "$(tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    mark_done sdl2
fi
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
if ! done_already sdl2_image; then
    step SDL2_image
    cmake_lib sdl2_image "$(tree libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DPNG_ROOT="$prefix" \
        -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
        -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_QOI=OFF
    mark_done sdl2_image
fi
if ! done_already freetype; then
    step freetype
    cmake_lib freetype "$(tree freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_ROOT="$prefix" -DPNG_ROOT="$prefix"
    mark_done freetype
fi
if ! done_already harfbuzz; then
    step "harfbuzz (about a minute)"
    cmake_lib harfbuzz "$(tree harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF
    # No threads in the browser's build: the game links without pthreads.
    sed -i 's/ -pthread//' "$prefix/lib/pkgconfig/harfbuzz.pc"
    mark_done harfbuzz
fi
if ! done_already sdl2_ttf; then
    step SDL2_ttf
    cmake_lib sdl2_ttf "$(tree libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=ON
    mark_done sdl2_ttf
fi
if ! done_already sdl2_mixer; then
    step SDL2_mixer
    cmake_lib sdl2_mixer "$(tree libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
    mark_done sdl2_mixer
fi
# SQLite: Debian ships its whole tree, not the one-file amalgamation, which the host compiler and tclsh make.
# One thread; exclusive locking by default, so the preference store's write-ahead log keeps its index in the
# heap and needs no shared memory (the browser has none to map).
if ! done_already sqlite3; then
    step "SQLite (amalgamation)"
    rm -rf "$work/sqlite3"
    mkdir -p "$work/sqlite3"
    (cd "$work/sqlite3" && "$(tree sqlite3)configure" --disable-tcl >configure.log 2>&1 &&
        make sqlite3.c >make.log 2>&1 &&
        emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
            -c sqlite3.c -o sqlite3.o &&
        rm -f "$prefix/lib/libsqlite3.a" && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
        cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
        { echo "build-deps: SQLite failed; its logs are in $work/sqlite3" >&2; exit 1; }
    mark_done sqlite3
fi

# nlohmann-json is headers only: Debian's, with its CMake package, into the prefix the game's build searches.
step "headers and pkg-config files"
rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
# The SDL2_* projects write a pkg-config file for shared builds only. SDL2_mixer's names its archive by path:
# emcc takes a plain -lSDL2_mixer for its download-only port.
header_version() {  # the version of SDL_image.h & co.
    awk '/^#define SDL_[A-Z]+_(MAJOR_VERSION|MINOR_VERSION|PATCHLEVEL)[ \t]/ { printf "%s%s", sep, $3; sep = "." }' \
        "$prefix/include/SDL2/$1"
}
pc_file() {  # name version requires libs
    cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1, static, for emscripten
Version: $2
Requires: $3
Libs: $4
Cflags: -I\${includedir} -I\${includedir}/SDL2
EOF
}
pc_file SDL2_image "$(header_version SDL_image.h)" "sdl2 libpng16" "-L\${libdir} -lSDL2_image"
pc_file SDL2_ttf "$(header_version SDL_ttf.h)" "sdl2 freetype2 harfbuzz" "-L\${libdir} -lSDL2_ttf"
pc_file SDL2_mixer "$(header_version SDL_mixer.h)" "sdl2" "\${libdir}/libSDL2_mixer.a"
pc_file sqlite3 "$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$prefix/include/sqlite3.h")" "" \
    "-L\${libdir} -lsqlite3"

cat >"$dir/env.sh" <<EOF
# . this file to build against the libraries of $prefix (scripts/build-web.sh does it itself).
export NODE_PATH=/usr/share/nodejs\${NODE_PATH:+:\$NODE_PATH}
export WEB_DEPS_PREFIX=$prefix
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
EOF
# The sources and the build trees are of no more use; the logs stay with the markers.
rm -rf "$src" "$apt"
for tree in "$work"/*/; do
    name=$(basename "$tree")
    for log in "$tree"*.log; do [[ -f $log ]] && mv "$log" "$work/$name-$(basename "$log")"; done
    rm -rf "$tree"
done
step "done: $(pkg-config --modversion sdl2 SDL2_image SDL2_ttf SDL2_mixer freetype2 harfbuzz libpng16 zlib sqlite3 | paste -sd' ')"
