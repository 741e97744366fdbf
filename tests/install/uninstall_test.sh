#!/usr/bin/env bash
# `make uninstall` under a prefix of one's own removes every file the install put
# there and the folders the install made once they are empty, the prefix itself
# too when the install made it; a folder that was there before stays, and so does
# one that holds a file of the user's.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

uninstall() {
  make -s -C "$VANTO_SOURCE_DIR" uninstall BUILD="$work" >"$work/uninstall.log" 2>&1 ||
    fail "make uninstall failed: $(cat "$work/uninstall.log")"
}

# A prefix the install makes: nothing of it is left.
prefix="$work/new/prefix"
install_under "$prefix"
uninstall
[ ! -e "$work/new" ] || fail "left after the uninstall: $(find "$work/new")"

# A prefix with folders of its own: an empty man folder and a folder of icons
# that were there before stay; the user's file in a folder the install made keeps
# that folder and its parents; every other folder the install made goes.
prefix="$work/home/.local"
mkdir -p "$prefix/share/man" "$prefix/share/icons/hicolor"
install_under "$prefix"
# Installing twice forgets none of the folders the first install made.
install_under "$prefix"
echo mine >"$prefix/share/icons/hicolor/48x48/apps/other.png"
uninstall
left=$(cd "$prefix" && find . | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/icons ./share/icons/hicolor ./share/icons/hicolor/48x48 ./share/icons/hicolor/48x48/apps ./share/icons/hicolor/48x48/apps/other.png ./share/man " ] ||
  fail "left after the uninstall: $left"
[ ! -e "$work/install_folders.txt" ] || fail "the folder record is left"
echo "PASS: $test_name"
