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
)
# The handheld build: the cross compiler, the emulator that runs its tests,
# and what makes the target's root file system (its keyring included).
CROSS_PACKAGES=(g++-mipsel-linux-gnu qemu-user mmdebstrap debian-archive-keyring)

# The handheld build: the whole program (SDL and the image libraries come from
# the sysroot), its tools and all its tests; TAVORO_MIPSEL_FRONTEND=OFF builds
# only the core and its tests.
MIPSEL_FRONTEND=${TAVORO_MIPSEL_FRONTEND:-ON}
MIPSEL_TOOLS=$MIPSEL_FRONTEND

# The handheld toolchain (scripts/make-sysroot.sh): clang for a static, soft-float
# MIPS32 release 1 target, its sysroot and libraries built from Debian's source
# packages, kept outside the source tree.
MIPSEL_TOOLCHAIN=${TAVORO_TOOLCHAIN:-${XDG_CACHE_HOME:-$HOME/.cache}/tavoro/toolchain-mipsel}

# The mipsel sysroot: Debian 12's -dev packages for the handheld's architecture,
# kept outside the source tree and reused while its package list is unchanged.
MIPSEL_SYSROOT=${TAVORO_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/tavoro/sysroot-mipsel}
MIPSEL_SYSROOT_PACKAGES=(
  libc6-dev libstdc++-12-dev libgcc-12-dev linux-libc-dev
  libgtest-dev libgmock-dev
  zlib1g-dev libminizip-dev libpng-dev libsdl1.2-dev libsdl-image1.2-dev
)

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
  as_root apt-get update -qq &&
    as_root apt-get install -y -qq "${missing[@]}"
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
