#!/usr/bin/env bash
# Decoding and converting against peer programs, on the same 10-minute files
# in the same run, all read from the page cache and written to the same
# scratch folder:
#   1. a 128 kbit/s 44.1 kHz stereo MP3: `velomar-cli convert --native`
#      against `mpg123 -s`;
#   2. a 48 kHz VBR MP3 made CD audio: `velomar-cli convert` against
#      `ffmpeg -ar 44100 -f s16le`;
#   3. the peak memory of the burn producer with its queue full (100 blocks),
#      from /usr/bin/time -v, against the same program doing no producing;
#   4. a 16-bit FLAC of the same music: `convert --native` against `flac -d`;
#   5. an Opus file at 48 kHz: `convert --native` against `opusdec`.
# Ours and the peer run alternately, RUNS times each; prints the best
# wall-clock and CPU (user + system) times of each and the ratios, the CPU
# ratio being the fair one on a shared machine. A missing peer skips its
# comparison with a line that says so.
#   bench/convert_vs_peers.sh [BUILD_DIR] [MINUTES] [RUNS]
set -euo pipefail
build=${1:-build}
minutes=${2:-10}
runs=${3:-3}
cli=$build/bin/velomar-cli
queue_bench=$build/bin/producer_queue
for tool in sox lame bc; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done
[ -x "$cli" ] || { echo "build velomar-cli first ($cli)"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=$((minutes * 60))

# Pink noise under two tones: every band busy, as in music, unlike a lone sine.
synth() { # RATE OUT.raw
  sox -q -n -r "$1" -c 2 -b 16 -e signed-integer -t raw "$2" synth "$seconds" pinknoise sine 440 gain -9
}
synth 44100 "$work/a.raw"
lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -b 128 "$work/a.raw" "$work/cbr128_44k.mp3"
synth 48000 "$work/b.raw"
lame --quiet -r -s 48 --bitwidth 16 --signed --little-endian -V 2 "$work/b.raw" "$work/vbr_48k.mp3"
rm -f "$work/a.raw" "$work/b.raw"
for f in "$work"/*.mp3; do
  echo "input: $(basename "$f"), $minutes minutes, $(stat -c %s "$f") bytes"
  cat "$f" >/dev/null
done

# Wall-clock and CPU (user + system) seconds of one run; on a busy machine
# the CPU time is the fairer figure.
measure() { /usr/bin/time -f "%e %U %S" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%s %.3f\n", $1, $2 + $3}'; }
# Ours and theirs alternately, so that both see the same load; the best
# wall-clock and CPU seconds of each, as "OURS_WALL OURS_CPU THEIRS_WALL THEIRS_CPU".
best_alternately() { # "OURS COMMAND" "THEIRS COMMAND"
  local ow=999999 oc=999999 tw=999999 tc=999999 w c
  for _ in $(seq "$runs"); do
    read -r w c < <(measure sh -c "$1")
    ow=$(echo "if ($w < $ow) $w else $ow" | bc -l)
    oc=$(echo "if ($c < $oc) $c else $oc" | bc -l)
    read -r w c < <(measure sh -c "$2")
    tw=$(echo "if ($w < $tw) $w else $tw" | bc -l)
    tc=$(echo "if ($c < $tc) $c else $tc" | bc -l)
  done
  printf '%.3f %.3f %.3f %.3f' "$ow" "$oc" "$tw" "$tc"
}
ratio() { printf '%.3f' "$(echo "$1 / $2" | bc -l)"; }
report() { # LABEL-OURS LABEL-THEIRS "OURS_WALL OURS_CPU THEIRS_WALL THEIRS_CPU"
  local ow oc tw tc
  read -r ow oc tw tc <<<"$3"
  printf '%-32s wall %7.3f s   cpu %7.3f s\n' "$1" "$ow" "$oc"
  printf '%-32s wall %7.3f s   cpu %7.3f s\n' "$2" "$tw" "$tc"
  echo "ratio ours / theirs:             wall $(ratio "$ow" "$tw")   cpu $(ratio "$oc" "$tc")"
  cpu_ratio=$(ratio "$oc" "$tc")
}
home=$work/home

mpg123_ratio="skipped (mpg123 missing)"
ffmpeg_ratio="skipped (ffmpeg missing)"

echo
echo "== 1. native decode, 128 kbit/s 44.1 kHz stereo (best of $runs, alternately)"
if command -v mpg123 >/dev/null; then
  times=$(best_alternately "'$cli' --home '$home' convert '$work/cbr128_44k.mp3' -o '$work/native.wav' --native" \
    "mpg123 -q -s '$work/cbr128_44k.mp3' > '$work/mpg123.raw'")
  report "velomar-cli convert --native" "mpg123 -s" "$times"
  mpg123_ratio=$cpu_ratio
else
  echo "mpg123 is not installed: comparison skipped (apt-get install mpg123)"
fi

echo
echo "== 2. decode and convert to CD audio, 48 kHz VBR (best of $runs, alternately)"
if command -v ffmpeg >/dev/null; then
  times=$(best_alternately "'$cli' --home '$home' convert '$work/vbr_48k.mp3' -o '$work/cd.wav'" \
    "ffmpeg -nostdin -loglevel error -y -i '$work/vbr_48k.mp3' -ar 44100 -f s16le '$work/ffmpeg.raw'")
  report "velomar-cli convert" "ffmpeg -ar 44100 -f s16le" "$times"
  ffmpeg_ratio=$cpu_ratio
  echo "CD audio bytes: ours $(($(stat -c %s "$work/cd.wav") - 44)), ffmpeg $(stat -c %s "$work/ffmpeg.raw")"
else
  echo "ffmpeg is not installed: comparison skipped (apt-get install ffmpeg)"
fi

flac_ratio="skipped (flac missing)"
opus_ratio="skipped (opusenc/opusdec missing)"

echo
echo "== 4. FLAC native decode, 44.1 kHz stereo (best of $runs, alternately)"
if command -v flac >/dev/null; then
  synth 44100 "$work/c.raw"
  flac -s -f --force-raw-format --endian=little --sign=signed --channels=2 --bps=16 --sample-rate=44100 \
    -o "$work/a.flac" "$work/c.raw"
  rm -f "$work/c.raw"
  times=$(best_alternately "'$cli' --home '$home' convert '$work/a.flac' -o '$work/flac-native.wav' --native" \
    "flac -s -d -f -o '$work/flac-d.wav' '$work/a.flac'")
  report "velomar-cli convert --native" "flac -d" "$times"
  flac_ratio=$cpu_ratio
else
  echo "flac is not installed: comparison skipped (apt-get install flac)"
fi

echo
echo "== 5. Opus decode at 48 kHz (best of $runs, alternately)"
if command -v opusenc >/dev/null && command -v opusdec >/dev/null; then
  synth 48000 "$work/d.raw"
  opusenc --quiet --raw --raw-rate 48000 "$work/d.raw" "$work/a.opus"
  rm -f "$work/d.raw"
  times=$(best_alternately "'$cli' --home '$home' convert '$work/a.opus' -o '$work/opus-native.wav' --native" \
    "opusdec --quiet --rate 48000 '$work/a.opus' '$work/opusdec.wav'")
  report "velomar-cli convert --native" "opusdec --rate 48000" "$times"
  opus_ratio=$cpu_ratio
else
  echo "opus-tools are not installed: comparison skipped (apt-get install opus-tools)"
fi

echo
echo "== 3. peak memory of a full producer queue"
if [ -x "$queue_bench" ]; then
  peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'; }
  full=$(VELOMAR_BENCH_TRACK="$work/vbr_48k.mp3" peak "$queue_bench" --benchmark_filter=FillProducerQueue)
  idle=$(peak "$queue_bench" --benchmark_filter=NoSuchBenchmark)
  echo "producer with 100 blocks queued: ${full} KB maximum resident"
  echo "the same program, nothing run:   ${idle} KB maximum resident"
  echo "the queue and the producer:      $(((full - idle) / 1024)) MB (100 blocks of 176 400 bytes: 16.8 MB)"
  VELOMAR_BENCH_TRACK="$work/vbr_48k.mp3" "$queue_bench" 2>/dev/null | grep -E "Fill|Build"
else
  echo "build the producer_queue benchmark first ($queue_bench; needs Google Benchmark)"
fi

echo
echo "CPU ratio, convert --native / mpg123 -s:         $mpg123_ratio"
echo "CPU ratio, convert (48 kHz) / ffmpeg -ar 44100:  $ffmpeg_ratio"
echo "CPU ratio, FLAC convert --native / flac -d:      $flac_ratio"
echo "CPU ratio, Opus convert --native / opusdec:      $opus_ratio"
