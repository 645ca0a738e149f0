#!/usr/bin/env bash
# Installs what is needed, builds Velomar and runs its main job from the
# command line.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velomar-cli

home=${VELOMAR_HOME:-$PWD/build/home}
mkdir -p "$home"
cli=(build/bin/velomar-cli --home "$home")
"${cli[@]}" --version
"${cli[@]}" "$@"
