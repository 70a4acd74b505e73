#!/usr/bin/env bash
# Makes the folder to copy onto the handheld, and an archive of it: the
# program built static, soft-float, for the handheld's MIPS32 release 1
# processor (scripts/make-sysroot.sh's toolchain), and the files it loads, as
# the build stages them in <build>/run (installed through CMake). Output:
# build-handheld/tavoro/ and build-handheld/tavoro-handheld.tar.gz.
set -eu -o pipefail
. "$(dirname "$0")/lib.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" "${CROSS_PACKAGES[@]}"
toolchain=$("$TAVORO_ROOT/scripts/make-sysroot.sh" | tail -n 1)

build_dir=$TAVORO_ROOT/build-handheld
say "building for the handheld in $build_dir"
configure "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$TAVORO_ROOT/cmake/mipsel-linux-musl.cmake" \
  -DTAVORO_TOOLCHAIN="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DTAVORO_FRONTEND=ON -DTAVORO_TOOLS=OFF -DTAVORO_TESTS=OFF
build "$build_dir"
# Static, release 1, soft-float, no floating point on the frame path.
python3 "$TAVORO_ROOT/scripts/check-handheld.py" "$build_dir" app/tavoro

folder=$build_dir/tavoro
rm -rf "$folder"
cmake --install "$build_dir" --prefix "$folder" >/dev/null
if [ ! -f "$folder/tavoro" ]; then
  warn "nothing to package: the program is not in the run folder $build_dir/run"
  exit 1
fi
# The run folder holds the program as built, with its symbols: the handheld gets it without.
find "$folder" -type f -perm -u+x | while read -r file; do
  if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    "$toolchain/bin/mipsel-linux-musl-strip" --strip-all "$file"
  fi
done
tar -C "$build_dir" -czf "$build_dir/tavoro-handheld.tar.gz" tavoro
say "handheld folder: $folder ($(du -sh "$folder" | cut -f 1))"
say "archive:         $build_dir/tavoro-handheld.tar.gz ($(du -h "$build_dir/tavoro-handheld.tar.gz" | cut -f 1))"
