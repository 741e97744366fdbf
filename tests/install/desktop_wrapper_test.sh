#!/usr/bin/env bash
# The desktop wrapper, PREFIX/libexec/vanto/vanto-desktop, finds PREFIX/bin/vanto
# from where it really lies however it is started, runs it in the data directory
# with the arguments it was given, and says in Portuguese what it cannot do.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# A prefix holding the wrapper and a stand-in vanto that prints where it runs and
# its arguments.
make_prefix() {
  mkdir -p "$1/libexec/vanto" "$1/bin"
  cp "$VANTO_SOURCE_DIR/data/vanto-desktop" "$1/libexec/vanto/"
  printf '#!/bin/sh\necho "ran in $(pwd) with $*"\n' >"$1/bin/vanto"
  chmod +x "$1/bin/vanto"
}

plain="$work/prefix"
odd="$work/a \"quoted\" \$dir \`with\` spaces"
make_prefix "$plain"
make_prefix "$odd"
mkdir -p "$work/links" "$work/elsewhere"
ln -s "$plain/libexec/vanto/vanto-desktop" "$work/links/absolute"
ln -s ../prefix/libexec/vanto/vanto-desktop "$work/links/relative"
ln -s "$work/links/relative" "$work/links/chained"
ln -s "$plain" "$work/prefix-link"
data="$work/data home"

# Each case: the folder it is started from, then the command; $work/links is on
# PATH.
cases=(
  "$work/elsewhere|$plain/libexec/vanto/vanto-desktop"
  "$plain|sh libexec/vanto/vanto-desktop"
  "$plain/libexec|sh vanto/vanto-desktop"
  "$plain/libexec/vanto|./vanto-desktop"
  "$work/links|sh absolute"
  "$work/elsewhere|$work/links/relative"
  "$work/links|./chained"
  "$work|sh prefix-link/libexec/vanto/vanto-desktop"
  "$work/elsewhere|chained"
)
for entry in "${cases[@]}"; do
  from=${entry%%|*}
  read -r -a command <<<"${entry#*|}"
  rm -rf "$data"
  output=$(cd "$from" &&
    PATH="$work/links:$PATH" XDG_DATA_HOME="$data" "${command[@]}" one "two words" 2>&1) ||
    fail "from $from, '${command[*]}' failed: $output"
  [ "$output" = "ran in $data/vanto with one two words" ] ||
    fail "from $from, '${command[*]}' said: $output"
done

# A prefix holding quotes, a dollar sign, backticks and blanks.
output=$(cd "$work/elsewhere" && XDG_DATA_HOME="$data" "$odd/libexec/vanto/vanto-desktop" 2>&1) ||
  fail "under $odd: $output"
[ "$output" = "ran in $data/vanto with " ] || fail "under $odd: $output"

# Without XDG_DATA_HOME, or with a relative one (which the XDG rules ignore), the
# data directory is under the home directory.
for xdg in "" "relative/data"; do
  output=$(cd "$work/elsewhere" && HOME="$work/home" XDG_DATA_HOME="$xdg" \
    "$plain/libexec/vanto/vanto-desktop" 2>&1)
  [ "$output" = "ran in $work/home/.local/share/vanto with " ] ||
    fail "with XDG_DATA_HOME='$xdg': $output"
done

# A data directory that cannot be made: said in Portuguese, and Vanto starts in
# the current directory all the same.
touch "$work/a file"
output=$(cd "$work/elsewhere" && XDG_DATA_HOME="$work/a file" \
  "$plain/libexec/vanto/vanto-desktop" 2>&1) || fail "with no data directory it failed: $output"
expected="vanto: não foi possível usar a pasta $work/a file/vanto; o programa começa em $work/elsewhere
ran in $work/elsewhere with "
[ "$output" = "$expected" ] || fail "with no data directory: $output"

# No program beside the wrapper: said in Portuguese, with the shell's status for
# a command not found.
rm "$plain/bin/vanto"
status=0
output=$(cd "$plain" && XDG_DATA_HOME="$data" sh libexec/vanto/vanto-desktop 2>&1) || status=$?
[ "$status" = 127 ] || fail "with no program the status is $status"
[ "$output" = "vanto: o programa não foi encontrado: $plain/bin/vanto" ] ||
  fail "with no program: $output"
echo "PASS: $test_name"
