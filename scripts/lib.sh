# Shared by the scripts in this folder: sourced, never run on its own.
# Works on a fresh Debian 12 machine, as root or through sudo.

TAVORO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Parallel jobs for builds and tests: all processors, or TAVORO_JOBS.
JOBS=${TAVORO_JOBS:-$(nproc 2>/dev/null || echo 2)}

# What the build, the tests and the tools use.
NATIVE_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev libpng-dev libsdl1.2-dev libsdl-image1.2-dev
  dasm unzip python3 xvfb xdotool imagemagick x11-utils valgrind
  fusefat dosfstools  # a FAT image, the handheld's card, for the save tests
)
# The handheld build: Debian's clang and lld, what builds the toolchain from
# Debian's source packages, the target's kernel headers, the emulator that runs
# its tests and the disassembler that checks its programs. The same clang builds
# the fuzz harnesses, with its fuzzer and sanitizer runtimes (a recommendation
# of clang's that an installation without recommends leaves out).
CROSS_PACKAGES=(
  clang-14 libclang-rt-14-dev lld-14 llvm-14 dpkg-dev ninja-build debian-archive-keyring
  linux-libc-dev-mipsel-cross binutils-mipsel-linux-gnu qemu-user
)

# The handheld build: the whole program (SDL and the image libraries come from
# the toolchain), its tools and all its tests; TAVORO_MIPSEL_FRONTEND=OFF builds
# only the core and its tests.
MIPSEL_FRONTEND=${TAVORO_MIPSEL_FRONTEND:-ON}
MIPSEL_TOOLS=$MIPSEL_FRONTEND

# The handheld toolchain (scripts/make-sysroot.sh): clang for a static, soft-float
# MIPS32 release 1 target, its sysroot and libraries built from Debian's source
# packages, kept outside the source tree.
MIPSEL_TOOLCHAIN=${TAVORO_TOOLCHAIN:-${XDG_CACHE_HOME:-$HOME/.cache}/tavoro/toolchain-mipsel}

say() { printf '==> %s\n' "$*"; }
warn() { printf '==> %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    warn "not root and no sudo: cannot run '$*'"
    return 1
  fi
}

# The package manager's locks. On a fresh machine the automatic updates often
# hold them for some minutes after boot, and apt-get fails at once when it
# finds one taken, so installing waits for them first.
APT_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
  /var/cache/apt/archives/lock)
APT_LOCK_WAIT=${TAVORO_APT_LOCK_WAIT:-600}  # seconds
APT_LOCK_POLL=5

# Prints the first of APT_LOCKS that a process holds (found by its inode in
# /proc/locks, which lists every lock of the system, apt's fcntl locks
# included); fails when none is held.
apt_lock_held() {
  local file inode
  [ -r /proc/locks ] || return 1
  for file in "${APT_LOCKS[@]}"; do
    inode=$(stat -c %i "$file" 2>/dev/null) || continue
    # Fields: number, [->,] class, mode, access, pid, major:minor:inode, ...
    if awk -v inode="$inode" '{ i = ($2 == "->") ? 7 : 6; n = split($i, f, ":")
           if (f[n] == inode) found = 1 } END { exit !found }' /proc/locks; then
      printf '%s\n' "$file"
      return 0
    fi
  done
  return 1
}

# Waits, saying so, until no process holds the package manager's locks; fails
# after APT_LOCK_WAIT seconds.
wait_for_apt() {
  local waited=0 held
  while held=$(apt_lock_held); do
    if [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
      warn "the package manager still holds $held after ${APT_LOCK_WAIT}s; try again when it is done"
      return 1
    fi
    if [ $((waited % 30)) -lt "$APT_LOCK_POLL" ]; then
      say "waiting for the package manager (automatic updates?) to release $held: ${waited}s of at most ${APT_LOCK_WAIT}s"
    fi
    sleep "$APT_LOCK_POLL"
    waited=$((waited + APT_LOCK_POLL))
  done
}

# apt-get, once the locks are free; it also waits by itself for a lock taken
# in the moment between the check and its start.
apt_get() {
  wait_for_apt && as_root apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" "$@"
}

# Installs, with apt-get, those of the given packages that are not installed;
# refreshes the package lists only when something is missing.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -qq &&
    apt_get install -y -qq "${missing[@]}"
}

# The external test data lives beside the repository; TAVORO_TESTDATA points elsewhere.
testdata_option() {
  if [ -n "${TAVORO_TESTDATA:-}" ]; then
    printf '%s\n' "-DTAVORO_TESTDATA=$TAVORO_TESTDATA"
  fi
}

# configure BUILD_DIR [cmake options...]
configure() {
  local dir=$1
  shift
  mkdir -p "$dir"
  cmake -S "$TAVORO_ROOT" -B "$dir" $(testdata_option) "$@" >"$dir/configure.log" 2>&1 || {
    cat "$dir/configure.log" >&2
    return 1
  }
}

# build BUILD_DIR: every target, in parallel.
build() {
  cmake --build "$1" --parallel "$JOBS"
}
