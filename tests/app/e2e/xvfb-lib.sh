# Sourced by the Xvfb end-to-end scripts: the staged program copied into a
# work folder, a private Xvfb display, the program started in a real window,
# and the helpers that send keys with xdotool and read the screen by pixels
# (ImageMagick).
#
#   e2e_prepare PREFIX RUN_DIR SHOT_DIR TOOL...
#       exits 77 (skipped) without one of the tools, 1 without a staged
#       program; sets run_dir, work, shots and cds into the copy $work/game
#   e2e_display FIRST LAST
#       Xvfb on a free display between FIRST and LAST; it and the program
#       are stopped when the script ends
#   e2e_launch [COMMAND...]
#                     the program (./tavoro, or COMMAND) in a real window,
#                     the pointer over it
#   e2e_wait_exit     waits up to 5 s for the program to end; status is its
#                     exit status, -1 while it still runs
#   e2e_exit [KEY]    "Exit" from the main menu (the cursor moved with KEY,
#                     Up unless given), confirmed with B, then e2e_wait_exit
#   e2e_finish TITLE  the summary, exit 0 when every check held, else 1

e2e_prepare() {  # e2e_prepare PREFIX RUN_DIR SHOT_DIR TOOL...
  local prefix=$1 shot_dir=$3 tool
  run_dir=$(cd "${2:?run folder}" && pwd)
  shift 3
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [ -x "$run_dir/tavoro" ] && [ -f "$run_dir/default.a78" ] || { echo "no staged program in $run_dir"; exit 1; }
  # The tests' dummy video driver would keep the window from showing.
  unset SDL_VIDEODRIVER
  work=$(mktemp -d "${TMPDIR:-/tmp}/$prefix-XXXXXX")
  shots=${shot_dir:-$work/shots}
  mkdir -p "$shots"
  cp -a "$run_dir/." "$work/game"
  cd "$work/game" || exit 1
}

program=
e2e_cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}

e2e_display() {  # e2e_display FIRST LAST
  local n
  display=
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
  done
  [ -n "$display" ] || { echo "no free X display"; exit 1; }
  export DISPLAY=:$display
  Xvfb ":$display" -noreset -screen 0 640x480x24 >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap e2e_cleanup EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}

e2e_launch() {
  [ $# -gt 0 ] || set -- ./tavoro
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" >>"$work/program.log" 2>&1 &
  program=$!
  # Without a window manager the keys go to the window under the pointer.
  xdotool search --sync --onlyvisible --name tavoro >/dev/null 2>&1 &
  local finder=$!
  ( sleep 10; kill $finder 2>/dev/null ) & wait $finder 2>/dev/null
  xdotool mousemove 200 120
}

e2e_wait_exit() {
  status=-1
  for _ in $(seq 50); do
    if ! kill -0 "$program" 2>/dev/null; then wait "$program"; status=$?; program=; return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_exit() {
  goto_item 215 "${1:-Up}"
  key Alt_L
  sleep 0.3
  key Alt_L
  e2e_wait_exit
}

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
shot() { import -window root -crop 400x240+0+0 "$shots/$1.png"; }
# Number of pixels of colour (hex, as X shows the 16-bit screen) in a box.
count() {  # count IMAGE COLOUR W H X Y
  convert "$shots/$1.png" -crop "$3x$4+$5+$6" txt:- | grep -ci "#$2" || true
}
key() {  # key NAME [SECONDS held]
  xdotool keydown "$1"; sleep "${2:-0.06}"; xdotool keyup "$1"; sleep 0.25
}
# The menu cursor colour (0, 255, 255) on the label whose top is at y.
cursor_at() { shot probe; [ "$(count probe 00FCF8 6 10 50 "$1")" -ge 5 ]; }
wait_cursor() {  # wait_cursor Y [seconds]
  for _ in $(seq $(( ${2:-5} * 5 ))); do cursor_at "$1" && return 0; sleep 0.2; done
  return 1
}
goto_item() {  # goto_item Y KEY: press KEY until the cursor is on the item at Y
  for _ in $(seq 24); do cursor_at "$1" && return 0; key "$2"; done
  cursor_at "$1"
}
# The ship of the default cartridge: its grey (160, 164, 160) in the band it
# flies in; prints the mean x, or -1 without it.
ship_x() {
  shot probe
  convert "$shots/probe.png" -crop 320x40+40+85 txt:- | grep -i '#A0A4A0' |
    awk -F'[,:]' '{ s += $1 + 40; n++ } END { print n ? int(s / n) : -1 }'
}
# Holds KEY for 0.6 s during play and checks that the ship moved right.
flies_right() {  # flies_right KEY DESCRIPTION
  local before after
  before=$(ship_x)
  key "$1" 0.6
  after=$(ship_x)
  check "$2 ($before -> $after)" [ "$after" -gt $(( before + 40 )) ]
}

e2e_finish() {  # e2e_finish TITLE
  rm -f "$shots/probe.png"
  echo "screens in $shots"
  if [ "$failures" -eq 0 ]; then
    echo "$1: all checks passed"
    rm -rf "$work/game"  # the shots stay
    exit 0
  fi
  echo "$1: $failures checks failed; the program said:"; cat "$work/program.log"
  exit 1
}
