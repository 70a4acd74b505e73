// tavoro: the Atari 7800 emulator for the handheld. No arguments, no
// environment of its own: everything is found in the working directory.
#include "HostMain.h"

int main() { HostMain::Run(); }
