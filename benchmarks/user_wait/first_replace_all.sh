#!/usr/bin/env bash
# The first Replace all confirmed in the Search and replace dialog against the
# later ones, in one run of the editor on each file (1, 8 and 32 MB of
# 80-character lines, CR LF, one match near the end): each figure is the time
# the dialog takes to answer its Replace all button (the replace-all, then
# the dialog closing), the later runs' best being the baseline. A plain
# search, then a regular expression, each in a fresh editor.
#
# Each row runs twice: with the editor's windows managed, as the test prefix
# has them, and unmanaged. Under an X server without a window manager (the
# benchmarks' Xvfb) Wine waits two seconds for a manager to answer whenever a
# managed window is hidden, here when the dialog closes; a desktop has a
# manager that answers, and an unmanaged window is never waited for.
# Run by hand: bash benchmarks/user_wait/first_replace_all.sh [sizes in MB]
. "$(dirname "${BASH_SOURCE[0]}")/peer_runs.sh" "$@"
shift  # --inside-xvfb
sizes=${*:-1 8 32}
E2E_TIMEOUT=600
probe=$(winpath "$PWD/build/benchmarks/user_wait/operation_probe.exe")

managed() {  # Y or N: how Wine shows the editor's windows from its next start
  wine reg add 'HKCU\Software\Wine\AppDefaults\welo.exe\X11 Driver' /v Managed /t REG_SZ /d "$1" /f \
    >/dev/null 2>&1
}
trap 'managed Y; cleanup_sandbox; wineserver -k 2>/dev/null || true' EXIT

printf "%-48s %10s %10s %10s %7s\n" "replace all through the dialog" first_ms later_ms extra_ms ratio
for size in $sizes; do
  file=$sandbox/doc$size.txt
  make_file "$file" "$size" needle
  for windows in Y N; do
    managed $windows
    for kind in plain regex; do
      (cd "$sandbox" && exec wine "$sandbox/welo.exe" "$(winpath "$file")" >/dev/null 2>&1) &
      wait_window "^doc$size.txt - Welo$" >/dev/null
      sleep 2
      pattern=needle regex=
      [ $kind = regex ] && pattern='ne+dle' regex=regex
      read -r first later < <(wine "$probe" "doc$size.txt - Welo" dialog-replace-all "$pattern" pin $regex |
                              tr -d '\r')
      label="$size MB, $kind ($pattern), $([ $windows = Y ] && echo managed || echo unmanaged)"
      awk -v n="$label" -v f="$first" -v l="$later" \
        'BEGIN { printf "%-48s %10.1f %10.1f %10.1f %7.2f\n", n, f, l, f - l, f / l }'
      wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true
      wine cmd /c exit </dev/null >/dev/null 2>&1
    done
  done
done
