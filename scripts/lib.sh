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
# The handheld build: Debian's clang and lld, what builds the toolchain from
# Debian's source packages, the target's kernel headers, the emulator that runs
# its tests and the disassembler that checks its programs.
CROSS_PACKAGES=(
  clang-14 lld-14 llvm-14 dpkg-dev ninja-build debian-archive-keyring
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
