#!/usr/bin/env bash
# Runs a command where 32-bit x86 programs run, on a machine whose kernel runs none itself:
#
#   scripts/i386-emulator.sh fetch          puts qemu-i386 in build/i386/ and prints its path
#   scripts/i386-emulator.sh run CMD ARG...  runs CMD with 32-bit x86 programs going to it
#                                           (after a fetch: scripts/setup.sh does it)
#
# Debian 12's qemu (7.2) starts 32-bit Wine only after many minutes and then crashes (it shares
# one table of thread-local segment slots among all threads). The next release's qemu-user has a
# static qemu-i386 that runs it: fetched with apt-get download through a private sources list
# (this machine's own Debian mirror and archive keyring; the system's lists are left alone) and
# unpacked, never installed. `run` registers it with binfmt_misc inside a private user and mount
# namespace (its own binfmt_misc mount, kernel 6.7 and later), so the machine is left as found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=$root/build/i386
qemu=$cache/qemu/usr/bin/qemu-i386
release=trixie

fetch() {
  [ -x "$qemu" ] && return
  # The mirror of this machine's Debian packages, from apt's own view of its sources.
  local mirror
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' |
           awk '$2 == "bookworm" { print $1; exit }')
  [ -n "$mirror" ] || { echo "no Debian mirror in this machine's apt sources" >&2; exit 1; }
  local apt=$cache/apt
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts" "$apt/preferences"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" \
    >"$apt/sources.list"
  local options=(
    -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::Etc::PreferencesParts=$apt/preferences" -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt" -o "Dir::Cache::Archives=$apt/archives" -o "Dir::State::status=/dev/null"
    -o "APT::Architectures=amd64" -o "Acquire::Languages=none" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
  )
  apt-get "${options[@]}" -qq update
  (cd "$apt/archives" && apt-get "${options[@]}" -qq download qemu-user)
  # Only qemu-i386 is kept: the package holds an emulator for every processor.
  rm -rf "$cache/qemu" "$cache/unpacked"
  dpkg -x "$apt/archives"/qemu-user_*.deb "$cache/unpacked"
  mkdir -p "$(dirname "$qemu")"
  mv "$cache/unpacked/usr/bin/qemu-i386" "$qemu"
  rm -rf "$cache/unpacked" "$apt"
}

# A 32-bit x86 program: the first bytes of an i386 ELF file and the mask for them.
elf_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
elf_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

case "${1:-}" in
  fetch)
    fetch
    echo "$qemu"
    ;;
  run)
    shift
    # Fetched once by scripts/setup.sh; a run never downloads anything.
    if [ ! -x "$qemu" ]; then
      echo "no emulator in $cache (scripts/setup.sh fetches it)" >&2
      exit 1
    fi
    # The emulator is named by KAVO_I386_EMULATOR for what runs it directly (CMake, ctest).
    export KAVO_I386_EMULATOR=$qemu
    # In the namespace: binfmt_misc of its own, the emulator registered there with F (the kernel
    # opens it now, so it is found from any mount namespace and any working folder).
    exec unshare --user --map-root-user --mount --propagation private -- bash -c '
      set -euo pipefail
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
      printf ":kavo-i386:M::%s:%s:%s:F\n" "$1" "$2" "$3" >/proc/sys/fs/binfmt_misc/register
      shift 3
      exec "$@"' bash "$elf_magic" "$elf_mask" "$qemu" "$@"
    ;;
  *)
    echo "usage: $0 fetch | run COMMAND [ARGUMENT...]" >&2
    exit 2
    ;;
esac
