#!/usr/bin/env bash
# Makes the folder to copy onto the handheld, and an archive of it: the
# cross-built program and its run folder, as the build stages them in
# <build>/run (installed through CMake). Output: build-handheld/tavoro/ and
# build-handheld/tavoro-handheld.tar.gz.
set -eu -o pipefail
. "$(dirname "$0")/lib.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" "${CROSS_PACKAGES[@]}"
sysroot=$("$TAVORO_ROOT/scripts/make-sysroot.sh" | tail -n 1)

build_dir=$TAVORO_ROOT/build-handheld
say "building for the handheld in $build_dir"
configure "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$TAVORO_ROOT/cmake/mipsel-linux-gnu.cmake" \
  -DTAVORO_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release \
  -DTAVORO_FRONTEND=$MIPSEL_FRONTEND -DTAVORO_TOOLS=$MIPSEL_TOOLS -DTAVORO_TESTS=OFF
build "$build_dir"

folder=$build_dir/tavoro
rm -rf "$folder"
cmake --install "$build_dir" --prefix "$folder" --strip >/dev/null
if [ -z "$(ls -A "$folder" 2>/dev/null)" ]; then
  warn "nothing to package: the program is not built for the handheld yet" \
    "(MIPSEL_FRONTEND in scripts/lib.sh)"
  exit 1
fi
# The run folder holds the program as built, with its symbols: the handheld gets it without.
find "$folder" -type f -perm -u+x | while read -r file; do
  if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    mipsel-linux-gnu-strip --strip-unneeded "$file"
  fi
done
tar -C "$build_dir" -czf "$build_dir/tavoro-handheld.tar.gz" tavoro
say "handheld folder: $folder"
say "archive:         $build_dir/tavoro-handheld.tar.gz"
