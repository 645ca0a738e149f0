#!/usr/bin/env bash
# Installs what is needed, builds Velomar from scratch and runs every test:
# first the normal build, then a clang parse of every source (clang-check.sh),
# then the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the windows' tests, label ui, only in the first,
# and the windows are not built for the second: the desktop libraries under
# them keep allocations for the process's life;
# nor the QEMU guest runs: the guest's 512 MB cannot hold the sanitized test
# program together with velomar-cli's Qt libraries).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOMAR_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# clang must accept the code too (the fuzz build needs it); parsing is enough.
bash scripts/clang-check.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOMAR_WERROR=ON -DVELOMAR_SANITIZE=ON -DVELOMAR_BUILD_BENCH=OFF \
  -DVELOMAR_BUILD_DESKTOP=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1200 --label-exclude ui \
  --exclude-regex '^Drives/QemuGuest\.'
