#!/usr/bin/env bash
# What the two Debian packages that `make deb` built promise, checked without
# root and without changing the machine (CI runs it after `make deb`):
#   tests/install/debs_check.sh VANTO_DEB PLAYER_DEB
# - lintian finds no error and no warning in either;
# - nirk is the player's alone, and every path the man page names under /usr is
#   in one of the two;
# - apt, simulated on a copy of dpkg's status without RetroArch, brings no other
#   libretro front-end: not when both are installed, nor the player alone, nor
#   when vanto is purged, which removes nothing else; purged with --autoremove
#   it takes the player and the core away, as they came in automatically.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 VANTO_DEB PLAYER_DEB" >&2; exit 2; }
vanto_deb=$(realpath "$1")
player_deb=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/vanto-debs.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: debs_check: $*" >&2
  failed=1
}

[ "$(dpkg-deb -f "$vanto_deb" Package)" = vanto ] || fail "$1 is not the vanto package"
[ "$(dpkg-deb -f "$player_deb" Package)" = vanto-player ] || fail "$2 is not the vanto-player package"

echo "lintian:"
lintian --fail-on error,warning --display-info --pedantic "$vanto_deb" "$player_deb" ||
  fail "lintian found an error or a warning"

for deb in "$vanto_deb" "$player_deb"; do
  dpkg-deb -x "$deb" "$work/$(dpkg-deb -f "$deb" Package)"
done
[ -x "$work/vanto-player/usr/libexec/vanto/nirk" ] || fail "the player package holds no nirk"
[ ! -e "$work/vanto/usr/libexec/vanto/nirk" ] || fail "the vanto package holds nirk too"
[ -x "$work/vanto/usr/bin/vanto" ] || fail "the vanto package holds no vanto"
# (Those under /usr/local are make install's.)
man_paths=$(zcat "$work/vanto/usr/share/man/man6/vanto.6.gz" |
  sed -n 's/^\.[BI] \(\/usr\/[^ ]*\).*/\1/p' | grep -v '^/usr/local' | sort -u)
[ -n "$man_paths" ] || fail "the man page names no path under /usr"
for path in $man_paths; do
  [ -e "$work/vanto$path" ] || [ -e "$work/vanto-player$path" ] ||
    fail "the man page names $path, which neither package holds"
done

# dpkg's status as it would be with both packages and a core installed and no
# RetroArch: the machine's own, without RetroArch's stanzas and any of ours,
# with ours added from the packages and mGBA's core from apt's lists (or kept,
# where it is installed). apt's record of what came in automatically says so of
# the player and the core, as apt writes it when vanto brings them.
installed_stanza() {
  grep -vE '^(Filename|Size|MD5sum|SHA1|SHA256|Description-md5):' |
    sed '1a Status: install ok installed'
  echo
}
awk 'BEGIN { RS = ""; ORS = "\n\n" }
     { split($0, line, "\n") }
     line[1] !~ /^Package: (retroarch|retroarch-assets|vanto|vanto-player)$/' \
  /var/lib/dpkg/status >"$work/status-without"
cp "$work/status-without" "$work/status"
for deb in "$vanto_deb" "$player_deb"; do dpkg-deb -f "$deb" | installed_stanza >>"$work/status"; done
if ! grep -qx 'Package: libretro-mgba' "$work/status"; then
  apt-cache show --no-all-versions libretro-mgba | sed '/^$/q' | installed_stanza >>"$work/status"
fi
cp /var/lib/apt/extended_states "$work/extended_states" 2>/dev/null || : >"$work/extended_states"
arch=$(dpkg-deb -f "$player_deb" Architecture)
printf '\nPackage: %s\nArchitecture: %s\nAuto-Installed: 1\n' \
  vanto-player "$arch" libretro-mgba "$arch" >>"$work/extended_states"

# simulate STATUS ARGS...: apt-get's simulation on that status; its lines are
# kept in $work/apt.log.
simulate() {
  local status=$1
  shift
  apt-get -s -q -o Dir::State::status="$status" -o Dir::State::extended_states="$work/extended_states" \
    -o Debug::NoLocking=1 "$@" >"$work/apt.log" 2>&1 || {
    fail "apt-get -s $* failed: $(cat "$work/apt.log")"
    return 1
  }
}
# acted VERB: the packages the last simulation would act on so, one a line.
acted() { sed -n "s/^$1 \([^ ]*\) .*/\1/p" "$work/apt.log" | sort | tr '\n' ' '; }
# show WHAT: what the last simulation says it would do, for the log.
show() {
  echo "apt-get -s $*:"
  awk '/^The following/ { list = 1; print; next }
       list && /^  / { print; next }
       { list = 0 }
       /^[0-9]+ upgraded/' "$work/apt.log"
}

if simulate "$work/status-without" install "$vanto_deb" "$player_deb"; then
  show install vanto and vanto-player
  grep -qE '^Inst retroarch' "$work/apt.log" && fail "installing both brings RetroArch: $(acted Inst)"
  [[ " $(acted Inst)" == *" libretro-"* ]] || fail "installing both brings no core: $(acted Inst)"
fi
if simulate "$work/status-without" install "$player_deb"; then
  show install vanto-player alone
  [[ " $(acted Inst)" != *" vanto "* ]] || fail "the player alone brings vanto"
  grep -qE '^Inst retroarch' "$work/apt.log" && fail "the player alone brings RetroArch: $(acted Inst)"
fi
if simulate "$work/status" purge vanto; then
  show purge vanto
  [ -z "$(acted Inst)" ] || fail "purging vanto installs $(acted Inst)"
  [ "$(acted Purg)" = "vanto " ] || fail "purging vanto removes $(acted Purg)"
fi
if simulate "$work/status" purge --autoremove vanto; then
  show purge --autoremove vanto
  [ -z "$(acted Inst)" ] || fail "purging vanto with --autoremove installs $(acted Inst)"
  for package in vanto vanto-player libretro-mgba; do
    [[ " $(acted Purg)" == *" $package "* ]] ||
      fail "purging vanto with --autoremove leaves $package: it removes $(acted Purg)"
  done
fi
[ "$failed" = 0 ] || exit 1
echo "PASS: debs_check"
