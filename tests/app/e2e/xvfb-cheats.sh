#!/usr/bin/env bash
# End to end in a real X window: a player finds the default cartridge's star
# counter with the cheat menu and holds it with a cheat.
#
#   xvfb-cheats.sh RUN_DIR FONT8_H [SHOT_DIR]
#
# Plays: "Back to Atari" -> stars caught for a moment -> the console paused
# (R + Y), the count read off the screen -> "Cheats", "Save RAM" -> the game
# again, more stars caught, paused, the count read -> "Cheats": old and new
# value set to the two counts (the count is kept in BCD, so "004" is the byte
# 04) -> "Add Cheat" with poke value 07 (the counter at $5A, and its mirror) -> "Save cheat" -> the game: the
# count shows 007 while stars are still caught. The count is read from the
# shots by star-count.py, in the cartridge's own font. Exit status 0 when
# every check holds, 1 when one fails, 77 (skipped) without Xvfb, xdotool,
# ImageMagick or python3.
set -u
font=$(cd "$(dirname "${2:?font8.h}")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-lib.sh"
e2e_prepare tavoro-cheats "${1:?run folder}" "${3:-}" Xvfb xdotool import convert python3
rm -f cht/default.cht

e2e_display 141 190
presses() {  # presses N KEY
  local i
  for ((i = 0; i < $1; i++)); do key "$2"; done
}
# R + Y: the console's PAUSE switch; the cartridge freezes or goes on.
pause_switch() {
  xdotool keydown BackSpace; sleep 0.05
  xdotool keydown Shift_L; sleep 0.1
  xdotool keyup Shift_L; sleep 0.05
  xdotool keyup BackSpace; sleep 0.4
}
star_count() { shot "$1"; python3 "$here/star-count.py" "$font" "$shots/$1.png"; }
# Left or Right on a scan value item until it is the byte $2 (hex), from $1.
set_value() {  # set_value FROM TO
  local from=$((16#$1)) to=$((16#$2))
  if [ "$to" -ge "$from" ]; then presses $((to - from)) Right; else presses $((from - to)) Left; fi
}
hold_ok() { [ "$1" = 007 ] || [ "$1" = 008 ]; }

# A real window even where the tests run with the dummy video driver.
e2e_launch

# 1. The game, left alone: the ship sits in a lane the stars drift through.
check "main menu shown" wait_cursor 105 10
goto_item 195 Down
key Alt_L
sleep 1.2
pause_switch
c0=$(star_count 01-first-count)
check "the count is read off the screen ($c0)" [ "$c0" != none ]

# 2. "Cheats": the first opening; "Save RAM" keeps the memory as it is now.
key Escape
check "the main menu again" wait_cursor 195
goto_item 135 Up
key Alt_L
check "the cheat menu opens on Load cheat" wait_cursor 185
shot 02-cheat-menu
check "the cheat menu's Delete is yellow" [ "$(count 02-cheat-menu F8FC00 6 10 50 135)" -ge 5 ]
goto_item 55 Up
key Alt_L
sleep 0.3
shot 03-ram-saved
check "Ram saved ! is shown" [ "$(count 03-ram-saved F8FC00 66 10 190 180)" -ge 40 ]
sleep 1
key Shift_L    # out of the cheat menu
key Shift_L    # out of the main menu
sleep 0.3

# 3. More stars, and the count again.
pause_switch
sleep 1.0
pause_switch
c1=$(star_count 04-second-count)
check "more stars were caught ($c0 -> $c1)" [ "$c1" != none ] && [ "$c1" != "$c0" ]

# 4. Old and new value, poke value 07, "Add Cheat", "Save cheat".
key Escape
wait_cursor 135 >/dev/null
key Alt_L
check "the cheat menu opens where it was left" wait_cursor 55
goto_item 15 Up
set_value 03 "${c0:1:2}"
key Down
set_value 03 "${c1:1:2}"
key Down
set_value 03 07
key Down
key Alt_L
sleep 0.3
shot 05-added
check "the new cheat is the selected entry, in pink" [ "$(count 05-added F80080 100 10 130 65)" -ge 40 ]
goto_item 195 Down
key Alt_L
sleep 1.2
# The zero page is mirrored at $2040-$20FF, so the counter matches twice.
cheats=$(cat cht/default.cht 2>/dev/null)
counter_found() {
  [ "$cheats" = "1,5a,7,Cheat 005A" ] || [ "$cheats" = $'1,5a,7,Cheat 005A\n1,205a,7,Cheat 205A' ]
}
check "the cheat file holds the star counter: $(echo $cheats)" counter_found

# 5. The game with the cheat: the count stays at 007 while stars are caught.
key Shift_L
key Shift_L
pause_switch
held=0
counts=
for n in 1 2 3 4 5; do
  sleep 0.5
  c=$(star_count "06-held-$n")
  counts="$counts $c"
  hold_ok "$c" && held=$((held + 1))
done
check "the count is held at 007 (read:$counts)" [ "$held" -eq 5 ]

# Exit through the main menu.
key Escape
wait_cursor 135 >/dev/null
e2e_exit Down
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]

e2e_finish "end to end"
