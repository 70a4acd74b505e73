// tavoro: the Atari 7800 emulator for the handheld. "tavoro [GAME]"; the
// program's files are found in its own folder.
#include "HostMain.h"

int main(int argc, char** argv) { return HostMain::Run(argc, argv); }
