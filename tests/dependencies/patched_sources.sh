#!/usr/bin/env bash
# Checks that the Lua and PCRE trees the build compiles hold Debian's patches:
# every patch of each package's series is in place (it would come out again
# cleanly), and the security fixes the editor relies on are among them, their
# patched lines in the sources.
# Usage: patched_sources.sh LUA_TREE PCRE_TREE
set -uo pipefail
lua=$1 pcre=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tree in "$lua" "$pcre"; do
  series=$tree/debian/patches/series
  [ -f "$series" ] || { fail "$tree has no debian/patches/series"; continue; }
  while read -r name _; do
    case $name in ''|'#'*) continue ;; esac
    if patch --dry-run --reverse --force --silent -p1 -d "$tree" \
         < "$tree/debian/patches/$name" >/dev/null 2>&1; then
      echo "applied: $(basename "$tree") $name"
    else
      fail "$(basename "$tree"): $name is not applied"
    fi
  done < "$series"
done

# has FILE TEXT...: every TEXT is a line of FILE (blanks at either end aside),
# in this order, one right after the other.
has() {
  local file=$1; shift
  awk -v want="$(printf '%s\n' "$@")" '
    BEGIN { n = split(want, lines, "\n"); at = 1 }
    { line = $0; gsub(/^[ \t]+|[ \t]+$/, "", line)
      if (line == lines[at]) { if (++at > n) { found = 1; exit } } else at = (line == lines[1]) ? 2 : 1 }
    END { exit !found }' "$file" || fail "$file lacks: $*"
}

# CVE-2014-5461: room on the stack for the fixed parameters of a vararg function.
has "$lua/src/ldo.c" 'luaD_checkstack(L, p->maxstacksize + p->numparams);'
# CVE-2017-6004: a condition that cannot match is not read as a recursion test.
has "$pcre/pcre_jit_compile.c" 'if (*matchingpath == OP_FAIL)' 'stacksize = 0;' \
    'else if (*matchingpath == OP_RREF)'
# CVE-2017-7186: no table look-up for characters beyond 0x10FFFF.
has "$pcre/pcre_internal.h" '#define GET_UCD(ch) ((ch > 0x10ffff)? PRIV(dummy_ucd_record) : REAL_GET_UCD(ch))'
# CVE-2020-14155: a callout number is checked while it is read, before it can overflow.
has "$pcre/pcre_compile.c" 'n = n * 10 + *ptr++ - CHAR_0;' 'if (n > 255)'

[ "$failures" -eq 0 ] && echo "all patches in place"
exit $((failures > 0))
