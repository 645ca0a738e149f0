#!/usr/bin/env bash
# Measuring a long MP3 the way the layout does (every frame counted), against
# ffprobe counting the same file's packets, in the same run, both from the
# page cache, the whole program's start included. The two run alternately;
# prints the best CPU time (user + system) of each and their ratio.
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

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)"; exit 1; }
cpu_seconds() { /usr/bin/time -f "%U %S" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.3f\n", $1 + $2}'; }
runs=5
ours=999999
theirs=999999
for _ in $(seq $runs); do
  t=$(cpu_seconds "$cli" --home "$work/home" info --exact "$mp3")
  ours=$(echo "if ($t < $ours) $t else $ours" | bc -l)
  t=$(cpu_seconds ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets -of csv=p=0 "$mp3")
  theirs=$(echo "if ($t < $theirs) $t else $theirs" | bc -l)
done
frames=$(ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets -of csv=p=0 "$mp3" | tr -d ',')
echo "frames (ffprobe): $frames"
"$cli" --home "$work/home" info --exact "$mp3" | grep -i 'frames'
printf 'velomar-cli info --exact: %.3f s CPU (best of %d)\n' "$ours" "$runs"
printf 'ffprobe -count_packets:   %.3f s CPU (best of %d)\n' "$theirs" "$runs"
printf 'ratio: %.3f\n' "$(echo "$ours / $theirs" | bc -l)"
