#!/usr/bin/env bash
# The README's first command: installs what is missing, builds, and plays the
# project's default cartridge. Until the front end opens a window it runs the
# cartridge headless and writes its last picture and its sound.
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

runner=$build_dir/tools/runner/tavoro-run
cartridge=$build_dir/roms/default.a78
if [ ! -x "$runner" ]; then
  warn "the headless runner is not built yet ($runner)"
  exit 1
fi
if [ ! -f "$cartridge" ]; then
  warn "the default cartridge is not built yet ($cartridge)"
  exit 1
fi

out=$build_dir/play
mkdir -p "$out"
frames=300
say "playing $(basename "$cartridge") for $frames frames ($((frames / 60)) seconds of console time)"
"$runner" "$cartridge" --frames "$frames" --png "$out/default.png" --wav "$out/default.wav"
say "last picture: $out/default.png"
say "sound:        $out/default.wav"
