#!/usr/bin/env bash
# Builds the fuzz targets with clang (every core library carries coverage
# counters and the sanitizers) and runs each for SECONDS on its corpus.
# Prints one line per target: executions, executions per second, coverage
# (edges and features), new corpus entries and findings.
#   scripts/fuzz.sh SECONDS [TARGET...]
# The corpus a run grows is kept in build-fuzz/corpus/<target>/ and feeds the
# next run, so runs add up. Crashes, time-outs and out-of-memory inputs land
# in fuzz/findings/<target>/ (not committed): fix the fault, then move the
# input into fuzz/corpus/<target>/, whose files CTest replays.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "SECONDS must be a whole number above 0"; exit 2; }
command -v clang++ >/dev/null || { echo "needs clang (apt-get install clang)"; exit 1; }

build=build-fuzz
# Warnings are not errors here: the GCC build is the warning gate, and a
# clang-only warning must not keep the fuzzers from running.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables only: quick to build, fast enough to fuzz, and the
# sanitizers' reports still name file and line; asserts stay on.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" \
  -DVELOMAR_WERROR=OFF -DVELOMAR_BUILD_FUZZ=ON -DVELOMAR_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
  "${launcher[@]}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

count_files() { find "$1" -maxdepth 1 -type f 2>/dev/null | wc -l; }

printf '%-18s %12s %9s %7s %8s %6s %9s\n' target executions exec/s edges features new findings
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  findings=fuzz/findings/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  before=$(count_files "$corpus")
  findings_before=$(count_files "$findings")
  # Each target is built just before it runs (with only the libraries it
  # calls), so the first ones fuzz while the build of the rest would wait.
  if ! cmake --build "$build" --target "$target" -j "$(nproc)" >"$build/logs/$target.build.log" 2>&1; then
    printf '%-18s did not build (log: %s)\n' "$target" "$build/logs/$target.build.log"
    continue
  fi
  # A forked worker per run, so a finding is kept and the run goes on.
  "$build/bin/$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -fork=1 \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || true
  # The fork mode's status lines: "#EXECS: cov: E ft: F corp: C exec/s R ...".
  status=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1 || true)
  if [ -z "$status" ]; then
    printf '%-18s did not run (log: %s)\n' "$target" "$log"
    continue
  fi
  read -r executions edges features rate < <(sed -E 's/^#([0-9]+): cov: ([0-9]+) ft: ([0-9]+) .*exec\/s:? ([0-9]+).*/\1 \2 \3 \4/' <<<"$status")
  added=$(($(count_files "$corpus") - before))
  found=$(($(count_files "$findings") - findings_before))
  printf '%-18s %12s %9s %7s %8s %6s %9s\n' "$target" "$executions" "$rate" "$edges" "$features" "$added" "$found"
done
total=$(find fuzz/findings -type f | wc -l)
[ "$total" -eq 0 ] || echo "findings kept in fuzz/findings/ ($total in all): fix each, then add it to fuzz/corpus/<target>/"
