#!/usr/bin/env bash
# A 74-minute layout of ten MP3 files burned onto the image recorder (which
# writes as fast as it is fed), against `velomar-cli convert` of the same ten
# files, in the same run and from the page cache. The burn does the decoding
# the converts do, plus the queue, the writer and the recorder, so the two
# times should be close. Prints the wall-clock and CPU (user + system) times
# and the peak resident memory (/usr/bin/time -v) of each, and their ratios;
# on a shared machine the CPU ratio is the fair one.
#   bench/burn_vs_convert.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cli=$(realpath "$build/bin/velomar-cli")
for tool in sox lame bc /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done
[ -x "$cli" ] || { echo "build velomar-cli first ($cli)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home" "$work/mp3" "$work/wav"

# Ten files of 7 minutes 20 seconds: 73 minutes 30 seconds of layout, each
# track's length kept to the next whole second above.
files=()
for i in $(seq 1 10); do
  mp3=$work/mp3/track$i.mp3
  sox -q -n -r 44100 -c 2 -b 16 -e signed-integer -t raw - synth 440 sine $((200 + 40 * i)) gain -6 |
    lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -b 192 - "$mp3" 2>/dev/null
  files+=("$mp3")
done
echo "layout: ${#files[@]} MP3 files, $(du -ch "${files[@]}" | tail -1 | cut -f1) in all"
cat "${files[@]}" >/dev/null  # into the page cache

# Elapsed time, CPU seconds and peak kilobytes of one command, from /usr/bin/time -v.
measure() {
  local report=$work/time.txt
  /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1
  local elapsed user system peak
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$report")
  user=$(awk -F': ' '/User time/ {print $2}' "$report")
  system=$(awk -F': ' '/System time/ {print $2}' "$report")
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
  echo "$elapsed $(echo "$user + $system" | bc -l) $peak"
}

to_seconds() { awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$1"; }

read -r burn_time burn_cpu burn_peak < <(measure "$cli" --home "$home" burn --image "$work/image/disc" --no-normalize "${files[@]}")
[ -f "$work/image/disc.bin" ] || { echo "the burn did not finish"; exit 1; }
echo "image: $(stat -c %s "$work/image/disc.bin") bytes"
rm -f "$work/image/disc.bin"

convert_seconds=0
convert_cpu=0
convert_peak=0
for mp3 in "${files[@]}"; do
  read -r t cpu peak < <(measure "$cli" --home "$home" convert "$mp3" -o "$work/wav/out.wav")
  convert_seconds=$(echo "$convert_seconds + $(to_seconds "$t")" | bc -l)
  convert_cpu=$(echo "$convert_cpu + $cpu" | bc -l)
  [ "$peak" -gt "$convert_peak" ] && convert_peak=$peak
  rm -f "$work/wav/out.wav"
done

burn_seconds=$(to_seconds "$burn_time")
printf 'burn onto the image recorder: wall %8.2f s  cpu %8.2f s  peak %6d kB\n' "$burn_seconds" "$burn_cpu" "$burn_peak"
printf 'convert, ten files in turn:   wall %8.2f s  cpu %8.2f s  peak %6d kB (largest of the ten)\n' \
  "$convert_seconds" "$convert_cpu" "$convert_peak"
printf 'ratio burn / convert: wall %.3f  cpu %.3f\n' "$(echo "$burn_seconds / $convert_seconds" | bc -l)" \
  "$(echo "$burn_cpu / $convert_cpu" | bc -l)"
