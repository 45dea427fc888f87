#!/usr/bin/env bash
# Runs a command where 32-bit x86 programs run, on a machine whose kernel runs none itself:
#
#   scripts/i386-emulator.sh fetch          puts qemu-i386 in build/i386/ and prints its path
#   scripts/i386-emulator.sh source         prints where a fetch takes it from
#   scripts/i386-emulator.sh run CMD ARG...  runs CMD with 32-bit x86 programs going to it
#                                           (after a fetch: scripts/setup.sh does it)
#
# The emulator is the static qemu-i386 of Debian's qemu-user. Debian 12's qemu (7.2) starts
# 32-bit Wine only after many minutes and then crashes (it shares one table of thread-local
# segment slots among all threads); Debian 13's runs it. So on Debian 13 and later the host's
# own qemu-user serves: used where it is installed, else fetched from the host's release; on
# Debian 12 and before it is fetched from Debian 13 (trixie). A fetch is an apt-get download
# through a private sources list (the mirror of this machine's release found in its apt
# sources, and the archive keyring; the system's lists are left alone) and an unpacking, never
# an install. `run` registers it with binfmt_misc inside a private user and mount namespace
# (its own binfmt_misc mount, kernel 6.7 and later), so the machine is left as found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=$root/build/i386
qemu=$cache/qemu/usr/bin/qemu-i386
# The first release whose qemu-i386 runs 32-bit Wine.
first_serving=trixie

# This machine's Debian release: its codename from /etc/os-release.
codename() {
  local id codename
  # shellcheck source=/dev/null
  id=$(. /etc/os-release && echo "${ID:-}")
  # shellcheck source=/dev/null
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ "$id" != debian ] || [ -z "$codename" ]; then
    echo "this machine is no Debian release that /etc/os-release names (ID=$id," \
         "VERSION_CODENAME=$codename): the emulator is Debian's qemu-user, fetched from the" \
         "mirror of this machine's Debian release" >&2
    exit 1
  fi
  echo "$codename"
}

# The release whose qemu-user serves on a machine of release $1.
serving_release() {
  case "$1" in
    buster | bullseye | bookworm) echo "$first_serving" ;;
    *) echo "$1" ;;
  esac
}

# The mirror of release $1 in this machine's apt sources, as apt reads them (one-line .list
# and deb822 .sources files alike): the first "deb" entry whose suite is $1, as written there
# or as the Release file already fetched for it names it (an entry may say "stable").
mirror_of() {
  local mirror
  # shellcheck disable=SC2016  # $(...) are apt's fields
  mirror=$({ apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE)'
             apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(CODENAME)'; } |
           awk -v suite="$1" '$1 == "deb" && $3 == suite && !found { print $2; found = 1 }')
  if [ -z "$mirror" ]; then
    echo "no mirror of Debian $1 in this machine's apt sources: looked for a \"deb\" entry of" \
         "the suite $1 in /etc/apt/sources.list and /etc/apt/sources.list.d/*.list and" \
         "*.sources; the emulator is fetched from that mirror" >&2
    exit 1
  fi
  echo "$mirror"
}

# Where a fetch takes qemu-user from: "installed", or "RELEASE MIRROR".
source_of_qemu() {
  local host release mirror
  host=$(codename)
  release=$(serving_release "$host")
  # shellcheck source=scripts/common.sh
  source "$root/scripts/common.sh"
  if [ "$release" = "$host" ] && installed qemu-user; then
    echo installed
  else
    mirror=$(mirror_of "$host")
    echo "$release $mirror"
  fi
}

fetch() {
  [ -x "$qemu" ] && return
  local from release mirror
  from=$(source_of_qemu)
  rm -rf "$cache/qemu"
  mkdir -p "$(dirname "$qemu")"
  if [ "$from" = installed ]; then
    ln -sfn /usr/bin/qemu-i386 "$qemu"
    return
  fi
  read -r release mirror <<<"$from"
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
  rm -rf "$cache/unpacked"
  dpkg -x "$apt/archives"/qemu-user_*.deb "$cache/unpacked"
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
  source)
    source_of_qemu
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
    # shellcheck disable=SC2016  # the inner script's variables are its own
    exec unshare --user --map-root-user --mount --propagation private -- bash -c '
      set -euo pipefail
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
      printf ":kavo-i386:M::%s:%s:%s:F\n" "$1" "$2" "$3" >/proc/sys/fs/binfmt_misc/register
      shift 3
      exec "$@"' bash "$elf_magic" "$elf_mask" "$qemu" "$@"
    ;;
  *)
    echo "usage: $0 fetch | source | run COMMAND [ARGUMENT...]" >&2
    exit 2
    ;;
esac
