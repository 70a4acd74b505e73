#!/usr/bin/env bash
# scripts/lib.sh waits for the package manager's lock before it installs:
# a lock taken the way apt takes it (an fcntl lock) is seen, waited for with
# a message, and given up on after the timeout.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
[ -r /proc/locks ] || { echo "skipped: no /proc/locks"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-aptlock-XXXXXX")
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

APT_LOCKS=("$work/missing" "$work/lock-frontend")
APT_LOCK_POLL=1
: >"$work/lock-frontend"
check "no lock held: no wait" wait_for_apt

# hold SECONDS: an fcntl write lock on the lock file, as apt and dpkg take it.
hold() {
  python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w")
fcntl.lockf(f, fcntl.LOCK_EX)
time.sleep(float(sys.argv[2]))' "$work/lock-frontend" "$1" &
  holder=$!
  for _ in $(seq 50); do apt_lock_held >/dev/null && return 0; sleep 0.1; done
  return 1
}

check "a held lock is seen" hold 3
check "it is named" [ "$(apt_lock_held)" = "$work/lock-frontend" ]
APT_LOCK_WAIT=30
start=$SECONDS
wait_for_apt >"$work/out" 2>&1
status=$?
check "waits until the lock is free" test "$status" -eq 0 -a $((SECONDS - start)) -ge 1
check "says so while waiting" grep -q "waiting for the package manager" "$work/out"
wait "$holder"
holder=

check "a lock held for long" hold 60
APT_LOCK_WAIT=2
wait_for_apt >"$work/out" 2>&1
status=$?
check "is given up on after the timeout" [ "$status" -eq 1 ]
check "with a message naming the lock" grep -q "still holds $work/lock-frontend after 2s" "$work/out"

[ "$failures" -eq 0 ] || { echo "apt lock wait: $failures checks failed"; cat "$work/out"; exit 1; }
