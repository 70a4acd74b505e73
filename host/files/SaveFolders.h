// SaveFolders: the folders below the home directory that the per-game files,
// slots and screenshots are saved in. A folder the player never made (or a
// card freshly formatted) is made by the first save that needs it, and the
// writer's temporary files that a power cut or a killed process left in them
// are removed at start-up: the file requester hides those, so the player
// could not even delete them.
#pragma once
#include <string>

namespace SaveFolders {

// The per-game folders, in the order the program names them, and the
// recordings' folder.
constexpr const char* kFolders[] = {"save", "set", "kbd", "joy", "cht", "txt", "scr", "rec"};

// Makes the folder filePath is to be written into when it is missing and is
// one of the per-game folders (only that folder: its parent must exist).
// True when the folder is there.
bool Ensure(const std::string& filePath);

// Removes the writer's temporary files (regular files only) from home and
// its per-game folders; the number removed.
int RemoveStaleTemporaries(const std::string& home);

}  // namespace SaveFolders
