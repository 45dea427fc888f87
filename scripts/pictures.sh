#!/usr/bin/env bash
# Builds kavom and kavom-preview and draws the example drawing after each mode into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake g++ libgtest-dev python3
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target kavom kavom-preview >/dev/null
python3 tools/preview/make_pictures.py --kavom build/release/kavom \
  --preview build/release/kavom-preview --example examples/temp.txt --out docs
ls docs/example-*.svg
