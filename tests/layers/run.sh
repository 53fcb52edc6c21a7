#!/usr/bin/env bash
# The include check, first on a small tree where it must object, then on the
# real sources, where it must find nothing.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check=$here/include_direction.sh

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{resources,editing,document,settings,search,script,script_objects,app}
printf '#include "editing/a.h"\n#include "resources/b.h"\n' > "$tree/document/fine.cpp"
printf '#include "app/editor_state.h"\n' > "$tree/editing/upward.cpp"
printf '  #  include "script/x.h"\n' > "$tree/search/spaced.h"
found=$(bash "$check" "$tree") && { echo "the check passed a tree with upward includes"; exit 1; }
for expected in 'editing/upward.cpp:1: editing may not include app' 'search/spaced.h:1: search may not include script'; do
  grep -qF "$expected" <<<"$found" || { echo "the check missed: $expected"; echo "$found"; exit 1; }
done
if grep -q 'fine.cpp' <<<"$found"; then echo "the check objected to a downward include"; exit 1; fi

bash "$check" "$here/../../src"
