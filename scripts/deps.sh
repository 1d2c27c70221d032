#!/usr/bin/env bash
# Installs what is missing, as Debian packages.
#   scripts/deps.sh        what building and running the program needs (./quarlo.sh):
#                          g++ cmake ninja-build pkg-config libncurses-dev python3
#   scripts/deps.sh test   that, and what the tests need (./test.sh):
#                          libgtest-dev libgmock-dev libbenchmark-dev tmux faketime
#                          clang-format dpkg-dev lintian (dpkg-shlibdeps and the
#                          package's check, for the package test); lld (the
#                          linker that places the start-up code together, as
#                          the package is linked where it is installed);
#                          and the printing tests' own, taken without the packages
#                          they merely recommend: cups-daemon (the scheduler the
#                          tests start privately), cups-client (lp, lpadmin),
#                          cups-filters (the text to PDF filter and the generic PDF
#                          printer), poppler-utils (pdfinfo, pdffonts, pdftotext)
#   scripts/deps.sh fuzz   that, and what the fuzz targets need: clang and its
#                          libFuzzer runtime (libclang-rt-<version>-dev, or
#                          libclang-common-<version>-dev where the runtime still lives in it)
set -eu
want=${1:-run}
case "$want" in
  run | test | fuzz) ;;
  *) echo "usage: scripts/deps.sh [test|fuzz]" >&2; exit 2 ;;
esac

missing=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
need_pkgs() { for p in "$@"; do have_pkg "$p" || missing+=("$p"); done; }
# Tools count as present when they are on the PATH, however installed.
need_tools() { for t in "$@"; do command -v "${t%%:*}" >/dev/null 2>&1 || missing+=("${t##*:}"); done; }

need_pkgs libncurses-dev
need_tools g++:g++ cmake:cmake ninja:ninja-build pkg-config:pkg-config python3:python3
if [ "$want" != run ]; then
  need_pkgs libgtest-dev libgmock-dev libbenchmark-dev
  need_tools tmux:tmux faketime:faketime clang-format:clang-format dpkg-shlibdeps:dpkg-dev lintian:lintian \
             ld.lld:lld
fi

SUDO=
updated=no
install() {
  echo "Installing missing packages: $*" >&2
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
      echo "Please install as root: apt-get install $*" >&2; exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ "$updated" = no ]; then $SUDO apt-get update -qq; updated=yes; fi
  $SUDO apt-get install -y -qq "$@"
}

if [ ${#missing[@]} -ne 0 ]; then install "${missing[@]}"; fi

if [ "$want" != run ]; then
  printing=()
  for t in /usr/sbin/cupsd:cups-daemon lp:cups-client /usr/sbin/lpadmin:cups-client pdfinfo:poppler-utils \
           pdffonts:poppler-utils pdftotext:poppler-utils; do
    command -v "${t%%:*}" >/dev/null 2>&1 || printing+=("${t##*:}")
  done
  [ -x /usr/lib/cups/filter/texttopdf ] && [ -e /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd ] ||
    printing+=(cups-filters)
  if [ ${#printing[@]} -ne 0 ]; then
    # Sorted once: lp and lpadmin both ask for cups-client.
    mapfile -t printing < <(printf '%s
' "${printing[@]}" | sort -u)
    install --no-install-recommends "${printing[@]}"
  fi
fi
[ "$want" = fuzz ] || exit 0

# The fuzz targets' needs count as met when clang++ links a fuzz target with
# the sanitizers, however clang was installed.
fuzz_links() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local dir rc=0
  dir=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$dir/t.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$dir/t.cpp" -o "$dir/t" >/dev/null 2>&1 || rc=1
  rm -rf "$dir"
  return $rc
}
fuzz_links && exit 0
command -v clang++ >/dev/null 2>&1 || install clang
fuzz_links && exit 0
major=$(clang++ --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
runtime=libclang-rt-$major-dev
apt-cache show "$runtime" >/dev/null 2>&1 || runtime=libclang-common-$major-dev
install "$runtime"
fuzz_links || { echo "clang++ still cannot link a fuzz target (-fsanitize=fuzzer)" >&2; exit 1; }
