#!/usr/bin/env bash
# Sets up this machine for the test command: the Debian packages of every build and test, the
# Japanese locale that Wine takes its code page from, and the 32-bit x86 emulator (kept under
# build/i386/). Besides it only scripts/zip.sh changes the machine, installing the release
# zip's few packages. Run as root; doing it again changes nothing. scripts/test.sh runs it first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

packages=(
  # The native builds, their tests and the benchmarks.
  cmake make g++ libgtest-dev libbenchmark-dev python3 locales coreutils time
  # The 32-bit x86 Linux build (linux32); GoogleTest is built there from its sources.
  g++-i686-linux-gnu googletest
  # The fuzz targets: clang with its own version of the sanitizers' run-time.
  clang
  # The Windows program: MinGW-w64, Wine (32-bit through the emulator, and 64-bit), a virtual
  # display with a Japanese font, the screenshots' conversion and the PE resource lister.
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 wine wine64 wine32:i386
  xvfb xauth fonts-ipafont-gothic imagemagick icoutils
)

install_packages "${packages[@]}"

# The sanitizers' run-time of whatever clang is (known only once clang is there).
clang_version=$(clang++ -dumpversion | cut -d. -f1)
runtime=libclang-rt-$clang_version-dev
install_packages "$runtime"

# Wine takes the ANSI code page from the locale: Japanese gives 932.
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  [ "$(id -u)" -eq 0 ] || { echo "the ja_JP.UTF-8 locale is missing (run scripts/setup.sh as root)" >&2; exit 1; }
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi

# The 32-bit x86 emulator (linux32, the 32-bit Wine).
scripts/i386-emulator.sh fetch >/dev/null
echo "setup: done"
