#!/usr/bin/env bash
# What kavom.exe is as a file, read without running it:
#
#   tests/windows/pe_checks.sh CHECK KAVOM_EXE OBJDUMP
#
#   headers     a GUI program for its processor (pei-i386 for the 32-bit build as shipped)
#   imports     only system DLLs
#   resources   the Japanese resources
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
check=${1:?usage: $0 CHECK KAVOM_EXE OBJDUMP}
exe=${2:?kavom.exe}
objdump=${3:?objdump}
headers=$("$objdump" -p "$exe")
format=$(sed -n 's/.*file format \(pei-[^ ]*\).*/\1/p' <<<"$headers" | head -1)
case "$check" in
  headers)
    case "$objdump" in
      *i686*) want=pei-i386 ;;
      *) want=pei-x86-64 ;;
    esac
    if [ "$format" = "$want" ] && grep -q '(Windows GUI)' <<<"$headers"; then
      pass "kavom.exe is a $want GUI program"
    else
      fail "kavom.exe is a $want GUI program (it is $format)"
    fi
    ;;
  imports)
    dlls=$(grep 'DLL Name:' <<<"$headers" | awk '{print toupper($3)}' | sort | tr '\n' ' ')
    if [ "$dlls" = "ADVAPI32.DLL COMDLG32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL " ]; then
      pass "kavom.exe needs only system DLLs"
    else
      fail "kavom.exe needs only system DLLs (it imports $dlls)"
    fi
    ;;
  resources)
    resources=$(wrestool -l "$exe")
    missing=""
    for wanted in "type=4 --name=128" "type=9 --name=128" "type=5 --name=100" "type=5 --name=101" \
                  "type=14 --name=128" "type=14 --name=129" "type=16 --name=1" "type=6 --name=9"; do
      grep -q -- "--$wanted --language=1041" <<<"$resources" || missing+=" [$wanted]"
    done
    if [ -z "$missing" ]; then
      pass "kavom.exe carries its Japanese resources"
    else
      fail "kavom.exe carries its Japanese resources (missing:$missing)"
    fi
    ;;
  *)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
check_summary "kavom.exe $check"
