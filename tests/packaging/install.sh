#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed velomar-cli
# from there: the programs, the data folder and, beside the desktop program,
# the desktop entry, the metainfo and the icons are in their places, and the
# program finds its data folder from its own place under the prefix.
# Usage: install.sh BUILD_DIR with-desktop|cli-only
set -euo pipefail
build=$1
mode=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
faults=0

fault() {
  echo "$*" >&2
  faults=$((faults + 1))
}

expect_file() {
  [ -f "$prefix/$1" ] || fault "not installed: $1"
}

cmake --install "$build" --prefix "$prefix" >/dev/null

expect_file bin/velomar-cli
expect_file share/velomar/Language/lang_eng.ini
expect_file share/velomar/Language/lang_deu.ini
expect_file share/velomar/Help/lang_eng.html
expect_file share/velomar/Help/lang_deu.html
expect_file share/velomar/Toolbar/burn-hot@2x.png
expect_file share/velomar/Skins/marble.ini
expect_file share/velomar/Skins/marble/main.bmp
expect_file share/velomar/Skins/slate.ini
expect_file share/velomar/Skins/slate/tree.bmp
expect_file share/velomar/Skins/ToolbarDefault.bmp
expect_file share/velomar/recorder-models.txt
expect_file share/velomar/images/cover.jpg

desktop_entry=share/applications/org.velomar.Velomar.desktop
metainfo=share/metainfo/org.velomar.Velomar.metainfo.xml
if [ "$mode" = with-desktop ]; then
  expect_file bin/velomar
  expect_file "$desktop_entry"
  expect_file "$metainfo"
  for size in 16 32 48 64 128 256; do
    expect_file "share/icons/hicolor/${size}x${size}/apps/velomar.png"
  done
  expect_file share/icons/hicolor/scalable/apps/velomar.svg
  desktop-file-validate "$prefix/$desktop_entry" || fault "desktop-file-validate refuses $desktop_entry"
  appstreamcli validate --no-net --strict "$prefix/$metainfo" >/dev/null || fault "appstreamcli refuses $metainfo"
else
  # A launcher without its program would start nothing.
  [ ! -e "$prefix/$desktop_entry" ] || fault "$desktop_entry installed without the desktop program"
fi

cli=$prefix/bin/velomar-cli
home=$scratch/home
mkdir -p "$home"
version=$(VELOMAR_HOME=$home "$cli" --version) || fault "velomar-cli --version failed"
grep -q '[0-9]\+\.[0-9]\+\.[0-9]\+' <<<"$version" || fault "no version number in: $version"

# The model lists are read from the installed data folder: a line added there
# for the image recorder's product changes the driver that devices reports.
product=$(VELOMAR_HOME=$home "$cli" devices --json | sed -n 's/.*"product": *"\([^"]*\)".*"imageRecorder": *true.*/\1/p' | head -n 1)
if [ -z "$product" ]; then
  fault "velomar-cli devices lists no image recorder"
else
  before=$(VELOMAR_HOME=$home "$cli" devices) || fault "velomar-cli devices failed"
  grep -q 'Driver: *SCSI-3 MMC$' <<<"$before" || fault "unexpected driver before the model was listed: $before"
  echo "raw \"$product\"" >>"$prefix/share/velomar/recorder-models.txt"
  after=$(VELOMAR_HOME=$home "$cli" devices) || fault "velomar-cli devices failed"
  grep -q 'Driver: *SCSI-3 MMC(Raw Mode)' <<<"$after" || fault "the installed model list was not read: $after"
fi

# Without VELOMAR_HOME the settings go to the user's configuration folder.
env -u VELOMAR_HOME -u VELOMAR_DATA HOME="$scratch/user" XDG_CONFIG_HOME= XDG_DATA_HOME= \
  "$cli" devices >/dev/null || fault "velomar-cli devices failed without VELOMAR_HOME"
[ -f "$scratch/user/.config/velomar/device.txt" ] || fault "no device.txt in ~/.config/velomar"

if [ "$faults" -ne 0 ]; then
  echo "$faults fault(s)" >&2
  exit 1
fi
