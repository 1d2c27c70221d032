#!/usr/bin/env bash
# Installs what the build and the tests need when it is missing.
# Debian packages: g++ cmake ninja-build pkg-config libncurses-dev
#                  libgtest-dev libgmock-dev libbenchmark-dev tmux python3 faketime
set -eu

missing=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev; do
  have_pkg "$p" || missing+=("$p")
done
# Tools count as present when they are on the PATH, however installed.
for t in g++:g++ cmake:cmake ninja:ninja-build pkg-config:pkg-config tmux:tmux python3:python3 faketime:faketime; do
  command -v "${t%%:*}" >/dev/null 2>&1 || missing+=("${t##*:}")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

echo "Installing missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
