#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 and tests it under Wine on a virtual X display
# (tests/windows/wine_groups.sh): the shared end-to-end cases (error boxes checked and pressed
# by the probe helper), the batch flow through cmd, the registry's recent-file list, and the
# frame test with its screenshots; the 32-bit program as shipped, then the x86_64 build.
# Prints "windows: N passed, N failed" at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

scripts/ensure-packages.sh cmake python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 \
  wine wine64 wine32:i386 xvfb locales fonts-ipafont-gothic imagemagick icoutils binutils-mingw-w64-i686

# Wine takes the ANSI code page from the locale: Japanese gives 932.
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi

# The program as shipped: 32-bit, GUI subsystem, only system DLLs, Japanese resources.
cmake --workflow --preset windows
exe=build/windows/src/ui/kavom.exe
headers=$(i686-w64-mingw32-objdump -p "$exe")
if grep -q 'file format pei-i386' <<<"$headers" && grep -q '(Windows GUI)' <<<"$headers"; then
  pass "kavom.exe is a 32-bit GUI program"
else
  fail "kavom.exe is a 32-bit GUI program"
fi
dlls=$(grep 'DLL Name:' <<<"$headers" | awk '{print toupper($3)}' | sort | tr '\n' ' ')
if [ "$dlls" = "ADVAPI32.DLL COMDLG32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL " ]; then
  pass "kavom.exe needs only system DLLs"
else
  fail "kavom.exe needs only system DLLs (it imports $dlls)"
fi
resources=$(wrestool -l "$exe")
missing_resources=""
for wanted in "type=4 --name=128" "type=9 --name=128" "type=5 --name=100" "type=5 --name=101" \
              "type=14 --name=128" "type=14 --name=129" "type=16 --name=1" "type=6 --name=9"; do
  grep -q -- "--$wanted --language=1041" <<<"$resources" || missing_resources+=" [$wanted]"
done
if [ -z "$missing_resources" ]; then
  pass "kavom.exe carries its Japanese resources"
else
  fail "kavom.exe carries its Japanese resources (missing:$missing_resources)"
fi

# Both programs as shipped: the manifest, no debug sections, no path of this checkout inside.
cmake --workflow --preset windows64
for exe in build/windows/src/ui/kavom.exe build/windows64/src/ui/kavom.exe; do
  if python3 tests/windows/check_exe.py --objdump i686-w64-mingw32-objdump --forbid "$PWD" "$exe"; then
    pass "$exe as shipped"
  else
    fail "$exe as shipped"
  fi
done

# The native program is the reference of the held-file runs.
build_native kavom

# The Wine groups: the program as shipped under 32-bit Wine, which this machine's kernel runs
# only through the emulator (a failure to set that up is a failure here, never a reason to
# test something else), then the x86_64 build of the same sources under 64-bit Wine.
groups() {
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || true
  # The groups' own checks (the lines of each case and frame check are not counted again).
  passed=$((passed + $(grep -c '^ok   \[' "$log" || true)))
  failed=$((failed + $(grep -c '^FAIL \[' "$log" || true)))
  # A group that ended on its own (the emulator or Wine did not start) counts as one failure.
  grep -q '^windows \[.*\]: [0-9]* passed' "$log" || fail "the group ran to its end: $*"
  rm -f "$log"
}
groups scripts/i386-emulator.sh run tests/windows/wine_groups.sh build/windows
groups tests/windows/wine_groups.sh build/windows64
groups tests/windows/read_only_leftover.sh build/windows64/src/ui/kavom.exe \
  tests/e2e/cases/two-dimensions-m3

check_summary windows
