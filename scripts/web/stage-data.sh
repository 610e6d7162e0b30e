#!/usr/bin/env bash
# Fills DEST with what the browser's data package holds (mounted at /assets there, the game started with
# --assets /assets), and prints its size per folder, as stored and as served compressed:
#     scripts/web/stage-data.sh DEST
#
# - the assets the game reads at run time, as they are (the READMEs left out); pictures recompressed
#   losslessly with optipng;
# - the sounds as OGG (oggenc): the game's sound loading takes name.ogg before name.wav;
# - the text fonts (DejaVu Sans, regular and bold) from the system under fonts/: the engine opens the
#   assets' copy of a font when there is one, as a browser has no system fonts;
# - the colour emoji baked into pictures under emoji/ by the host tool emojibake, instead of the 11 MB
#   colour font: the engine draws a glyph from its picture when the assets have one.
#
# The host tool is built in LARKSPIRE_HOST_BUILD (default build/host) unless EMOJIBAKE names one already
# built. Needs: optipng, vorbis-tools (oggenc), fonts-dejavu-core, fonts-noto-color-emoji, gzip.
set -euo pipefail

if [[ $# -ne 1 || $1 == -* ]]; then
    echo "usage: $0 DEST" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
assets=$root/assets
dest=$1
fonts=${LARKSPIRE_TEXT_FONTS:-/usr/share/fonts/truetype/dejavu}
# OGG quality of the clips (oggenc -q, -1 to 10): 2 is about 64 kbit/s for our mono 22 kHz sounds.
quality=${LARKSPIRE_OGG_QUALITY:-2}

for tool in optipng oggenc gzip; do
    command -v "$tool" >/dev/null || { echo "stage-data: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    [[ -f $fonts/$font ]] || { echo "stage-data: $fonts/$font is missing (fonts-dejavu-core)" >&2; exit 1; }
done

# DEST is emptied first: only a folder this script staged (it holds the marker) or an empty one.
marker=.larkspire-stage
if [[ -e $dest && ! -f $dest/$marker && -n $(ls -A "$dest" 2>/dev/null) ]]; then
    echo "stage-data: $dest is not empty and was not staged by this script; not touching it" >&2
    exit 1
fi

bake=${EMOJIBAKE:-}
if [[ -z $bake ]]; then
    host=${LARKSPIRE_HOST_BUILD:-$root/build/host}
    if [[ ! -f $host/CMakeCache.txt ]]; then
        cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPIRE_BENCH=OFF >/dev/null
    fi
    cmake --build "$host" --target emojibake -j "${LARKSPIRE_JOBS:-4}" >/dev/null
    bake=$host/emojibake
fi

rm -rf "$dest"
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
touch "$dest/$marker"

# The assets: every folder the game reads, without the notes beside them.
(cd "$assets" && find . -type f ! -name 'README.md' ! -path './audio/*' -print0) |
    (cd "$assets" && xargs -0 cp --parents -t "$dest")

mkdir -p "$dest/audio"
for wav in "$assets"/audio/*.wav; do
    name=$(basename "$wav" .wav)
    oggenc --quiet -q "$quality" -o "$dest/audio/$name.ogg" "$wav"
done

mkdir -p "$dest/fonts"
cp "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSans-Bold.ttf" "$dest/fonts/"

"$bake" --assets "$assets" --out "$dest/emoji" >/dev/null

find "$dest" -name '*.png' -print0 | xargs -0 -n 40 -P "${LARKSPIRE_JOBS:-4}" optipng -quiet -o2 -strip all

# The sizes: as stored, and gzipped as one stream per folder (the package is one file, served compressed
# as a whole).
size_of() { find "$1" -type f -print0 | xargs -0 cat | wc -c; }
gz_of() { find "$1" -type f -print0 | sort -z | xargs -0 cat | gzip -9 | wc -c; }
printf '%-12s %10s %10s\n' folder bytes gzipped
for dir in "$dest"/*/; do
    dir=${dir%/}
    printf '%-12s %10d %10d\n' "$(basename "$dir")" "$(size_of "$dir")" "$(gz_of "$dir")"
done
printf '%-12s %10d %10d\n' total "$(size_of "$dest")" "$(gz_of "$dest")"
