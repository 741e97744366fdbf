#!/usr/bin/env bash
# What the Debian package is made of, from an install tree: the AppStream
# metainfo passes appstreamcli, the desktop entry passes desktop-file-validate and
# names the wrapper quoted as the desktop entry rules want, whatever the prefix
# holds, and the program, the metainfo, the man page and debian/changelog agree
# on the version.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

wrapper_path=libexec/vanto/vanto-desktop
# Each case: the prefix under $work, then the Exec line it must give, where
# PREFIX stands for $work. Inside double quotes a " ` $ or \ takes a backslash,
# written twice as the value is a string first; "%" is written twice.
cases=(
  '/usr|Exec="PREFIX/usr/libexec/vanto/vanto-desktop"'
  '/with blanks|Exec="PREFIX/with blanks/libexec/vanto/vanto-desktop"'
  '/a "quoted" name|Exec="PREFIX/a \\"quoted\\" name/libexec/vanto/vanto-desktop"'
  '/$HOME and `id`|Exec="PREFIX/\\$HOME and \\`id\\`/libexec/vanto/vanto-desktop"'
  "/it's 100%|Exec=\"PREFIX/it's 100%%/libexec/vanto/vanto-desktop\""
)
for entry in "${cases[@]}"; do
  prefix="$work/tree${entry%%|*}"
  expected=${entry#*|}
  expected=${expected//PREFIX/$work/tree}
  install_under "$prefix"
  entry_file="$prefix/share/applications/vanto.desktop"
  desktop-file-validate "$entry_file" >"$work/validate.log" 2>&1 ||
    fail "desktop-file-validate on the entry under $prefix: $(cat "$work/validate.log")"
  exec_line=$(grep '^Exec=' "$entry_file")
  [ "$exec_line" = "$expected" ] || fail "under $prefix the entry has $exec_line, not $expected"
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/validate.log" 2>&1 ||
    fail "appstreamcli on the metainfo: $(cat "$work/validate.log")"
  rm -rf "$work/tree"
done

# GLib's launcher, as a desktop starts the entry, reaches the wrapper and through
# it the program under a prefix of quotes, a dollar sign and backticks. (GLib
# takes the "%%" of a prefix with a "%" for the file name, so no "%" here.)
prefix="$work/tree/a \"quoted\" \$HOME \`id\`"
install_under "$prefix"
printf '#!/bin/sh\npwd >"%s.part" && mv "%s.part" "%s"\n' "$work/ran" "$work/ran" "$work/ran" \
  >"$prefix/bin/vanto"
# No session bus is asked for or started: the launcher only tells one of the launch.
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" XDG_DATA_HOME="$work/data" gio launch "$prefix/share/applications/vanto.desktop" >"$work/gio.log" 2>&1 ||
  fail "gio launch: $(cat "$work/gio.log")"
for _ in $(seq 100); do
  [ -e "$work/ran" ] && break
  sleep 0.1
done
[ -e "$work/ran" ] || fail "the entry launched under $prefix did not start the program"
[ "$(cat "$work/ran")" = "$work/data/vanto" ] || fail "the entry's program ran in $(cat "$work/ran")"
rm -rf "$work/tree"

# One version everywhere: what the programs print, the metainfo's release, the
# man page's title line and the package's changelog.
prefix="$work/tree"
install_under "$prefix"
version=$("$prefix/bin/vanto" --version)
version=${version#vanto versão }
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.vanto.Vanto.metainfo.xml" ||
  fail "the metainfo has no release $version"
grep -q "^\.TH VANTO 6 .* \"Vanto $version\"" "$prefix/share/man/man6/vanto.6" ||
  fail "the man page is not of version $version: $(head -1 "$prefix/share/man/man6/vanto.6")"
nirk_version=$("$prefix/libexec/vanto/nirk" --version)
[ "$nirk_version" = "nirk versão $version" ] || fail "nirk says $nirk_version, vanto $version"
changelog=$(dpkg-parsechangelog -l "$VANTO_SOURCE_DIR/debian/changelog" -S Version)
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, the program at $version"
echo "PASS: $test_name"
