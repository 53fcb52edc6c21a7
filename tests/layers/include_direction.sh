#!/usr/bin/env bash
# Fails on any include that reaches up the layers. Each folder of src/ may
# include its own headers and those of the folders before it in LAYERS, never
# one after it.
set -euo pipefail
src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)}
LAYERS=(resources editing document settings search script script_objects app)

rank() {
  local i
  for i in "${!LAYERS[@]}"; do [[ ${LAYERS[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if ((own < 0)); then
    echo "src/$folder is not in the layer list"
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=${text#*\"}
    target=${target%%/*}
    theirs=$(rank "$target")
    if ((theirs < 0 || theirs > own)); then
      echo "${file#"$src"/}:$line: $folder may not include $target: ${text}"
      status=1
    fi
  done < <(grep -rHnE --include='*.cpp' --include='*.h' '^\s*#\s*include\s+"[a-z_]+/' "$dir" || true)
done
exit $status
