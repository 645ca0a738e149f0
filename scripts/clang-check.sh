#!/usr/bin/env bash
# Parses every source file of src/ and fuzz/ with clang (-fsyntax-only, the
# project's flags and warnings as errors), so code that only GCC accepts is
# caught before it breaks the fuzz build. Nothing is compiled or linked: the
# pass costs a few minutes where a full clang build would cost half an hour.
#   scripts/clang-check.sh [BUILD_DIR]   (default build-clang-check)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-clang-check}
command -v clang++ >/dev/null || { echo "needs clang (apt-get install clang)"; exit 1; }

# Configuring writes compile_commands.json, which holds each file's flags.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DVELOMAR_WERROR=ON -DVELOMAR_BUILD_FUZZ=ON >/dev/null

python3 - "$build/compile_commands.json" "$(nproc)" <<'EOF'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

commands_file, jobs = sys.argv[1], int(sys.argv[2])
root = os.getcwd()
folders = tuple(os.path.join(root, folder) + os.sep for folder in ("src", "fuzz"))

def syntax_only(entry):
    arguments = shlex.split(entry["command"])
    # Drop the object output: only parsing and the front end's warnings count.
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif argument != "-c":
            kept.append(argument)
    result = subprocess.run(kept + ["-fsyntax-only"], cwd=entry["directory"],
                            capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr

with open(commands_file) as handle:
    entries = [entry for entry in json.load(handle) if entry["file"].startswith(folders)]
# The libFuzzer flags need the fuzzer's runtime only at link time; parsing ignores them.
failed = 0
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for path, status, errors in pool.map(syntax_only, entries):
        if status != 0:
            failed += 1
            sys.stdout.write(errors)
print(f"clang parsed {len(entries)} files: {failed} refused")
sys.exit(1 if failed else 0)
EOF
