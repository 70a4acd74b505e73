#!/usr/bin/env bash
# Makes the root file system the handheld build compiles against and its tests
# run in (under qemu-mipsel): Debian 12's -dev packages for mipsel, unpacked
# with mmdebstrap from the mirror this machine's apt uses. Reused while it is
# complete and its package list is unchanged. Prints the sysroot's path last.
# Exit status 0 when the sysroot is ready, 1 with the reason otherwise.
set -eu -o pipefail
. "$(dirname "$0")/lib.sh"

stamp=$MIPSEL_SYSROOT/.tavoro-sysroot
wanted="bookworm mipsel ${MIPSEL_SYSROOT_PACKAGES[*]}"
parent=$(dirname "$MIPSEL_SYSROOT")
mkdir -p "$parent"

# One maker at a time: test runs of several clones share the sysroot.
exec 9>"$MIPSEL_SYSROOT.lock"
flock 9

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "$MIPSEL_SYSROOT"
  exit 0
fi

# The Debian mirrors of this machine's apt sources, as one-line entries for the
# sysroot (main archive, updates and security); nothing when none is found, and
# mmdebstrap then takes its own default.
host_mirrors() {
  local files=() uri main="" sec=""
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -eq 0 ] && return 0
  # "URIs: ..." of the deb822 form and "deb [options] URI suite ..." of the one-line form.
  for uri in $( (grep -hiE '^[[:space:]]*URIs:' "${files[@]}" | sed 's/^[^:]*://'
                 grep -hE '^[[:space:]]*deb[[:space:]]' "${files[@]}" |
                   sed -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/') || true); do
    uri=${uri%/}
    case $uri in
      */debian-security) [ -n "$sec" ] || sec=$uri ;;
      */debian) [ -n "$main" ] || main=$uri ;;
    esac
  done
  if [ -n "$main" ]; then
    echo "deb $main bookworm main"
    echo "deb $main bookworm-updates main"
  fi
  [ -z "$sec" ] || echo "deb $sec bookworm-security main"
}

for tool in mmdebstrap qemu-mipsel mipsel-linux-gnu-g++; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    warn "cannot make the mipsel sysroot: $tool is not installed"
    exit 1
  fi
done
if [ ! -f /usr/share/keyrings/debian-archive-keyring.gpg ]; then
  warn "cannot make the mipsel sysroot: Debian's archive keyring is not installed"
  exit 1
fi

mapfile -t mirrors < <(host_mirrors)
include=$(IFS=,; echo "${MIPSEL_SYSROOT_PACKAGES[*]}")
work=$(mktemp -d "$parent/sysroot-mipsel.XXXXXX")
log=$parent/sysroot-mipsel.log
trap 'rm -rf "$work"' EXIT

say "making the mipsel sysroot in $MIPSEL_SYSROOT (log: $log)"
# extract: unpack the packages and their dependencies, run nothing of theirs.
if ! mmdebstrap --variant=extract --arch=mipsel --format=directory \
    --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
    --include="$include" bookworm "$work" "${mirrors[@]}" >"$log" 2>&1; then
  reason=$(grep -m 1 '^E: ' "$log" | sed 's/^E: //' || true)
  warn "cannot make the mipsel sysroot: mmdebstrap failed${reason:+: $reason}"
  echo "the end of $log:" >&2
  tail -n 15 "$log" >&2
  exit 1
fi

# Device nodes and links into /proc are of no use to a compiler or to qemu,
# which then takes this machine's own.
rm -rf "$work/dev"
# Absolute links point into this machine's own /; make them relative so that
# the cross linker and qemu find their targets inside the sysroot.
find "$work" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$work$target")" "$link"
done

for file in usr/include/stdio.h usr/lib/mipsel-linux-gnu/libgtest.a usr/lib/mipsel-linux-gnu/libz.so; do
  if [ ! -e "$work/$file" ]; then
    warn "cannot make the mipsel sysroot: /$file is missing from it"
    exit 1
  fi
done

echo "$wanted" >"$work/.tavoro-sysroot"
# An older sysroot is moved aside first: tests still running in it keep their open files.
old=""
if [ -e "$MIPSEL_SYSROOT" ]; then
  old=$(mktemp -d "$parent/sysroot-mipsel.old.XXXXXX")
  mv "$MIPSEL_SYSROOT" "$old/"
fi
mv "$work" "$MIPSEL_SYSROOT"
trap - EXIT
[ -z "$old" ] || rm -rf "$old"
echo "$MIPSEL_SYSROOT"
