#!/usr/bin/env bash
# The handheld's memory card in a real X window: the staged run folder on a
# FAT file system (an image made with mkfs.vfat, mounted through fusefat),
# without its per-game folders and with a temporary file a power cut left,
# and the player's saves landing there.
#
#   xvfb-card.sh RUN_DIR [SHOT_DIR]
#
# Plays: start-up (the stale temporary file goes) -> "Back to Atari" -> L + B
# saves the slot ("File saved !" over the game; save/ is made) -> again over
# the files it wrote -> the settings menu's "Save settings" (set/ is made) ->
# "Save Screenshot" ("File saved !" over the game; scr/ is made) -> the card
# full: L + B says "Can't save file !" and the old state stays -> "Exit".
# Exit status 0 when every check holds, 1 when one fails, 77 (skipped)
# without Xvfb, xdotool, ImageMagick, fusefat, mkfs.vfat or a usable
# /dev/fuse. The screenshots stay in SHOT_DIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-lib.sh"
PATH=$PATH:/usr/sbin:/sbin
e2e_prepare tavoro-card "${1:?run folder}" "${2:-}" Xvfb xdotool import convert fusefat fusermount mkfs.vfat
{ exec 3<>/dev/fuse; } 2>/dev/null || { echo "skipped: /dev/fuse cannot be opened here"; exit 77; }
exec 3>&-

card=$work/card
mkdir -p "$card"
truncate -s 32M "$work/card.img"
mkfs.vfat "$work/card.img" >/dev/null
fusefat -o rw+ "$work/card.img" "$card" >"$work/fusefat.log" 2>&1 ||
  { echo "skipped: fusefat cannot mount the image"; exit 77; }
# At the end, once the program has stopped: the card unmounted and its image
# removed.
unmount() {
  cd "$work" || return
  for _ in $(seq 20); do fusermount -u "$card" 2>/dev/null && break; sleep 0.25; done
  # Still held (a process left in the folder): detached, so nothing stays mounted.
  mountpoint -q "$card" && fusermount -u -z "$card"
  rmdir "$card" && rm -f "$work/card.img"
}
trap unmount EXIT
check "the card is mounted through fusefat" grep -q " $card fuse.fusefat " /proc/mounts

# The run folder on the card (FAT keeps no permission bits: plain copies),
# as a player's card is after a fresh format: no per-game folders.
cp -r "$work/game/." "$card/"
rm -rf "$work/game"
rm -rf "$card/save" "$card/set" "$card/scr"
echo "half a save" >"$card/default.set.tavoro-tmp-AbC123"

# TAVORO_E2E_DISPLAY picks the display; else the first free from 141. Xvfb
# starts outside the card, which it would otherwise hold.
cd "$work" || exit 1
e2e_display "${TAVORO_E2E_DISPLAY:-141}" "${TAVORO_E2E_DISPLAY:-190}"
trap 'e2e_cleanup; unmount' EXIT
cd "$card" || exit 1
e2e_launch

# The notice at the bottom of the screen: yellow (0xF8FC00) text.
notice_yellow() { [ "$(count "$1" F8FC00 200 10 100 230)" -ge 40 ]; }
wait_notice() {  # wait_notice NAME: shoots NAME once the yellow notice shows
  for _ in $(seq 20); do
    shot "$1"
    notice_yellow "$1" && return 0
    sleep 0.1
  done
  return 1
}

check "main menu shown" wait_cursor 105 10
check "the power cut's temporary file is gone" [ ! -e default.set.tavoro-tmp-AbC123 ]
goto_item 195 Down
key Alt_L          # "Back to Atari"
sleep 1.5
shot 01-game

# L + B: the slot hotkey, into a folder the card does not have yet.
xdotool keydown Tab; sleep 0.1; key Alt_L; xdotool keyup Tab
check "L + B says File saved ! over the game" wait_notice 02-slot-saved
check "the slot's state is on the card" [ -s save/sav_default_0.sta ]
check "and its thumbnail" [ -s save/sav_default_0.png ]
first=$(md5sum <save/sav_default_0.sta)
sleep 1.5          # the notice goes, and hotkeys repeat once a second at most
key Right 0.6
xdotool keydown Tab; sleep 0.1; key Alt_L; xdotool keyup Tab
check "saved again over the files it wrote" wait_notice 03-slot-saved-again
check "the new state replaced the old one" [ "$(md5sum <save/sav_default_0.sta)" != "$first" ]

# The settings menu (L in the main menu): "Save settings" at y = 115.
key Escape
check "the menu opens" wait_cursor 195
key Tab
check "L opens the settings menu (on Load settings)" wait_cursor 105
goto_item 115 Down
key Alt_L
shot 04-settings-saved
check "the settings say File saved !" [ "$(count 04-settings-saved F8FC00 72 10 210 110)" -ge 40 ]
check "the settings file is on the card" [ -s set/default.set ]
sleep 1.2
key Escape         # back to the main menu

# "Save Screenshot": ten frames into the game, and its notice.
check "back in the main menu" wait_cursor 195
goto_item 15 Up
key Alt_L
check "the screenshot says File saved ! over the game" wait_notice 05-screenshot-saved
check "the screenshot is on the card" [ -s scr/screenshot_0.png ]
check "and shows the game, without the notice" \
  [ "$(convert scr/screenshot_0.png -crop 100x10+150+100 txt:- | grep -ci '#0070C0')" -ge 500 ]
cp scr/screenshot_0.png "$shots/06-screenshot-on-card.png"
check "nothing but the files saved beside them" \
  [ "$(ls -A save set scr | tr '\n' ' ')" = "save: sav_default_0.png sav_default_0.sta  scr: screenshot_0.png  set: default.set " ]

# A full card: the hotkey says so in red, and the slot keeps its state.
sleep 1.2
dd if=/dev/zero of=fill bs=64k 2>/dev/null
kept=$(md5sum <save/sav_default_0.sta)
notice_red() { [ "$(count "$1" F80000 200 10 100 230)" -ge 40 ]; }
xdotool keydown Tab; sleep 0.1; key Alt_L; xdotool keyup Tab
for _ in $(seq 20); do shot 07-card-full; notice_red 07-card-full && break; sleep 0.1; done
check "on a full card L + B says Can't save file ! in red" notice_red 07-card-full
check "and the slot's old state is whole" [ "$(md5sum <save/sav_default_0.sta)" = "$kept" ]
check "with nothing left beside it" [ "$(ls -A save | tr '\n' ' ')" = "sav_default_0.png sav_default_0.sta " ]
rm -f fill

sleep 1.2
key Escape
check "the menu opens" wait_cursor 15
shot 08-menu
e2e_exit
check "the program ended with status 0 (got $status)" [ "$status" -eq 0 ]
ls -l save set scr >"$shots/card-listing.txt" 2>&1

cd "$work" || exit 1
e2e_finish "the memory card"
