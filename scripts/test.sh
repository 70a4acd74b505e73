#!/usr/bin/env bash
# The README's second command: installs what is missing, builds, and runs the
# whole test suite:
#   native    every test, in build/
#   sanitize  the core suite again with AddressSanitizer and UBSan, in build-sanitize/
#   mipsel    the handheld build's tests under qemu-mipsel -cpu 4KEcR1, in build-mipsel/
#   handheld  its programs checked for the handheld's processor (scripts/check-handheld.py,
#             and scripts/count-frame.py for soft-float calls in a frame)
# The mipsel suite needs the toolchain made by scripts/make-sysroot.sh; where that
# cannot be made it is skipped with the reason. Prints a summary; exits 0 only
# when every suite that ran passed.
set -u -o pipefail
. "$(dirname "$0")/lib.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" || {
  warn "the packages the build needs could not be installed"
  exit 1
}

mipsel_skip=""
if ! ensure_packages "${CROSS_PACKAGES[@]}"; then
  mipsel_skip="the cross tools could not be installed"
fi

# The handheld toolchain is made (or found made) while the native suites build.
toolchain_log=$(mktemp)
trap 'rm -f "$toolchain_log"' EXIT
if [ -z "$mipsel_skip" ]; then
  "$TAVORO_ROOT/scripts/make-sysroot.sh" >"$toolchain_log" 2>&1 &
  toolchain_pid=$!
fi

summary=()
total_passed=0
total_failed=0
total_skipped=0
status=0

# suite NAME BUILD_DIR "CTEST OPTIONS" [CMAKE OPTIONS...] [-- VAR=VALUE...]: configures, builds
# and runs one suite (the variables after -- go into the tests' environment), and adds
# its line to the summary.
suite() {
  local name=$1 dir=$2 ctest_options=$3 start=$SECONDS
  shift 3
  local cmake_options=() test_env=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do cmake_options+=("$1"); shift; done
  [ $# -gt 0 ] && shift && test_env=("$@")

  say "$name: building in $dir"
  if ! configure "$dir" "${cmake_options[@]}" || ! build "$dir"; then
    summary+=("$(printf '%-9s build failed (%ds)' "$name" $((SECONDS - start)))")
    total_failed=$((total_failed + 1))
    status=1
    return
  fi
  say "$name: running the tests"
  # Each suite's temporary files in its own build folder, apart from other runs.
  mkdir -p "$dir/tmp"
  test_env+=("TEST_TMPDIR=$dir/tmp")
  # shellcheck disable=SC2086
  (cd "$dir" && env "${test_env[@]}" ctest -j"$JOBS" --output-on-failure --no-tests=error $ctest_options) \
    2>&1 | tee "$dir/ctest.log"
  local rc=${PIPESTATUS[0]}
  local line total failed skipped
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$dir/ctest.log" | tail -n 1)
  if [ -n "$line" ]; then
    failed=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  else
    failed=1 total=1
  fi
  # Tests that skipped themselves (GTEST_SKIP, e.g. without the external test data).
  skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$dir/ctest.log" || true)
  [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1 && total=$((total + 1))
  total_passed=$((total_passed + total - failed - skipped))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
  [ "$rc" -eq 0 ] || status=1
  summary+=("$(printf '%-9s %d passed, %d failed, %d skipped (%ds)' "$name" \
    $((total - failed - skipped)) "$failed" "$skipped" $((SECONDS - start)))")
}

suite native "$TAVORO_ROOT/build" ""

suite sanitize "$TAVORO_ROOT/build-sanitize" "-L core" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORO_SANITIZE=ON -DTAVORO_FRONTEND=OFF -DTAVORO_TOOLS=OFF \
  -- ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ -z "$mipsel_skip" ]; then
  if wait "$toolchain_pid"; then
    toolchain=$(tail -n 1 "$toolchain_log")
    grep -E '^==> (toolchain built|the mirror)' "$toolchain_log" || true
  else
    mipsel_skip=$(grep -v '^==> \(building\|source package\|reading\)' "$toolchain_log" | sed 's/^==> //' | head -n 1)
    [ -n "$mipsel_skip" ] || mipsel_skip="the handheld toolchain could not be made"
    cat "$toolchain_log" >&2
  fi
fi
if [ -z "$mipsel_skip" ]; then
  suite mipsel "$TAVORO_ROOT/build-mipsel" "" \
    -DCMAKE_TOOLCHAIN_FILE="$TAVORO_ROOT/cmake/mipsel-linux-musl.cmake" -DTAVORO_TOOLCHAIN="$toolchain" \
    -DTAVORO_FRONTEND=$MIPSEL_FRONTEND -DTAVORO_TOOLS=$MIPSEL_TOOLS
  # The programs as the handheld's processor takes them: static, release 1,
  # soft-float, no floating point on the frame path.
  if [ "$MIPSEL_FRONTEND" = ON ]; then
    say "handheld: checking the programs"
    # ... and no soft-float call in any frame, by count (check-handheld.py
    # sees direct calls only).
    if python3 "$TAVORO_ROOT/scripts/check-handheld.py" "$TAVORO_ROOT/build-mipsel" &&
      python3 "$TAVORO_ROOT/scripts/count-frame.py" "$TAVORO_ROOT/build-mipsel" --check; then
      summary+=("$(printf '%-9s 1 passed, 0 failed' handheld)")
      total_passed=$((total_passed + 1))
    else
      summary+=("$(printf '%-9s 0 passed, 1 failed' handheld)")
      total_failed=$((total_failed + 1))
      status=1
    fi
  fi
else
  warn "mipsel: skipped: $mipsel_skip"
  summary+=("$(printf '%-9s skipped: %s' mipsel "$mipsel_skip")")
fi

echo
say "summary"
printf '  %s\n' "${summary[@]}"
echo "total: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit $status
