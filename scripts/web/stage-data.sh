#!/usr/bin/env bash
# Fills DEST with what the browser's data package holds (mounted at /assets there, the game started with
# --assets /assets), each step printing the bytes it saved, then the size per folder, as stored and as served
# compressed:
#     scripts/web/stage-data.sh DEST
#
# - the assets the game reads at run time (not the READMEs, nor avatar/: the avatars are drawn from emoji;
#   nor IconMap/: the level list draws a level's picture from its map when the assets lack it, and the 600
#   pictures would be half of the download);
# - the sounds as OGG (oggenc): the game's sound loading takes name.ogg before name.wav;
# - the text fonts (DejaVu Sans, regular and bold) from the system under fonts/, cut down (pyftsubset) to the
#   Latin letters, Vietnamese included, and the punctuation, plus every character of the language table and
#   of the sources: the engine opens the assets' copy of a font when there is one, as a browser has no system
#   fonts; the hinting is kept, so the letters render as on the desktop;
# - the colour emoji baked into pictures under emoji/ by the host tool emojibake, instead of the 11 MB
#   colour font: the engine draws a glyph from its picture when the assets have one;
# - the pictures recompressed losslessly (optipng), then as palette pictures (pngquant): the full-screen
#   backgrounds, the pack and preview pictures at a quality floor with dithering (no banding on their
#   gradients); a picture pngquant cannot make smaller stays as it was.
#
# The host tool is built in LARKSPIRE_HOST_BUILD (default build/host) unless EMOJIBAKE names one already
# built. Needs: optipng, pngquant, vorbis-tools (oggenc), fonttools (pyftsubset), fonts-dejavu-core,
# fonts-noto-color-emoji, gzip.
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
jobs=${LARKSPIRE_JOBS:-4}

for tool in optipng pngquant oggenc pyftsubset gzip; do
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
    cmake --build "$host" --target emojibake -j "$jobs" >/dev/null
    bake=$host/emojibake
fi

rm -rf "$dest"
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
touch "$dest/$marker"

size_of() { find "$@" -type f -print0 | xargs -0 cat | wc -c; }
# step NAME BEFORE PATH...: one line of what a step did to the bytes of PATH...
step() {
    local name=$1 before=$2
    shift 2
    printf '%-44s %10d -> %10d bytes\n' "$name" "$before" "$(size_of "$@")"
}

# The assets: every folder the game reads, without the notes beside them.
(cd "$assets" && find . -type f ! -name 'README.md' ! -path './audio/*' ! -path './avatar/*' \
    ! -path './IconMap/*' -print0) | (cd "$assets" && xargs -0 cp --parents -t "$dest")
step "assets as they are (no avatar/, IconMap/, READMEs)" "$(size_of "$assets" ! -path '*/audio/*')" "$dest"

mkdir -p "$dest/audio"
for wav in "$assets"/audio/*.wav; do
    name=$(basename "$wav" .wav)
    oggenc --quiet -q "$quality" -o "$dest/audio/$name.ogg" "$wav"
done
step "audio: WAV to OGG q$quality" "$(size_of "$assets/audio")" "$dest/audio"

# The characters the game can print: the Latin blocks (a player's typed name, the numbers), and whatever the
# language table and the sources hold beyond them (a glyph the font lacks, as an emoji, is simply left out).
mkdir -p "$dest/fonts"
text=$(mktemp)
trap 'rm -f "$text"' EXIT
cat "$assets/MultiLang/Language_Data.json" >"$text"
find "$root/src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 cat >>"$text"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    pyftsubset "$fonts/$font" --output-file="$dest/fonts/$font" --text-file="$text" --layout-features='*' \
        --unicodes='U+0020-007E,U+00A0-024F,U+0300-036F,U+1E00-1EFF,U+2000-206F,U+20A0-20CF' 2>/dev/null
done
step "fonts: DejaVu Sans cut to the game's characters" "$(size_of "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSans-Bold.ttf")" \
    "$dest/fonts"

"$bake" --assets "$assets" --out "$dest/emoji" >/dev/null
step "emoji baked (the colour font is not shipped)" 0 "$dest/emoji"

before=$(size_of "$dest" -name '*.png')
find "$dest" -name '*.png' -print0 | xargs -0 -n 40 -P "$jobs" optipng -quiet -o2 -strip all
step "pictures: optipng (lossless)" "$before" "$dest" -name '*.png'

# quantise PNGQUANT-ARGS... -- FILE: FILE as a palette picture when that is smaller; as it was when pngquant
# leaves it (exit 99: under the quality floor) or the result is not smaller.
quantise() {
    local file=${!#} rc=0
    pngquant --speed 3 --strip --force --output "$file.q" "${@:1:$#-1}" "$file" || rc=$?
    if [[ $rc -eq 99 ]]; then return 0; fi
    if [[ $rc -ne 0 ]]; then
        rm -f "$file.q"
        echo "stage-data: pngquant failed on $file" >&2
        return 1
    fi
    if [[ $(wc -c <"$file.q") -lt $(wc -c <"$file") ]]; then mv "$file.q" "$file"; else rm "$file.q"; fi
}
export -f quantise
for dir in background pack preview; do
    before=$(size_of "$dest/$dir")
    find "$dest/$dir" -name '*.png' -print0 |
        xargs -0 -n 40 -P "$jobs" bash -c 'for f; do quantise --quality 80-98 -- "$f" || exit 1; done' _
    step "$dir: palette at quality 80-98 (pngquant)" "$before" "$dest/$dir"
done

# The sizes: as stored, and gzipped as one stream per folder (the package is one file, served compressed
# as a whole).
gz_of() { find "$1" -type f -print0 | sort -z | xargs -0 cat | gzip -9 | wc -c; }
printf '%-12s %10s %10s\n' folder bytes gzipped
for dir in "$dest"/*/; do
    dir=${dir%/}
    printf '%-12s %10d %10d\n' "$(basename "$dir")" "$(size_of "$dir")" "$(gz_of "$dir")"
done
printf '%-12s %10d %10d\n' total "$(size_of "$dest")" "$(gz_of "$dest")"
