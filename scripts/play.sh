#!/usr/bin/env bash
# The README's first command: installs what is missing, builds, and plays the
# project's default cartridge.
set -eu -o pipefail
. "$(dirname "$0")/lib.sh"

ensure_packages "${NATIVE_PACKAGES[@]}"

build_dir=$TAVORO_ROOT/build
say "building in $build_dir (log: $build_dir/build.log)"
configure "$build_dir"
build "$build_dir" >"$build_dir/build.log" 2>&1 || {
  tail -n 40 "$build_dir/build.log" >&2
  warn "the build failed (log: $build_dir/build.log)"
  exit 1
}

# In a window where there is a display; headless for five seconds where there
# is none, naming the picture and the sound it wrote.
exec "$TAVORO_ROOT/scripts/run-demo.sh" "$build_dir"
