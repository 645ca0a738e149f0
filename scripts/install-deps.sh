#!/usr/bin/env bash
# Installs every package that building, running and testing Velomar needs,
# from Debian's archive. Does nothing when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  # a second compiler: the clang parse pass and the fuzz targets
  clang
  qt6-base-dev libqt6printsupport6 qt6-l10n-tools
  # the offscreen window tests draw text with a real font; Help opens pages with xdg-open
  fonts-dejavu-core xdg-utils
  # the validators of the desktop entry and the AppStream metainfo
  desktop-file-utils appstream
  libtag1-dev libasound2-dev libcurl4-openssl-dev
  # FLAC, Ogg Vorbis and Opus sources; their tools are the tests' oracles
  libflac-dev libvorbis-dev libopusfile-dev flac vorbis-tools opus-tools
  # loudness after EBU R128; ffmpeg's ebur128 filter is the tests' oracle
  libebur128-dev ffmpeg
  # CD-Text beyond Latin-1: Shift-JIS and transliteration
  libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-mutagen
  mpg123 lame sox libcdio-utils cdrskin libdiscid-dev
  # the printed cover's PDF is rendered and measured with pdftoppm and pdfinfo
  poppler-utils
  qemu-system-x86 linux-image-amd64 busybox-static cpio xorriso
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
