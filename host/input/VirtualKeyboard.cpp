// VirtualKeyboard: maps, skin, drawing and the per-pass step during play.
#include "VirtualKeyboard.h"

#include <SDL.h>
#include <SDL_image.h>
#include <strings.h>

#include <cstdio>

#include "HostSettings.h"
#include "KeyboardMaps.h"
#include "Platform.h"

namespace VirtualKeyboard {

const char* const kImageFiles[kMaps][3] = {
    {"/keys.png", "/keys_t.png", "/keys_s.png"},
    {"/keys_c.png", "/keys_c_t.png", "/keys_s_c.png"},
    {"/nums.png", "/nums_t.png", "/nums_s.png"},
    {"/nums_c.png", "/nums_c_t.png", "/nums_s_c.png"},
};

namespace {

constexpr int kMaxSkins = 128;
constexpr uint32_t kReadIntervalUs = 150000;
constexpr uint32_t kHoldUs = 300000;

// Console key code, keyboard code.
const int32_t kSwitches[][2] = {
    {4, -1}, {5, -1}, {3, -1}, {2, -1}, {1, -1}, {0, -1},
    {12, 27}, {13, 26}, {14, 25}, {15, 23}, {16, 24},
};

struct State {
  std::vector<std::string> skins;
  bool listed = false;
  int current = -1;
  SDL_Surface* images[kMaps][3] = {};
  bool loaded = false;
  int mode = 0, shift = 0;
  int column = 1, row = 1;
  uint32_t lastAccepted = 0;
  bool changed = false;
  SDL_Surface* target = nullptr;
  int homeX = 0, homeY = 0, x = 0, y = 0;
  bool open = false;
  bool holding = false;
  int32_t heldCode = 0;
  uint32_t lastReadUs = 0;
  uint32_t tapWord = 0;  // a press seen between two key reads during play
};
State state;

SkinLister skinLister = nullptr;  // outside State: Reset keeps it

void ListSkins() {
  state.skins.clear();
  if (skinLister) skinLister(kGraphicsDir, kMaxSkins, state.skins);
}

void FreeImages() {
  for (auto& group : state.images)
    for (auto& image : group) {
      if (image) SDL_FreeSurface(image);
      image = nullptr;
    }
  state.loaded = false;
}

// A skin image, converted once to the screen's format (keeping the alpha of
// the transparent image) so that drawing it every frame is a plain blit.
SDL_Surface* LoadImage(const std::string& path, bool transparent) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded || !SDL_GetVideoSurface()) return loaded;
  SDL_Surface* converted = transparent ? SDL_DisplayFormatAlpha(loaded) : SDL_DisplayFormat(loaded);
  if (!converted) return loaded;
  SDL_FreeSurface(loaded);
  return converted;
}

void Blit(SDL_Surface* image, SDL_Rect* source, int x, int y) {
  if (!image || !state.target) return;
  SDL_Rect dest = {int16_t(x), int16_t(y), 0, 0};
  SDL_BlitSurface(image, source, state.target, &dest);
}

}  // namespace

void SetSkinLister(SkinLister lister) { skinLister = lister; }

void LoadSkin() {
  if (state.loaded) return;
  if (!state.listed) {
    state.listed = true;
    ListSkins();
    if (state.skins.empty()) {
      std::printf("no keyboard skin in %s directory !\n", kGraphicsDir);
      std::fflush(stdout);
      Platform::Exit(1);
    }
    if (state.current < 0 || state.current >= int(state.skins.size())) {
      state.current = 0;
      for (size_t i = 0; i < state.skins.size(); ++i)
        if (strcasecmp(state.skins[i].c_str(), "default/") == 0) {
          state.current = int(i);
          break;
        }
    }
  }
  std::string base = std::string(kGraphicsDir) + state.skins[state.current];
  base.pop_back();  // the file names begin with "/"
  for (int m = 0; m < kMaps; ++m)
    for (int k = 0; k < 3; ++k) {
      state.images[m][k] = LoadImage(base + kImageFiles[m][k], k == 1);
      if (!state.images[m][k]) {
        FreeImages();
        Platform::Exit(1);
      }
    }
  state.loaded = true;
}

void ReloadSkin() {
  FreeImages();
  LoadSkin();
}

const std::vector<std::string>& Skins() { return state.skins; }
int CurrentSkin() { return state.current; }
void SetCurrentSkin(int index) {
  // Held to the skins that exist: the index picks the folder to load.
  const int count = int(state.skins.size());
  if (count > 0) index = index < 0 ? 0 : index >= count ? count - 1 : index;
  state.current = index;
}

void Attach(SDL_Surface* surface) {
  state.target = surface;
  state.homeX = surface ? surface->w - kSkinSize : 0;
  state.homeY = surface ? surface->h - kSkinSize : 0;
  state.x = state.homeX;
  state.y = state.homeY;
}

void Move(int dx, int dy) {
  state.x = state.homeX + dx;
  state.y = state.homeY + dy;
}

int ReadKey(const ButtonInput::ButtonState& buttons) {
  using namespace ButtonInput;
  const uint32_t b = buttons.buttons;
  int column = (b & LEFT) && !(b & RIGHT) ? 0 : (b & RIGHT) && !(b & LEFT) ? 2 : 1;
  int row = (b & UP) && !(b & DOWN) ? 0 : (b & DOWN) && !(b & UP) ? 2 : 1;
  if (column != state.column || row != state.row) {
    state.column = column;
    state.row = row;
    state.changed = true;
  }
  if (state.lastAccepted != 0) {
    state.lastAccepted = b & ~kDirections;
    return 0;
  }
  int result = 0;
  if (b & (ButtonInput::X | ButtonInput::Y | B | A)) {
    int face = (b & ButtonInput::X) ? 0 : (b & ButtonInput::Y) ? 1 : (b & B) ? 2 : 3;
    result = KeyboardMaps::Character(Map(), state.column, state.row, face);
  } else if (b & LTRIGGER) {
    state.mode = 1 - state.mode;
    state.changed = true;
  } else if (b & RTRIGGER) {
    state.shift = 1 - state.shift;
    state.changed = true;
  } else if (b & SELECT) {
    result = 1;
  } else if (b & START) {
    result = 2;
  }
  state.lastAccepted = b & ~kDirections;
  return result;
}

void Draw(int transparency) {
  if (!state.loaded) return;
  state.changed = false;
  SDL_Surface* const* group = state.images[Map()];
  const bool centre = state.column == 1 && state.row == 1;
  Blit(centre && transparency == 0 ? group[0] : group[1], nullptr, state.x, state.y);
  if (!(centre && transparency != 0)) {
    SDL_Rect cell = {int16_t(kCellSize * state.column), int16_t(kCellSize * state.row),
                     kCellSize, kCellSize};
    Blit(group[2], &cell, state.x + kCellStep * state.column, state.y + kCellStep * state.row);
  }
}

namespace {

// Keys are read only every 150 ms during play, while a thumb taps a button
// for less than that: every pass notes a release (so the next press counts)
// and the first new press, which the next key read takes if it is over.
void NoteTap(uint32_t buttons) {
  if ((buttons & ~ButtonInput::kDirections) == 0)
    state.lastAccepted = 0;
  else if (state.lastAccepted == 0 && state.tapWord == 0)
    state.tapWord = buttons;
}

// A typed key is held about 300 ms: a console key's byte stays set, a
// difficulty switch flips once, a hotkey repeats at most once a second.
void Hold(int32_t code) {
  if (ButtonInput::IsDifficulty(code))
    ButtonInput::ApplyKey(code, true);
  else if (code < ConsoleInput::Count)
    HostSettings::Get().consoleInput[code] = 1;
  else
    ButtonInput::Hotkey(code);
}

}  // namespace

void Step() {
  HostSettings::Record& s = HostSettings::Get();
  if (!state.open) {
    ButtonInput::ClearConsoleInput();
    state.open = true;
    // The START that opens the keyboard is still held: count it as taken,
    // or the first key read would see it and close the keyboard at once.
    state.lastAccepted = ButtonInput::START;
  }
  ButtonInput::ButtonState b;
  ButtonInput::Read(b);
  NoteTap(b.buttons);
  if (!state.holding) {
    if (b.timeUs - state.lastReadUs > kReadIntervalUs) {
      state.lastReadUs = b.timeUs;
      ButtonInput::Read(b);
      NoteTap(b.buttons);
      // A tap already over by now is read as the word it was pressed with.
      if ((b.buttons & ~ButtonInput::kDirections) == 0 && state.tapWord) b.buttons = state.tapWord;
      state.tapWord = 0;
      int key = ReadKey(b);
      if (key >= 3) {
        int32_t code = LookUpSwitch(key);
        if (code >= 0) {
          state.holding = true;
          if (s.activeJoystick && code <= 5) code += 6;
          state.heldCode = code;
          Hold(code);
        }
      } else if (key == 2) {
        state.open = false;
        state.holding = false;
        ButtonInput::WaitRelease();
      } else if (key == 1) {
        state.open = false;
        state.holding = false;
        ButtonInput::Perform(ButtonInput::Action::OpenMainMenu);
        ButtonInput::WaitRelease();
      }
    }
  }
  if (state.holding) {
    Hold(state.heldCode);
    if (b.timeUs - state.lastReadUs > kHoldUs) {
      state.lastReadUs = b.timeUs;
      ButtonInput::ApplyKey(state.heldCode, false);
      state.holding = false;
    }
  }
}

int32_t LookUpSwitch(int32_t keyboardCode) {
  for (const auto& pair : kSwitches)
    if (pair[1] == keyboardCode) return pair[0];
  return -1;
}

bool IsOpen() { return state.open; }
int Map() { return state.mode * 2 + state.shift; }
int X() { return state.x; }
int Y() { return state.y; }

void Reset() {
  FreeImages();
  SDL_Surface* target = state.target;
  state = State();
  Attach(target);
}

}  // namespace VirtualKeyboard
