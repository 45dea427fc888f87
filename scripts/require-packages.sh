#!/usr/bin/env bash
# Fails with the names of the Debian packages given that are not installed; installs nothing
# (scripts/setup.sh does, once, for every part of the test command).
# Usage: scripts/require-packages.sh PACKAGE...   (a name, or name:ARCH such as wine32:i386)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
mapfile -t missing < <(missing_packages "$@")
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing packages: ${missing[*]} (scripts/setup.sh installs them)" >&2
  exit 1
fi
