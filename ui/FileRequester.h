// FileRequester: picks a file below the home directory, one screen of twenty
// names at a time, and loads it by its extension: a cartridge image (plain or
// the first "a78"/"bin" entry of a zip archive) with the per-game files that
// belong to it, a key map, joystick options, cheats or settings. Each kind of
// requester starts in its own folder and remembers the folder of its last
// pick. While a game file is selected it shows the thumbnail of one of the
// game's save slots and the first line of its comment file. The same folder
// reader lists the on-screen keyboard's skins.
#pragma once
#include <string>
#include <vector>

namespace FileRequester {

// Requester kinds: where they are opened from and where they start.
enum Kind {
  kGames,     // main menu "Load Rom", ./roms/
  kKeyMaps,   // keyboard menu "Load Keyboard", ./kbd/
  kJoystick,  // joystick menu "Load joystick", ./joy/
  kCheats,    // cheat menu "Load cheat", ./cht/
  kSettings,  // settings menu "Load settings", ./set/
  kKinds
};

// File kinds, by the text after the last "." of a path, in any case.
enum FileKind {
  kNoKind,        // anything else, or no "."
  kGameImage,     // .rom .a78 .bin
  kKeyMapFile,    // .kbd
  kJoystickFile,  // .joy
  kCheatFile,     // .cht
  kSettingsFile,  // .set
  kArchive,       // .zip
};

constexpr int kMaxEntries = 2048;
constexpr int kPathChars = 255;  // a start directory, and any path the requester builds
constexpr int kLines = 20;       // names on one screen

// Results of Open and Dispatch.
constexpr int kLoaded = 1, kFailed = -1, kCancelled = 0;

// The requester of that kind in its start directory; a picked file is loaded
// (Dispatch). 1 loaded, -1 failed, 0 cancelled. Waits for all buttons to be
// released before and after.
int Open(Kind kind);
// The requester screen alone: true with the full path (directory and name)
// of a picked file, whose directory becomes the kind's start directory;
// false when cancelled, the start directory unchanged.
bool Browse(Kind kind, std::string& path);
// Loads a picked file by its own file kind (not the requester's): 1 loaded,
// -1 failed. Archives load only in the games requester; elsewhere, and for
// names of no kind, nothing is loaded and the result is 1.
int Dispatch(Kind kind, const std::string& path);
// A path given from outside the requester (the command line), loaded as a
// pick of it in the kind's requester would be: a relative path is taken from
// the home directory, and once it has loaded, its directory becomes the
// kind's start directory. 1 loaded, -1 failed.
int LoadPath(Kind kind, const std::string& path);
FileKind Classify(const std::string& name);

// The kind's start directory ("./roms/" ...) and its replacement; a
// directory longer than kPathChars is refused.
std::string StartDirectory(Kind kind);
bool SetStartDirectory(Kind kind, const std::string& directory);

// Fills the entry list with what the kind's requester shows of directory:
// ".." first below the home directory "./", then the subdirectories (with
// "/" appended) and then the files of the kind (archives too, except for key
// maps and joystick options), each group in folded-name order. Hidden names
// and the writer's temporary files are skipped. Returns the count.
int ListDirectory(const std::string& directory, Kind kind);
int EntryCount();
const std::string& EntryName(int index);
bool EntryIsDirectory(int index);

// The non-hidden subdirectories of directory, each with "/" appended, in
// folded-name order, at most maximum (and at most kMaxEntries). Returns the
// count; names is replaced.
int ListSubdirectories(const std::string& directory, int maximum, std::vector<std::string>& names);

// The order of the listing: directories first, then by name with a to z
// folded to upper case (two-byte characters kept whole) compared as signed
// bytes. True when a goes before b.
bool ListsBefore(const std::string& a, bool aIsDirectory, const std::string& b, bool bIsDirectory);

// Cursor shared by all kinds, and the first line shown.
int Cursor();
int Top();
void SetCursor(int index);
// Back to the state of a fresh process (tests).
void Reset();

}  // namespace FileRequester
