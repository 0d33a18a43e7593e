#!/bin/sh
# Locates the pinned ducc0 sources, fetching them into the cache when missing.
#
#   sh tools/ducc0.sh path   prints the unpacked source tree (its src/ holds ducc0/)
#   sh tools/ducc0.sh sha1   prints the SHA-1 of the source archive that is built in
#
# The cache is $QORVA_DUCC0_DIR when set, else .cache/ducc0 beside this folder.
# The archive is the source distribution from the Python package index; it is
# checked against the SHA-256 in tools/ducc0.lock before anything is unpacked.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/ducc0.lock"

cache=${QORVA_DUCC0_DIR:-"$here/../.cache/ducc0"}
name="ducc0-$DUCC0_VERSION"
archive="$cache/$name.tar.gz"
tree="$cache/$name"

fail() {
  echo "qorva: $*" >&2
  exit 1
}

sha256_of() { sha256sum "$1" | cut -d' ' -f1; }

fetch() {
  # Told apart from a failed download, which has other remedies.
  if ! command -v python3 >/dev/null 2>&1; then
    why="python3 is not on the PATH"
  elif ! python3 -m pip --version >/dev/null 2>&1; then
    why="python3 -m pip does not run"
  else
    why=""
  fi
  [ -z "$why" ] ||
    fail "pip is not available to fetch ducc0 $DUCC0_VERSION ($why); install python3-pip or set QORVA_DUCC0_DIR to a folder holding $name.tar.gz"
  tmp=$(mktemp -d "$cache/fetch.XXXXXX")
  # Only ducc0 itself must come as source; the tools pip uses to read the
  # archive's metadata may come as wheels.
  if ! python3 -m pip download --quiet --no-deps --no-binary ducc0 \
       "ducc0==$DUCC0_VERSION" -d "$tmp" >"$tmp/log" 2>&1; then
    tail -n 20 "$tmp/log" >&2
    rm -rf "$tmp"
    fail "could not download ducc0 $DUCC0_VERSION from the Python package index; set QORVA_DUCC0_DIR to a folder holding $name.tar.gz"
  fi
  [ -f "$tmp/$name.tar.gz" ] || { rm -rf "$tmp"; fail "pip did not deliver $name.tar.gz"; }
  mv "$tmp/$name.tar.gz" "$archive"
  rm -rf "$tmp"
}

ensure() {
  mkdir -p "$cache"
  [ -f "$archive" ] || fetch
  got=$(sha256_of "$archive")
  [ "$got" = "$DUCC0_SHA256" ] ||
    fail "checksum mismatch for $archive: expected $DUCC0_SHA256, got $got; delete the file to fetch it again"
  stamp="$tree/.qorva-sha256"
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$DUCC0_SHA256" ]; then
    rm -rf "$tree"
    tmp=$(mktemp -d "$cache/unpack.XXXXXX")
    tar -xzf "$archive" -C "$tmp"
    [ -f "$tmp/$name/src/ducc0/fft/fft.h" ] || { rm -rf "$tmp"; fail "$archive does not hold ducc0's FFT sources"; }
    mv "$tmp/$name" "$tree"
    rm -rf "$tmp"
    echo "$DUCC0_SHA256" >"$stamp"
  fi
}

case "${1:-path}" in
  path) ensure; (cd "$tree" && pwd) ;;
  sha1) ensure; sha1sum "$archive" | cut -d' ' -f1 ;;
  *) fail "usage: tools/ducc0.sh path|sha1" ;;
esac
