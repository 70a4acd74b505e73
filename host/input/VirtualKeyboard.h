// VirtualKeyboard: the on-screen keyboard, a skin of 3 by 3 cells drawn over
// the screen. A held direction (or none) picks a cell, a face button types one
// of the cell's four characters, and the triggers switch between four maps:
// letters, capitals, digits and controls, symbols. During play, START opens
// it, and it is the way to work the console's switches (RESET, SELECT,
// PAUSE, the difficulty switches), each held for about 300 ms. Skins are
// folders of twelve PNG images below "./graphics/".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ButtonInput.h"

struct SDL_Surface;

namespace VirtualKeyboard {

constexpr int kSkinSize = 150;     // normal and transparent images, square
constexpr int kCellSize = 64;      // one enlarged cell of a selection image
constexpr int kCellStep = 43;      // distance between cells on the skin
constexpr int kMaps = 4;
constexpr const char* kGraphicsDir = "./graphics/";

// The image files of a skin, by map: normal, transparent, selection.
extern const char* const kImageFiles[kMaps][3];

// How the skin folders are found: the names of the subdirectories of a
// directory, each with "/" appended, in listing order, at most maximum; the
// count. The application installs the file requester's folder reader; Reset
// keeps it. Without one no skin is found.
using SkinLister = int (*)(const std::string& directory, int maximum,
                           std::vector<std::string>& names);
void SetSkinLister(SkinLister lister);

void LoadSkin();
void ReloadSkin();
// The skin names found ("default/" ...) and the current index.
const std::vector<std::string>& Skins();
int CurrentSkin();
void SetCurrentSkin(int index);

void Attach(SDL_Surface* surface);
void Move(int dx, int dy);
int ReadKey(const ButtonInput::ButtonState& buttons);
void Draw(int transparency);
void Step();
int32_t LookUpSwitch(int32_t keyboardCode);

bool IsOpen();
int Map();
int X();
int Y();
// Forgets the skin and the keyboard state (tests).
void Reset();

}  // namespace VirtualKeyboard
