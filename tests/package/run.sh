#!/usr/bin/env bash
# The release zip ($1) as a user meets it: unpacked into a folder whose name
# has blanks and characters outside the ANSI code page, everything the user
# guide names is there, the resources of its welo.exe read back
# ($WELO_RESOURCES_TEST), and the program started there: type, save, close.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
zip=$1
export WINEDEBUG=-all
. "$here/../e2e/lib.sh"
[ -f "$zip" ] || { fail "no package $zip: scripts/package.sh makes it"; exit 1; }

top=$(mktemp -d "${TMPDIR:-/tmp}/welo-package.XXXXXX")
trap 'cleanup_sandbox; rm -rf "$top"' EXIT
place="$top/Welo Папка 世界"
mkdir "$place"
(cd "$place" && cmake -E tar xf "$zip") || { fail "the zip does not unpack"; exit 1; }
sandbox=$place/$(basename "$zip" .zip)

# contains FILE TEXT...: the packaged file holds every text.
contains() {
  local file=$sandbox/$1 text; shift
  [ -s "$file" ] || fail "the package has no $1" || return 1
  for text in "$@"; do grep -qF "$text" "$file" || fail "$file lacks '$text'" || return 1; done
}
contains welo.exe "" || exit 1
[ -f "$sandbox/startup.lua" ] || fail "the package has no startup.lua" || exit 1
contains licenses/welo.txt "The Welo developers" "Permission is hereby granted" || exit 1
contains licenses/lua.txt "Lua.org, PUC-Rio" "Permission is hereby granted" || exit 1
contains licenses/pcre.txt "University of Cambridge" "Redistribution and use in source and binary forms" || exit 1
# The user's guide, not the developers' page.
contains README.html "<h1>Welo</h1>" "Every key" "Troubleshooting" "Licences and version" || exit 1
! grep -q -i -e 'debian' -e 'cmake' -e 'run-tests' "$sandbox/README.html" ||
  fail "README.html holds the developers' page" || exit 1
# Every picture and file the guide links to is in the package.
links=$(grep -o -E '(src|href)="[^":#]+"' "$sandbox/README.html" | sed -E 's/^[a-z]+="(.*)"$/\1/' | sort -u)
[ -n "$links" ] || fail "the guide links to nothing" || exit 1
for link in $links; do
  [ -f "$sandbox/$link" ] || fail "the guide links to $link, which the package lacks" || exit 1
done
for name in upper_case trim_on_save todo_list; do contains "docs/examples/$name.lua" "window." || exit 1; done

WELO_RELEASE_EXE=$(winpath "$sandbox/welo.exe") wine "$WELO_RESOURCES_TEST" >"$top/resources.txt" 2>&1 ||
  { cat "$top/resources.txt"; fail "the release resources"; exit 1; }

doc=$sandbox/notes.txt
open_doc || exit 1
sleep 1
! find_window "^Script error$" >/dev/null || fail "the packaged startup.lua did not run cleanly" || exit 1
type_text "$id" "packaged"
save_and_check "$id" "$doc" 'packaged' || exit 1
close_welo "$id" || exit 1
# The settings are written beside welo.exe, in UTF-8, so the recent entry
# keeps this folder's name whatever the ANSI code page.
for line in '^defaultEncoding=' '^showStatusBar=1' '^fontSize=12' "^file1=.*Welo Папка 世界.*notes.txt@"; do
  grep -q "$line" "$sandbox/welo.ini" 2>/dev/null || fail "welo.ini beside welo.exe lacks $line" || exit 1
done
# Nothing else is left behind (stdout.txt is the test's): no file
# half-written on the way.
left=$(cd "$sandbox" && ls -A | grep -v -x -e docs -e licenses -e README.html -e startup.lua -e welo.exe -e stdout.txt)
[ "$left" = "$(printf 'notes.txt\nwelo.ini')" ] || fail "the folder holds [$left] beside the package" || exit 1
echo "package: unpacked, run and checked in $place"
