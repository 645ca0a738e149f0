#!/usr/bin/env bash
# Measuring a long MP3 the way the layout does (every frame counted), against
# ffprobe counting the same file's packets, in the same run, both from the
# page cache. Prints the wall-clock time of each.
#   bench/measure_vs_ffprobe.sh [BUILD_DIR] [MINUTES]
set -euo pipefail
build=${1:-build}
minutes=${2:-60}
cli=$build/bin/velomar-cli
for tool in sox lame ffprobe; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install ${tool/ffprobe/ffmpeg})"; exit 1; }
done
[ -x "$cli" ] || { echo "build velomar-cli first ($cli)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mp3=$work/long.mp3
sox -q -n -r 44100 -c 2 -b 16 -e signed-integer -t raw - synth "$((minutes * 60))" sine 440 gain -6 |
  lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -b 128 - "$mp3"
echo "file: $minutes minutes, 128 kbit/s, $(stat -c %s "$mp3") bytes"

cat "$mp3" >/dev/null  # into the page cache

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
runs=5
best() {
  local best=999999 t
  for _ in $(seq $runs); do
    t=$(seconds "$@")
    best=$(echo "if ($t < $best) $t else $best" | bc -l)
  done
  printf '%.4f' "$best"
}

ours=$(best "$cli" --home "$work/home" info --exact "$mp3")
theirs=$(best ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets -of csv=p=0 "$mp3")
frames=$(ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets -of csv=p=0 "$mp3" | tr -d ',')
echo "frames (ffprobe): $frames"
"$cli" --home "$work/home" info --exact "$mp3" | grep -i 'frames'
echo "velomar-cli info --exact: ${ours} s (best of $runs)"
echo "ffprobe -count_packets:   ${theirs} s (best of $runs)"
echo "ratio: $(echo "$ours / $theirs" | bc -l | cut -c1-6)"
