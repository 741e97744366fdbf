#!/usr/bin/env bash
# debian/control's Build-Depends and the build set of scripts/packages name the
# same packages, so that the package builds wherever `make run` does and needs
# nothing more: debhelper-compat stands for the deb set's debhelper, and
# build-essential, which Debian's builds take for granted, is the build set's
# alone. Each set is named once, and the set install-deps is asked for by a
# target exists.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
list="$VANTO_SOURCE_DIR/scripts/packages"

# The package names of a set, sorted, one a line.
set_of() {
  awk -v set="[$1]" '/^\[/ { in_set = ($1 == set); next } in_set && !/^#/ && NF { print $1 }' "$list" |
    sort
}

# The names of the source stanza's Build-Depends, without versions,
# architectures or profiles, one a line (alternatives each on its own).
build_depends=$(awk '
    /^$/ { exit }
    /^[^ \t#]/ { in_field = ($0 ~ /^Build-Depends:/); sub(/^Build-Depends:/, "") }
    in_field && !/^#/ { print }' "$VANTO_SOURCE_DIR/debian/control" |
  tr ',|' '\n\n' | sed -e 's/[[(<].*//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' |
  grep -v '^$' | sort)
[ -n "$build_depends" ] || fail "debian/control has no Build-Depends"
mapped=$(sed 's/^debhelper-compat$/debhelper/' <<<"$build_depends" | sort)

expected=$( (set_of build | grep -vx build-essential; set_of deb | grep -x debhelper) | sort)
[ "$(set_of deb | grep -cx debhelper)" = 1 ] || fail "the deb set has no debhelper"
if [ "$mapped" != "$expected" ]; then
  fail "Build-Depends and the build set differ:
only in debian/control: $(comm -23 <(echo "$mapped") <(echo "$expected") | tr '\n' ' ')
only in scripts/packages: $(comm -13 <(echo "$mapped") <(echo "$expected") | tr '\n' ' ')"
fi

# A set with two sections would be read as its first alone.
repeated=$(grep '^\[' "$list" | sort | uniq -d)
[ -z "$repeated" ] || fail "sets named twice in scripts/packages: $repeated"

# Every set a target of the Makefile asks install-deps for is a set of the list.
sets=$(sed -n 's/^\[\(.*\)\]$/\1/p' "$list")
asked=$(sed -n 's/^\t\$(INSTALL_DEPS)\(.*\)/\1/p' "$VANTO_SOURCE_DIR/Makefile" | tr ' ' '\n' | grep -v '^$' | sort -u)
[ -n "$asked" ] || fail "no target of the Makefile asks install-deps for a set"
for set_name in $asked; do
  grep -qx "$set_name" <<<"$sets" || fail "the Makefile asks for a set '$set_name' that scripts/packages lacks"
done
echo "PASS: $test_name"
