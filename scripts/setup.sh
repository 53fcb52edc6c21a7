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
  (cd "$cache/src" && apt-get "${opts[@]}" source --download-only lua5.1 pcre3)
}

lua_tar=$(ls "$cache"/src/lua5.1_5.1.5.orig.tar.gz 2>/dev/null || true)
pcre_tar=$(ls "$cache"/src/pcre3_8.39.orig.tar.bz2 2>/dev/null || true)
if [ -z "$lua_tar" ] || [ -z "$pcre_tar" ]; then
  echo "setup: fetching the lua5.1 and pcre3 source packages"
  fetch_sources
fi

if [ ! -f "$cache/lua-5.1.5/src/lua.h" ]; then
  tar -xzf "$cache/src/lua5.1_5.1.5.orig.tar.gz" -C "$cache"
fi
if [ ! -f "$cache/pcre-8.39/pcre.h.in" ]; then
  tar -xjf "$cache/src/pcre3_8.39.orig.tar.bz2" -C "$cache"
fi
echo "setup: ready (sources in $cache)"
