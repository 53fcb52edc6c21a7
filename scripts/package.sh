#!/usr/bin/env bash
# Builds the release package: a Release, stripped welo.exe and the zip users
# download (build/release/welo-<version>-win32.zip), then prints both sizes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
bash scripts/setup.sh >/dev/null
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
zip=build/release/welo-$version-win32.zip
[ -f "$zip" ] || { echo "package: $zip was not made" >&2; exit 1; }
echo "package: $zip"
printf 'package: welo.exe %d bytes, zip %d bytes\n' "$(stat -c %s build/release/welo.exe)" "$(stat -c %s "$zip")"
