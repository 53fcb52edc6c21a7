#!/usr/bin/env bash
# at_dpi.sh DPI COMMAND [ARGS...]: runs the command (wine PROGRAM, say) with
# the Wine prefix's screen at that DPI. Wine reads it when a program starts,
# so the value is set for the command's run and put back afterwards,
# whatever happens.
set -u
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
before=$(wine reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" {print $3}')
restore() {
  if [ -n "$before" ]; then
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$((before))" /f >/dev/null 2>&1
  else
    wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1
  fi
}
trap restore EXIT
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
"$@"
