// SaveSlots: the current game and its five save slots. Every per-game file
// is named from the home directory, a per-kind directory and the current game
// name, which comes from the loaded file's name. Each slot is a zipped save
// state "%s/save/sav_%s_%d.sta" with a 128 by 89 thumbnail beside it.
#pragma once
#include <string>

namespace SaveSlots {

constexpr int kSlots = 5;

// The game name of a path whose extension is already removed: the file name,
// or for a slot's own file name "sav_NAME_N" (N 0..5) the NAME; "default"
// when empty.
std::string GameNameOf(const std::string& path);
// Sets the current game from such a path and refreshes the slot table.
void SetCurrentGame(const std::string& path);
// Re-reads which slots and thumbnails exist, and the comment file.
void Refresh();

std::string StatePath(int slot);
std::string ThumbnailPath(int slot);
std::string CommentPath();
// "%s/<kind>/<prefix>%s<suffix>.<extension>" for the current game, e.g.
// ("set", "set") for "./set/NAME.set".
std::string GameFile(const char* kind, const char* extension, const char* prefix = "",
                     const char* suffix = "");

// A state file into the running game; the console's difficulty switches
// go where the state has them. True on success.
bool LoadStateFile(const std::string& path);
// True on success; slots above 4 fail without file access. A save makes
// the "save" folder when it is missing, and succeeds only with both the
// state and its thumbnail written.
bool Load(int slot);
bool Save(int slot);
// True when the slot holds the state of another cartridge than the loaded
// one (games of one image name share their slots): a save over it asks
// first.
bool HoldsOtherGame(int slot);
bool Delete(int slot);
// False without file access when the current slot is empty.
bool LoadCurrent();
bool SaveCurrent();

// The resume slot, beside the five and never one of them: the state the
// program keeps of the current game when it ends, "%s/save/sav_%s_auto.sta",
// with its thumbnail.
std::string AutoStatePath();
std::string AutoThumbnailPath();
bool HasAuto();
bool SaveAuto();
bool LoadAuto();

int CurrentSlot();
void SetCurrentSlot(int slot);

}  // namespace SaveSlots
