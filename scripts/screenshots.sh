#!/bin/sh
# Renders every window of the desktop program, in English and German, on the
# offscreen platform to PNG files in DIR, for reviewing the look.
# Usage: scripts/screenshots.sh DIR [BUILD_DIR]
set -eu
if [ $# -lt 1 ]; then
    echo "usage: $0 DIR [BUILD_DIR]" >&2
    exit 2
fi
dir=$1
build=${2:-build}
# The screenshot programs are tools, not the product: the build dir builds
# them from now on.
cmake -S "$(dirname "$0")/.." -B "$build" -DVELOMAR_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target velomar-screenshots >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/velomar-screenshots" "$dir"
