#!/usr/bin/env bash
# Every picture the program and the desktop look for ships, at its size:
# the toolbar's normal, disabled and hot pictures at 24 and 48 pixels, the
# desktop icon in each hicolor size, and a help page with every topic the
# program opens for each language it offers. Usage: artwork.sh SOURCE_ROOT
set -euo pipefail
root=$1
faults=0

fault() {
  echo "$*" >&2
  faults=$((faults + 1))
}

# Width and height from a PNG file's header chunk.
png_size() {
  local bytes
  if [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    echo "not-png"
    return
  fi
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(((bytes[2] << 8) | bytes[3]))x$(((bytes[6] << 8) | bytes[7]))"
}

expect_png() {
  local file=$1 size=$2
  if [ ! -f "$file" ]; then
    fault "missing: $file"
  elif [ "$(png_size "$file")" != "${size}x${size}" ]; then
    fault "$file is $(png_size "$file"), not ${size}x${size}"
  fi
}

for name in new open save cdlabel add import delete moveup movedown property burn play; do
  for state in "" -disabled -hot; do
    expect_png "$root/data/Toolbar/$name$state.png" 24
    expect_png "$root/data/Toolbar/$name$state@2x.png" 48
  done
done

for size in 16 32 48 64 128 256; do
  expect_png "$root/packaging/icons/$size/velomar.png" "$size"
done
grep -q '<svg' "$root/packaging/icons/velomar.svg" || fault "packaging/icons/velomar.svg is no SVG drawing"

# The cover's default picture is a JPEG file (it starts with the SOI marker).
cover="$root/data/images/cover.jpg"
if [ ! -f "$cover" ]; then
  fault "missing: $cover"
elif [ "$(head -c 3 "$cover" | od -An -tx1 | tr -d ' \n')" != ffd8ff ]; then
  fault "$cover is no JPEG picture"
fi

# The help of a language is Help/ plus the language file's name; the program
# opens the topics intro (Help > Content) and writeError (after a failed burn).
for language in "$root"/data/Language/lang_???.ini; do
  page="$root/data/Help/$(basename "$language" .ini).html"
  if [ ! -f "$page" ]; then
    fault "missing: $page"
    continue
  fi
  for topic in intro writeError; do
    grep -q "id=\"$topic\"" "$page" || fault "$page has no topic $topic"
  done
done

# The skins' pictures and the default toolbar band are what
# art/skins/render_skins.py draws, so the committed files can be made again.
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
python3 "$root/art/skins/render_skins.py" "$drawn"
for picture in $(cd "$drawn" && find Skins -name '*.bmp' | sort); do
  cmp -s "$drawn/$picture" "$root/data/$picture" || fault "data/$picture is not what art/skins/render_skins.py draws"
done
[ -n "$(cd "$drawn" && find Skins -name '*.bmp')" ] || fault "art/skins/render_skins.py drew no pictures"

if [ "$faults" -ne 0 ]; then
  echo "$faults fault(s)" >&2
  exit 1
fi
