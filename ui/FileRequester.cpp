// FileRequester: the folder listing, the requester screen and its keys, the
// previews, and loading what was picked.
#include "FileRequester.h"

#include <SDL.h>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
#include "ButtonInput.h"
#include "CheatTable.h"
#include "CurrentGame.h"
#include "DrawKit.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "MenuKit.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "SettingsFile.h"
#include "VirtualKeyboard.h"

namespace FileRequester {
namespace {

using namespace ButtonInput;

constexpr uint32_t kPollMs = 10;  // between empty polls: the screen only changes on an action
constexpr int kNameChars = 28;    // a list line
constexpr int kListX = 0, kListY = 15, kListWidth = 170, kListHeight = 200;
constexpr int kCommentX = 10, kCommentY = 230;
constexpr int kCommentShown = 49, kCommentRead = 59;
constexpr int kPreviewX = 170, kPreviewY = 125;
constexpr int kKeyboardDx = 0, kKeyboardDy = -90;
constexpr int kParentLinesAbove = 3;
constexpr int kConfirmX = 190, kConfirmY = 70, kConfirmHintX = 170, kConfirmHintY = 80;
constexpr int kFolderY = 4, kFolderChars = 66;
const char kCutMark = '\xBB';  // the font's guillemet: a name or folder goes on

const char* const kSuffixes[kKinds] = {"/roms/", "/kbd/", "/joy/", "/cht/", "/set/"};
const FileKind kFileKinds[kKinds] = {kGameImage, kKeyMapFile, kJoystickFile, kCheatFile,
                                     kSettingsFile};

struct Entry {
  std::string name;    // with "/" appended for a directory
  std::string folded;  // the sort key
  bool directory = false;
};

// A game name and the file that holds its preview.
struct IndexEntry {
  std::string key;
  std::string file;
};

struct State {
  std::string startDirs[kKinds];
  bool startDirsBuilt = false;
  // The entry table is made once; the references are what the sort moves.
  std::vector<Entry> entries;
  std::vector<int> order;
  int count = 0;
  int found = 0;  // names of the folder listed, shown or not (".." too)
  std::string directory;  // the folder shown
  int cursor = 0;
  int top = 0;
  int lastLetter = 0;
  int lastLetterPos = -1;
  std::vector<IndexEntry> thumbnails;
  std::vector<IndexEntry> comments;
  SDL_Surface* preview = nullptr;
  bool hasPreview = false;
  std::string comment;
  bool hasComment = false;
};
State state;

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool Hidden(const char* name) { return name[0] == '.' || AtomicFile::IsTemporaryName(name); }

bool TwoByteLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

void Fold(const std::string& name, std::string& out) {
  out = name;
  for (size_t i = 0; i < out.size(); ++i) {
    uint8_t c = uint8_t(out[i]);
    if (TwoByteLead(c) && i + 1 < out.size())
      ++i;  // the pair stays as it is
    else
      out[i] = char(Upper(c));
  }
}

// Byte by byte as signed values, the terminator included.
int CompareSigned(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size()) + 1;
  for (size_t i = 0; i < n; ++i) {
    int x = i < a.size() ? int(int8_t(a[i])) : 0;
    int y = i < b.size() ? int(int8_t(b[i])) : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool Before(const Entry& a, const Entry& b) {
  if (a.directory != b.directory) return a.directory;
  return CompareSigned(a.folded, b.folded) < 0;
}

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string WithoutExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The entry's directory flag from the listing, asking the file system where
// the listing does not say (and following links to folders).
bool IsDirectory(const std::string& directory, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st;
  return stat((directory + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeTable() {
  if (state.entries.empty()) {
    state.entries.resize(kMaxEntries);
    state.order.resize(kMaxEntries);
  }
}

void Add(const std::string& name, bool directory) {
  Entry& e = state.entries[state.count];
  e.name = name;
  e.directory = directory;
  Fold(e.name, e.folded);
  state.order[state.count] = state.count;
  ++state.count;
}

// Adds the directory's entries behind what the list already holds (the
// leading ".."), up to limit, and sorts what it added. A kind below 0 keeps
// directories only.
// A folder of more names than the table holds keeps the first ones in list
// order: once the table is full it is a heap whose top is the last name kept,
// which a name that lists before it replaces.
void ReadDirectory(const std::string& directory, int kind, int limit) {
  const int first = state.count;
  state.found = 0;
  const auto after = [](int a, int b) { return Before(state.entries[a], state.entries[b]); };
  bool heap = false;
  if (DIR* dir = opendir(directory.c_str())) {
    Entry candidate;
    while (dirent* entry = readdir(dir)) {
      if (Hidden(entry->d_name)) continue;
      const bool isDir = IsDirectory(directory, entry);
      if (!isDir) {
        if (kind < 0) continue;
        const FileKind fileKind = Classify(entry->d_name);
        if (fileKind != kFileKinds[kind] &&
            !(fileKind == kArchive && kind != kKeyMaps && kind != kJoystick))
          continue;
      }
      ++state.found;
      const std::string name = isDir ? std::string(entry->d_name) + "/" : entry->d_name;
      if (state.count < limit) {
        Add(name, isDir);
        continue;
      }
      if (state.count == first) continue;  // no room at all
      if (!heap) {
        std::make_heap(state.order.begin() + first, state.order.begin() + state.count, after);
        heap = true;
      }
      candidate.name = name;
      candidate.directory = isDir;
      Fold(candidate.name, candidate.folded);
      const int top = state.order[first];
      if (!Before(candidate, state.entries[top])) continue;
      std::pop_heap(state.order.begin() + first, state.order.begin() + state.count, after);
      std::swap(state.entries[top], candidate);
      std::push_heap(state.order.begin() + first, state.order.begin() + state.count, after);
    }
    closedir(dir);
  }
  std::sort(state.order.begin() + first, state.order.begin() + state.count, after);
  state.found += first;
}

const Entry& At(int index) { return state.entries[state.order[index]]; }

void BuildStartDirectories() {
  if (state.startDirsBuilt) return;
  state.startDirsBuilt = true;
  const char* home = HostSettings::Get().homeDir;
  for (int k = 0; k < kKinds; ++k) {
    state.startDirs[k] = std::string(home) + kSuffixes[k];
    if (state.startDirs[k].size() > size_t(kPathChars)) state.startDirs[k].resize(kPathChars);
  }
}

// ---- Previews -----------------------------------------------------------

const IndexEntry* Find(const std::vector<IndexEntry>& index, const std::string& key) {
  for (const IndexEntry& e : index)
    if (strcasecmp(e.key.c_str(), key.c_str()) == 0) return &e;
  return nullptr;
}

void AddKey(std::vector<IndexEntry>& index, const std::string& key, const char* file) {
  if (!Find(index, key)) index.push_back({key, file});
}

// Game names of the slot thumbnails "sav_NAME_N.png" and of the comment
// files "NAME.txt"; the first file met for a name is the one shown.
void BuildIndexes() {
  state.thumbnails.clear();
  state.comments.clear();
  const std::string home = HostSettings::Get().homeDir;
  const std::string saveDir = home + "/save/", textDir = home + "/txt/";
  if (DIR* dir = opendir(saveDir.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (Hidden(entry->d_name) || IsDirectory(saveDir, entry)) continue;
      const std::string name = entry->d_name;
      if (strcasecmp(Extension(name).c_str(), "png") != 0 || name.size() < 4 ||
          strncasecmp(name.c_str(), "sav_", 4) != 0)
        continue;
      const std::string stem = WithoutExtension(name);
      const size_t last = stem.rfind('_');
      if (last == std::string::npos || last < 4) continue;
      AddKey(state.thumbnails, stem.substr(4, last - 4), entry->d_name);
    }
    closedir(dir);
  }
  if (DIR* dir = opendir(textDir.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (Hidden(entry->d_name) || IsDirectory(textDir, entry)) continue;
      const std::string name = entry->d_name;
      if (strcasecmp(Extension(name).c_str(), "txt") != 0) continue;
      AddKey(state.comments, WithoutExtension(name), entry->d_name);
    }
    closedir(dir);
  }
}

SDL_Surface* PreviewSurface() {
  if (!state.preview && DrawKit::Screen()) {
    const SDL_PixelFormat* f = DrawKit::Screen()->format;
    state.preview = SDL_CreateRGBSurface(0, DrawKit::kThumbWidth, DrawKit::kThumbHeight,
                                         f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
  }
  return state.preview;
}

void UpdatePreviews() {
  state.hasPreview = state.hasComment = false;
  if (state.count == 0 || At(state.cursor).directory) return;
  std::string key = At(state.cursor).name;
  const size_t slash = key.rfind('/');
  if (slash != std::string::npos) key = key.substr(slash + 1);
  key = WithoutExtension(key);
  const std::string home = HostSettings::Get().homeDir;
  if (const IndexEntry* thumb = Find(state.thumbnails, key)) {
    const std::string path = home + "/save/" + thumb->file;
    SDL_Surface* surface = PreviewSurface();
    if (surface && Exists(path)) {
      SDL_FillRect(surface, nullptr, 0);  // a smaller image leaves no trace of the last one
      state.hasPreview = DrawKit::ReadPng(surface, path);
    }
  }
  if (const IndexEntry* comment = Find(state.comments, key)) {
    if (FILE* f = std::fopen((home + "/txt/" + comment->file).c_str(), "r")) {
      char line[kCommentRead + 1] = {};
      if (std::fgets(line, sizeof line, f)) {
        line[std::strcspn(line, "\n")] = 0;
        line[std::strcspn(line, "\r")] = 0;
        state.comment = line;
        state.hasComment = true;
      }
      std::fclose(f);
    }
  }
}

// ---- The screen ---------------------------------------------------------

// A name cut to the row, its last cell the cut mark when it is longer (a
// two-byte character is never split).
std::string ListLine(const std::string& name) {
  std::string line = name;
  if (line.size() > size_t(kNameChars)) {
    size_t keep = kNameChars - 1;
    if (keep > 0 && TwoByteLead(uint8_t(line[keep - 1]))) --keep;
    line.resize(keep);
    line += kCutMark;
  }
  line.resize(kNameChars, ' ');
  return line;
}

// The folder shown, its start cut (with the mark) to leave room for what
// the list holds when that is not all of it: "first 2048 of 3000".
std::string FolderLine() {
  char more[48] = "";
  if (state.found > state.count)
    std::snprintf(more, sizeof more, "  first %d of %d", state.count, state.found);
  const size_t room = kFolderChars - std::strlen(more);
  std::string folder = state.directory;
  if (folder.size() > room) folder = kCutMark + folder.substr(folder.size() - (room - 1));
  return folder + more;
}

void Draw(bool keyboardShown) {
  DrawKit::HelpBackground();
  DrawKit::RestoreRect(kListX, kListY, kListWidth, kListHeight);
  if (state.count > 0 && !At(state.cursor).directory) {
    if (state.hasComment) {
      char text[kCommentShown + 3];
      std::snprintf(text, sizeof text, " %.*s ", kCommentShown, state.comment.c_str());
      DrawKit::Text(kCommentX, kCommentY, text, MenuKit::Yellow());
    }
    if (state.hasPreview) DrawKit::Blit(kPreviewX, kPreviewY, state.preview);
  }
  const uint16_t cursorColour = MenuKit::Highlight();
  const uint16_t plain = MenuKit::Plain();
  DrawKit::Text(kListX, kFolderY, FolderLine().c_str(), DrawKit::MapColor(255, 255, 255));
  for (int i = 0; i < kLines && state.top + i < state.count; ++i) {
    DrawKit::Text(kListX, kListY + 10 * i, ListLine(At(state.top + i).name).c_str(),
                  state.top + i == state.cursor ? cursorColour : plain);
  }
  if (keyboardShown) {
    VirtualKeyboard::Move(kKeyboardDx, kKeyboardDy);
    VirtualKeyboard::Draw(HostSettings::Get().tapboardTrans);
  }
}

void DrawWithoutKeyboard() { Draw(false); }

// The cursor within the list, and the first line so that it shows.
void Clamp() {
  if (state.cursor >= state.count) state.cursor = state.count - 1;
  if (state.cursor < 0) state.cursor = 0;
  state.top = std::max(0, std::min(state.count - kLines, state.top));
  if (state.cursor >= state.top + kLines) state.top = state.cursor - (kLines - 1);
  if (state.cursor < state.top) state.top = state.cursor;
}

// A folder that cannot be entered says why, and the list stays.
void Enter(std::string& directory, int kind, const std::string& name) {
  const std::string inner = directory + name;
  const char* refusal = nullptr;
  if (inner.size() > size_t(kPathChars)) {
    refusal = "Path too long !";
  } else if (DIR* dir = opendir(inner.c_str())) {
    closedir(dir);
  } else {
    refusal = "Can't open folder !";
  }
  if (refusal) {
    WaitRelease();
    MenuKit::Message(DrawWithoutKeyboard, kConfirmX, kConfirmY, refusal, MenuKit::Red());
    return;
  }
  directory = inner;
  ListDirectory(directory, Kind(kind));
  state.cursor = 0;
}

void Parent(std::string& directory, int kind) {
  if (directory == "./" || directory.size() < 2) return;
  const size_t cut = directory.rfind('/', directory.size() - 2);
  if (cut == std::string::npos) return;  // a relative top such as "../": nothing above it
  const std::string left = directory.substr(cut + 1);
  directory.resize(cut + 1);
  ListDirectory(directory, Kind(kind));
  state.cursor = 0;
  for (int i = 0; i < state.count; ++i)
    if (At(i).name == left) {
      state.cursor = i;
      state.top = std::max(0, i - kParentLinesAbove);
      break;
    }
}

int FirstUpper(const Entry& e) { return e.name.empty() ? 0 : Upper(uint8_t(e.name[0])); }

void LetterSearch(int c) {
  c = Upper(uint8_t(c));
  if (state.lastLetterPos >= 0 && state.lastLetter == c && state.lastLetterPos + 1 < state.count &&
      FirstUpper(At(state.lastLetterPos + 1)) == c) {
    state.cursor = ++state.lastLetterPos;
    return;
  }
  state.lastLetter = c;
  state.lastLetterPos = -1;
  for (int i = 0; i < state.count; ++i)
    if (FirstUpper(At(i)) == c) {
      state.cursor = state.lastLetterPos = i;
      return;
    }
}

// The selected file goes once B confirms it; the list closes up behind it.
void Delete(const std::string& directory) {
  const std::string path = directory + At(state.cursor).name;
  Draw(false);
  const uint16_t red = MenuKit::Red();
  DrawKit::Text(kConfirmX, kConfirmY, "Delete a file", red);
  DrawKit::Text(kConfirmHintX, kConfirmHintY, "press B to confirm !", red);
  DrawKit::Flip();
  WaitRelease();
  ButtonState b;
  WaitAny(b);
  if (b.buttons & B) {
    if (std::remove(path.c_str()) == 0) {
      std::copy(state.order.begin() + state.cursor + 1, state.order.begin() + state.count,
                state.order.begin() + state.cursor);
      --state.count;
    } else {
      // The card kept it (a read-only folder): the name stays, and says so.
      WaitRelease();
      MenuKit::Message(DrawWithoutKeyboard, kConfirmHintX, kConfirmHintY, "Can't delete file !",
                       red);
    }
  }
  WaitRelease();
}

}  // namespace

FileKind Classify(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return kNoKind;
  const char* ext = name.c_str() + dot;
  struct {
    const char* ext;
    FileKind kind;
  } const kTable[] = {{".rom", kGameImage}, {".a78", kGameImage},    {".bin", kGameImage},
                      {".kbd", kKeyMapFile}, {".joy", kJoystickFile}, {".cht", kCheatFile},
                      {".set", kSettingsFile}, {".zip", kArchive}};
  for (const auto& row : kTable)
    if (strcasecmp(ext, row.ext) == 0) return row.kind;
  return kNoKind;
}

std::string StartDirectory(Kind kind) {
  BuildStartDirectories();
  return kind >= 0 && kind < kKinds ? state.startDirs[kind] : std::string();
}

bool SetStartDirectory(Kind kind, const std::string& directory) {
  BuildStartDirectories();
  if (kind < 0 || kind >= kKinds || directory.size() > size_t(kPathChars)) return false;
  state.startDirs[kind] = directory;
  return true;
}

int ListDirectory(const std::string& directory, Kind kind) {
  MakeTable();
  state.count = 0;
  state.directory = directory;
  if (directory != "./") Add("..", true);
  ReadDirectory(directory, kind, kMaxEntries);
  return state.count;
}

int EntryCount() { return state.count; }
const std::string& EntryName(int index) { return At(index).name; }
bool EntryIsDirectory(int index) { return At(index).directory; }

int ListSubdirectories(const std::string& directory, int maximum, std::vector<std::string>& names) {
  MakeTable();
  state.count = 0;
  ReadDirectory(directory, -1, std::max(0, std::min(maximum, kMaxEntries)));
  names.clear();
  for (int i = 0; i < state.count; ++i) names.push_back(At(i).name);
  state.count = 0;
  return int(names.size());
}

bool ListsBefore(const std::string& a, bool aIsDirectory, const std::string& b, bool bIsDirectory) {
  Entry x, y;
  x.directory = aIsDirectory;
  y.directory = bIsDirectory;
  Fold(a, x.folded);
  Fold(b, y.folded);
  return Before(x, y);
}

bool Browse(Kind kind, std::string& path) {
  if (kind < 0 || kind >= kKinds) return false;
  BuildStartDirectories();
  BuildIndexes();
  std::string directory = state.startDirs[kind];
  ListDirectory(directory, kind);
  if (state.cursor >= state.count) state.cursor = 0;
  Clamp();
  UpdatePreviews();
  bool keyboardShown = false;
  MenuKit::Repeat repeat;
  uint32_t polledWord = 0, drawnUs = 0;
  bool draw = true;
  for (;;) {
    if (draw) {
      Draw(keyboardShown);
      DrawKit::Flip();
      drawnUs = Platform::Ticks() * 1000;
      draw = false;
    }
    ButtonState b;
    Read(b);
    const uint32_t word = b.buttons & 0xFFFF;
    // The screen follows what is held (the keyboard's cell) and is drawn
    // again every 150 ms.
    draw = word != polledWord || b.timeUs - drawnUs > MenuKit::kRepeatUs;
    polledWord = word;
    int key = 0;
    bool act;
    if (keyboardShown) {
      // Every read goes to the keyboard: it takes a character only after
      // the previous one has been released.
      key = VirtualKeyboard::ReadKey(b);
      act = key != 0;
    } else {
      // A held word acts again after the menus' repeat; no buttons is never
      // a word.
      uint32_t taken;
      act = word != 0 && MenuKit::Take(repeat, b, taken);
    }
    if (!act) {
      if (!draw) Platform::Delay(kPollMs);
      continue;
    }
    draw = true;
    const int before = state.cursor;
    const int countBefore = state.count;
    const std::string dirBefore = directory;
    bool letter = false;
    uint32_t acting = word;
    if (keyboardShown) {
      acting = 0;
      if (key == 1 || key == 2) {
        WaitRelease();
        keyboardShown = false;
      } else if (key > ' ') {
        LetterSearch(key);
        letter = true;
      } else if (key == ' ') {
        acting = B;  // a space picks as B does
      }
    }
    if (acting & START) {
      WaitRelease();  // the keyboard would take this START as its own
      keyboardShown = true;
    } else if (acting & (A | B)) {
      if (state.count > 0) {
        const Entry& e = At(state.cursor);
        if (e.name == "..") {
          Parent(directory, kind);
        } else if (e.directory) {
          Enter(directory, kind, e.name);
        } else {
          path = directory + e.name;
          state.startDirs[kind] = directory;
          return true;
        }
      }
    } else if (acting & X) {
      Parent(directory, kind);
    } else if (acting & (SELECT | Y)) {
      return false;
    } else if (acting & UP) {
      --state.cursor;
    } else if (acting & DOWN) {
      ++state.cursor;
    } else if (acting == LEFT) {
      state.cursor -= 10;
    } else if (acting == RIGHT) {
      state.cursor += 10;
    } else if ((acting & RTRIGGER) && state.count > 0 && !At(state.cursor).directory) {
      Delete(directory);
    }
    if (!letter && acting != 0) state.lastLetterPos = -1;
    Clamp();
    if (state.cursor != before || state.count != countBefore || directory != dirBefore)
      UpdatePreviews();
  }
}

int Dispatch(Kind kind, const std::string& path) {
  if (path.size() > size_t(kPathChars) || !Exists(path)) return kFailed;
  bool loaded = true;
  switch (Classify(path)) {
    case kGameImage: loaded = CurrentGame::Load(path, false); break;
    case kArchive: loaded = kind != kGames || CurrentGame::Load(path, true); break;
    case kKeyMapFile: loaded = KeyMapping::Load(path); break;
    case kJoystickFile: loaded = JoystickOptions::Load(path); break;
    case kCheatFile: loaded = CheatTable::LoadFile(path); break;
    case kSettingsFile: loaded = SettingsFile::LoadFile(path); break;
    case kNoKind: break;
  }
  return loaded ? kLoaded : kFailed;
}

int LoadPath(Kind kind, const std::string& path) {
  if (kind < 0 || kind >= kKinds || path.empty()) return kFailed;
  std::string full = path;
  if (full[0] != '/' && full.compare(0, 2, "./") != 0) full = "./" + full;
  const int result = Dispatch(kind, full);
  if (result == kLoaded) SetStartDirectory(kind, full.substr(0, full.rfind('/') + 1));
  return result;
}

int Open(Kind kind) {
  WaitRelease();
  std::string path;
  const bool picked = Browse(kind, path);
  WaitRelease();
  return picked ? Dispatch(kind, path) : kCancelled;
}

int Cursor() { return state.cursor; }
int Top() { return state.top; }
void SetCursor(int index) { state.cursor = index; }

void Reset() {
  SDL_Surface* preview = state.preview;
  state = State();
  state.preview = preview;  // made once for the process
}

}  // namespace FileRequester
