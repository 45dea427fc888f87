#!/usr/bin/env bash
# Where scripts/i386-emulator.sh takes qemu-user from, on Debian releases and apt sources of
# either form: each case gives /etc/os-release, the apt sources (one-line or deb822), the
# fetched Release files and whether qemu-user is installed, then compares what
# `scripts/i386-emulator.sh source` prints, or the start of its error. The files are mounted
# over the machine's in a private user and mount namespace: no network, the machine untouched.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" != inside ]; then
  exec unshare --user --map-root-user --mount --propagation private -- "$0" inside
fi
source scripts/common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/apt/sources.list.d" "$work/apt/apt.conf.d" "$work/lists"
: >"$work/os-release"
: >"$work/status"
mount --bind "$work/apt" /etc/apt
mount --bind "$work/lists" /var/lib/apt/lists
mount --bind "$work/os-release" /etc/os-release
mount --bind "$work/status" /var/lib/dpkg/status

debian() {
  printf 'ID=debian\nVERSION_CODENAME=%s\n' "$1"
}
qemu_user_installed() {
  printf 'Package: qemu-user\nStatus: install ok installed\nVersion: 1:9\nArchitecture: amd64\n'
}

# check NAME EXPECTED: `source` against what the files now say, then the files cleared.
check() {
  local got
  got=$(scripts/i386-emulator.sh source 2>&1) || true
  if [[ "$got" == "$2"* ]]; then
    pass "$1"
  else
    fail "$1 (got: $got)"
  fi
  rm -rf "$work/apt/sources.list" "$work/apt/sources.list.d"/* "$work/lists"/*
  : >"$work/os-release"
  : >"$work/status"
}

debian bookworm >"$work/os-release"
cat >"$work/apt/sources.list" <<'LIST'
deb http://security.example/debian-security bookworm-security main
deb-src http://src.example/debian bookworm main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://one.example/debian bookworm main
LIST
check "Debian 12, one-line sources.list: trixie's from the bookworm mirror" \
  "trixie http://one.example/debian/"

debian bookworm >"$work/os-release"
cat >"$work/apt/sources.list.d/debian.sources" <<'SOURCES'
Types: deb-src
URIs: http://src.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://two.example/debian http://other.example/debian
Suites: bookworm-updates bookworm
Components: main
SOURCES
check "Debian 12, deb822 .sources: trixie's from the first bookworm mirror" \
  "trixie http://two.example/debian/"

# The entry names the suite; the Release file fetched for it names the codename.
debian bookworm >"$work/os-release"
echo "deb http://four.example/debian stable main" >"$work/apt/sources.list"
printf 'Suite: stable\nCodename: bookworm\nComponents: main\nArchitectures: amd64\n' \
  >"$work/lists/four.example_debian_dists_stable_Release"
: >"$work/lists/four.example_debian_dists_stable_main_binary-amd64_Packages"
check "Debian 12, an entry of the suite stable: its Release file's codename" \
  "trixie http://four.example/debian/"

debian trixie >"$work/os-release"
printf 'Types: deb\nURIs: http://three.example/debian\nSuites: trixie\nComponents: main\n' \
  >"$work/apt/sources.list.d/debian.sources"
check "Debian 13, qemu-user not installed: the host's own release's, from its mirror" \
  "trixie http://three.example/debian/"

debian trixie >"$work/os-release"
qemu_user_installed >"$work/status"
check "Debian 13, qemu-user installed: that one" "installed"

debian bookworm >"$work/os-release"
cat >"$work/apt/sources.list" <<'LIST'
deb http://security.example/debian-security bookworm-security main
deb-src http://src.example/debian bookworm main
deb http://five.example/debian trixie main
LIST
check "Debian 12 without a bookworm entry: says what it looked for and where" \
  "no mirror of Debian bookworm in this machine's apt sources: looked for a \"deb\" entry of the suite bookworm in /etc/apt/sources.list and /etc/apt/sources.list.d/"

printf 'ID=ubuntu\nVERSION_CODENAME=noble\n' >"$work/os-release"
echo "deb http://archive.example/ubuntu noble main" >"$work/apt/sources.list"
check "not Debian: says so" "this machine is no Debian release"

check_summary "emulator source"
