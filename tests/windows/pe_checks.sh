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
    # wrestool names a resource's type by its number.
    declare -A type_number=([menu]=4 [dialog]=5 [string-block]=6 [accelerators]=9 [icon-group]=14
                            [version]=16)
    # Each by type and number (src/ui/resource.h): IDR_MAINFRAME's menu, accelerators and icon,
    # IDR_KAVOTYPE's icon, the dialogs IDD_VERSION and IDD_KAVO_FORM, the version information,
    # and string block 9 (strings 128 to 143), which holds IDR_MAINFRAME's document string.
    resources=$(wrestool -l "$exe")
    absent=""
    for wanted in "menu 128" "accelerators 128" "dialog 100" "dialog 101" "icon-group 128" \
                  "icon-group 129" "version 1" "string-block 9"; do
      read -r type name <<<"$wanted"
      grep -q -- "--type=${type_number[$type]} --name=$name --language=1041" <<<"$resources" ||
        absent+=" [$wanted]"
    done
    if [ -z "$absent" ]; then
      pass "kavom.exe carries its Japanese resources"
    else
      fail "kavom.exe carries its Japanese resources (missing:$absent)"
    fi
    ;;
  *)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
check_summary "kavom.exe $check"
