// tavoro: the Atari 7800 emulator for the handheld. Everything it loads is
// found in the working directory; the one argument, when given, is the game
// to start with.
#include <cstdio>
#include <cstring>

#include "HostMain.h"

namespace {

const char kUsage[] =
    "usage: tavoro [GAME]\n"
    "\n"
    "Plays GAME (an .a78, .bin or .rom cartridge image, or a .zip holding one)\n"
    "from the start, as if it had been picked with \"Load Rom\": its save slots,\n"
    "settings, key map, joystick options and cheats are the files named after\n"
    "it, and \"Load Rom\" opens in its folder. When GAME cannot be loaded, or\n"
    "without it, ./default.a78 is played. Run it in the folder that holds\n"
    "default.a78 and the program's other files; roms/ there holds the games.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  HostMain::Run(argc > 1 ? argv[1] : nullptr);
}
