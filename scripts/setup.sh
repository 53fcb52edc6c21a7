#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (root),
# and fetches the Lua and PCRE source packages into the cache folder.
# Safe to run again: it only does what is missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${WELO_CACHE:-$here/.cache}

packages=(wine wine32 wine64 xvfb xauth g++-mingw-w64-i686-posix cmake
          googletest xdotool imagemagick bzip2 dpkg-dev cmark)

need_install=()
for p in "${packages[@]}"; do
  arch_p=$p
  [ "$p" = wine32 ] && arch_p=wine32:i386
  dpkg-query -W -f='${Status}' "$arch_p" 2>/dev/null | grep -q 'install ok installed' || need_install+=("$arch_p")
done

if [ ${#need_install[@]} -gt 0 ]; then
  echo "setup: installing ${need_install[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${need_install[@]}"
fi

fetch_sources() {
  local d=$cache/apt
  mkdir -p "$d/lists/partial" "$cache/src"
  local uri
  uri=$(awk '/^Types:[[:space:]]*deb$/{t=1;next} t&&/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1=="deb"{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  fi
  [ -n "$uri" ] || { echo "setup: no Debian package source found" >&2; exit 1; }
  cat > "$d/src.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  local opts=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$d" -o Dir::State::Lists="$d/lists")
  apt-get "${opts[@]}" update -q
  # The cache belongs to root, so apt's own download user could not write
  # there; saying so up front spares the warning.
  (cd "$cache/src" && apt-get "${opts[@]}" -o APT::Sandbox::User=root source --download-only lua5.1 pcre3)
}

# The source packages as Debian ships them: the upstream tarball with the
# Debian patches applied (security fixes among them). apt-get checked the
# .dsc against the signed package index; dpkg-source checks the tarballs
# against the .dsc.
newest_dsc() { ls "$cache"/src/"$1"_*.dsc 2>/dev/null | sort -V | tail -n 1; }

if [ -z "$(newest_dsc lua5.1)" ] || [ -z "$(newest_dsc pcre3)" ]; then
  echo "setup: fetching the lua5.1 and pcre3 source packages"
  fetch_sources
fi

# A tree counts as unpacked only when the stamp names the .dsc it came from,
# so a tree from an older layout, a newer Debian revision or an unpacking that
# stopped half-way is made again.
unpack() {
  local package=$1 tree=$cache/$1 dsc
  dsc=$(newest_dsc "$package")
  [ "$(cat "$tree/.welo-unpacked-from" 2>/dev/null)" = "$(basename "$dsc")" ] && return 0
  echo "setup: unpacking $(basename "$dsc") with its patches"
  rm -rf "$tree" "$tree.part"
  # Its only complaint on success is the maintainer's key, which is not
  # installed; the package index vouched for the .dsc.
  local log
  if ! log=$(dpkg-source --no-copy -x "$dsc" "$tree.part" 2>&1); then
    echo "$log" >&2
    exit 1
  fi
  basename "$dsc" > "$tree.part/.welo-unpacked-from"
  mv "$tree.part" "$tree"
}
unpack lua5.1
unpack pcre3
# Trees unpacked from the bare upstream tarballs, without the patches.
rm -rf "$cache/lua-5.1.5" "$cache/pcre-8.39"
echo "setup: ready (sources in $cache)"
