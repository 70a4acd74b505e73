// CurrentGame: the one way a game becomes the current game, whoever asks for
// it (start-up, the games requester, the command line, resume): the image is
// loaded (plain, or the first "a78"/"bin" entry of a zip archive), the game
// is named after the file, and its own files are read: key map and joystick
// options where the game has them (a game without keeps those of the game
// before, except that the SaveKey is off), its cheats (none: no cheats) and its settings (none: they stay).
#pragma once
#include <string>

namespace CurrentGame {

// The image at path, then the game's files. The current game is renamed
// only once the image has loaded: a file that does not load leaves the
// running game its name and its slots. A game that loads is the one the
// program resumes at its next start. False when the image did not load.
bool Load(const std::string& path, bool isArchive);
// The current game's own files, as above.
void LoadFiles();

}  // namespace CurrentGame
