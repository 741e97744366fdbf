# What the install tests share: a temporary folder of their own, removed at the
# end, the failure message, and an install of the build under a prefix.
work=$(mktemp -d "${TMPDIR:-/tmp}/vanto-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
test_name=$(basename "$0" .sh)

fail() {
  echo "FAIL: $test_name: $*" >&2
  exit 1
}

# The manifest and the folder record of a component's install, in the build.
manifest="$VANTO_BUILD_DIR/install_manifest_Unspecified.txt"
folder_record="$VANTO_BUILD_DIR/install_folders_Unspecified.txt"

# install_under PREFIX: the build's install under PREFIX, as `make install` does it;
# the build's manifest and folder record of it are moved into $work, where `make
# uninstall BUILD=$work` finds them, and the record goes back to the build for the
# next install, as it would stay there.
install_under() {
  if [ -e "$work/install_folders.txt" ]; then
    mv "$work/install_folders.txt" "$folder_record"
  fi
  cmake --install "$VANTO_BUILD_DIR" --prefix "$1" --component Unspecified >"$work/install.log" 2>&1 ||
    fail "the install under $1 failed: $(cat "$work/install.log")"
  mv "$manifest" "$work/install_manifest.txt"
  mv "$folder_record" "$work/install_folders.txt"
}
