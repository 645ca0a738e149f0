#!/usr/bin/env bash
# Installs what is needed, builds Velomar and runs its main job from the
# command line. With arguments, runs velomar-cli with them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOMAR_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target velomar-cli

home=${VELOMAR_HOME:-$PWD/build/home}
mkdir -p "$home"
cli=(build/bin/velomar-cli --home "$home")
if [ $# -gt 0 ]; then
  exec "${cli[@]}" "$@"
fi

# The main job: make a few tracks of audio in the formats a layout takes,
# burn them with CD-Text onto the image recorder, and show the finished
# image's table of contents as cd-info reads it.
"${cli[@]}" --version
audio=$home/demo
mkdir -p "$audio"
sox -q -n -r 44100 -c 2 -b 16 "$audio/tone.wav" synth 5 sine 440 gain -3
sox -q -n -r 48000 -c 1 -b 16 "$audio/mono48k.wav" synth 3 sine 1000 gain -3
lame --quiet -b 192 --tt "Tone" --ta "Velomar" --tl "Demo" "$audio/tone.wav" "$audio/tone.mp3"
lame --quiet -V 4 -m m --resample 22.05 "$audio/tone.wav" "$audio/tone-22k-vbr.mp3"
lame --quiet -b 128 "$audio/mono48k.wav" "$audio/mono48k.mp3"
"${cli[@]}" info "$audio/tone.mp3" "$audio/tone-22k-vbr.mp3" "$audio/tone.wav" "$audio/mono48k.wav"

image=$home/images/demo
rm -f "$image".bin "$image".cue "$image".cdt "$image".sub
"${cli[@]}" burn --image "$image" --cdtext --title "Velomar Demo" --artist "Velomar" \
  "$audio/tone.mp3" "$audio/tone-22k-vbr.mp3" "$audio/tone.wav" "$audio/mono48k.mp3" </dev/null
cd-info --no-header --no-device-info --cue-file "$image.cue"
