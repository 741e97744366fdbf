#!/usr/bin/env bash
# The install: stripped programs, the desktop entry, its wrapper, the icon in the
# hicolor theme and the man page. The entry starts Vanto in its own data
# directory, made when missing; the window carries the icon. The uninstall
# removes every file again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build="$(dirname "$VANTO_BIN")"
e2e_setup 800x600x24
prefix="$E2E_DIR/prefix"
# A component of its own keeps the test's manifest apart from the one of a real
# `make install` from this build.
manifest="$build/install_manifest_Unspecified.txt"
cmake --install "$build" --prefix "$prefix" --strip --component Unspecified >"$E2E_DIR/install.log" ||
  e2e_fail "the install failed: $(cat "$E2E_DIR/install.log")"

for file in bin/vanto libexec/vanto/nirk libexec/vanto/vanto-desktop \
  share/applications/vanto.desktop share/man/man6/vanto.6; do
  [ -f "$prefix/$file" ] || e2e_fail "not installed: $file"
done
for size in 16 24 32 48 64 128; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vanto.png"
  [ -f "$icon" ] || e2e_fail "no ${size}x${size} icon"
  identify -format '%wx%h %[colors]' "$icon" | grep -qE "^${size}x${size} ([2-9]|1[0-6])$" ||
    e2e_fail "the ${size}x${size} icon is $(identify -format '%wx%h with %[colors] colours' "$icon")"
done
for program in bin/vanto libexec/vanto/nirk; do
  if readelf -S "$prefix/$program" | grep -qE '\.symtab|\.debug_info'; then
    e2e_fail "$program is not stripped"
  fi
done

exec_line="$(grep '^Exec=' "$prefix/share/applications/vanto.desktop")"
[ "$exec_line" = "Exec=\"$prefix/libexec/vanto/vanto-desktop\"" ] || e2e_fail "the entry has $exec_line"
grep -qx 'Icon=vanto' "$prefix/share/applications/vanto.desktop" || e2e_fail "the entry names no icon"
wrapper="$prefix/libexec/vanto/vanto-desktop"

# From the menu: the data directory, made when missing, whatever the current one.
data_home="$E2E_DIR/data home"
XDG_DATA_HOME="$data_home" e2e_start_vanto "$wrapper"
e2e_menu_shown
[ "$(readlink "/proc/$VANTO_PID/cwd")" = "$data_home/vanto" ] ||
  e2e_fail "started in $(readlink "/proc/$VANTO_PID/cwd"), not $data_home/vanto"
# grep reads all of xprop's output: with -q it may stop at the first line, and
# xprop, cut off before its last write, fails the pipeline.
xprop -id "$E2E_WINDOW" _NET_WM_ICON | grep 'Icon (64 x 64)' >/dev/null ||
  e2e_fail "the window has no 64x64 icon"
kill -TERM "$VANTO_PID"
e2e_wait_exit 20 >/dev/null || e2e_fail "the program did not end after SIGTERM"

# Without XDG_DATA_HOME, the directory is under the home directory.
HOME="$E2E_DIR/home" XDG_DATA_HOME="" e2e_start_vanto "$wrapper"
e2e_menu_shown
[ "$(readlink "/proc/$VANTO_PID/cwd")" = "$E2E_DIR/home/.local/share/vanto" ] ||
  e2e_fail "without XDG_DATA_HOME, started in $(readlink "/proc/$VANTO_PID/cwd")"
kill -TERM "$VANTO_PID"
e2e_wait_exit 20 >/dev/null || e2e_fail "the program did not end after SIGTERM"

cmake -DMANIFEST="$manifest" -P "$VANTO_SOURCE_DIR/scripts/uninstall.cmake" >/dev/null
rm -f "$manifest"
# The install made the prefix, so the uninstall takes it away whole.
[ ! -e "$prefix" ] || e2e_fail "left after the uninstall: $(find "$prefix")"
echo "PASS: $E2E_NAME"
