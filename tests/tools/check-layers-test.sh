#!/usr/bin/env bash
# tools/check-layers.py on small trees of its own: includes downward and
# within a layer pass; an include upward, SDL in the core and one header name
# in two layers each fail and are named with their file and line.
#
#   check-layers-test.sh PYTHON CHECKER
set -u
python=${1:?python}; checker=${2:?check-layers.py}
work=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-layers-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect STATUS GREP-PATTERN DESCRIPTION
  local out status
  out=$("$python" "$checker" "$work/tree" 2>&1); status=$?
  if [ "$status" -ne "$1" ] || ! grep -q -- "$2" <<<"$out"; then
    echo "FAILED: $3 (status $status):"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok: $3"
  fi
}
tree() {  # tree FILE=TEXT ...: a fresh tree of those files
  rm -rf "$work/tree"
  local entry
  for entry in "$@"; do
    mkdir -p "$(dirname "$work/tree/${entry%%=*}")"
    printf '%b' "${entry#*=}" >"$work/tree/${entry%%=*}"
  done
}

tree 'core/Cpu.h=#pragma once\n' 'host/files/Png.h=#include "Cpu.h"\n' \
     'host/video/Draw.cpp=#include "Png.h"\n#include <SDL.h>\n' 'host/input/Keys.h=#include "Draw.h"\n' \
     'host/video/Draw.h=#include "Keys.h"\n' 'game/Slots.cpp=#include "Draw.h"\n' \
     'ui/Menu.cpp=#include "Slots.h"\n' 'game/Slots.h=\n' 'app/Main.cpp=#include "Menu.h"\n' 'ui/Menu.h=\n'
expect 0 "no include runs upward" "downward and within a layer"

tree 'host/input/Buttons.cpp=\n// x\n#include "Menu.h"\n' 'ui/Menu.h=\n'
expect 1 "host/input/Buttons.cpp:3: includes Menu.h of ui/" "the host including a menu"

tree 'host/files/Png.cpp=#include "Draw.h"\n' 'host/video/Draw.h=\n'
expect 1 "host/files/Png.cpp:1: includes Draw.h" "the SDL-free files including a piece over SDL"

tree 'core/Tia.cpp=#include <SDL.h>\n'
expect 1 "core/Tia.cpp:1: <SDL.h>" "SDL in the core"

tree 'game/Name.h=\n' 'ui/Name.h=\n'
expect 1 "header name also used by" "one header name in two layers"

[ "$failures" -eq 0 ]
