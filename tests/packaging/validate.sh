#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the validators that
# software centres and desktops apply. Usage: validate.sh SOURCE_ROOT
set -euo pipefail
root=$1
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run scripts/install-deps.sh" >&2
    exit 1
  fi
done
desktop-file-validate "$root/packaging/org.velomar.Velomar.desktop"
appstreamcli validate --no-net --strict "$root/packaging/org.velomar.Velomar.metainfo.xml"
