// ButtonInput: the twelve buttons. Reads them from the event queue (one event
// per read, so every read anywhere advances the queue), and once per pass of
// the game loop turns them into the 17 ConsoleInput bytes and front-end
// actions through the key map: the main menu (SELECT), the on-screen keyboard
// (START), trigger shifts and hotkeys. A release seen in one pass is applied
// at the start of the next, so every press lasts at least two frames.
//
// The menus and the per-game files sit above this layer: what the step wants
// of them it hands as an Action to the hook the application installs.
#pragma once
#include <cstdint>

namespace ButtonInput {

// Button bits of ButtonState::buttons.
enum Button : uint32_t {
  UP = 0x001, RIGHT = 0x002, DOWN = 0x004, LEFT = 0x008,
  X = 0x010, A = 0x020, B = 0x040, Y = 0x080,
  SELECT = 0x100, START = 0x200, LTRIGGER = 0x400, RTRIGGER = 0x800,
};
constexpr uint32_t kDirections = UP | RIGHT | DOWN | LEFT;

struct ButtonState {
  uint32_t buttons;  // bits held, 0..11
  uint32_t timeUs;   // read time: milliseconds times 1000 (wraps; compare differences)
};

// What the input step asks of the application.
enum class Action {
  ApplyCheats,      // a pass goes on to the buttons: force the enabled cheats now
  OpenMainMenu,     // the first pass, SELECT, or SELECT on the on-screen keyboard
  SaveCurrentSlot,  // hotkey C_SAVE
  LoadCurrentSlot,  // hotkey C_LOAD
  ToggleRecording,  // hotkey C_RECORD
};
using ActionHook = void (*)(Action action);
// The application's hook; kept by Reset. Without one, actions do nothing.
void SetActionHook(ActionHook hook);
// Hands an action to the hook. After OpenMainMenu the ConsoleInput bytes and
// the shifts are cleared, so no key stays held across the menu.
void Perform(Action action);

// The button bit of a Linux key code, 0 for other keys.
uint32_t ButtonOfKey(uint32_t keyCode);

// True when any button is held. Never blocks.
bool Read(ButtonState& out);
// Reads until a button is held, sleeping 100 ms after each empty read.
void WaitAny(ButtonState& out);
// Reads until every button is released.
void WaitRelease();

void Step();
// The single place where a mapped code takes effect. The difficulty switches
// (LDIFF, RDIFF) are switches on the console: a press flips one between A
// (byte 0) and B (byte 1), a held press flips it once, and a release leaves
// it where it is.
void ApplyKey(int32_t code, bool down);
bool IsDifficulty(int32_t code);
// The switches as a save state left them in the console's SWCHB (bit 6 the
// left switch, bit 7 the right, 0 for B): after a state has loaded.
void TakeDifficultyFromConsole();
// Runs hotkey code (17..26, 28) unless one ran less than a second ago.
void Hotkey(int32_t code);
// Every key released and the shifts cleared; the difficulty switches stay
// where they are.
void ClearConsoleInput();
void ClearShifts();
bool LeftShift();
bool RightShift();

// The first pass opens the main menu; set again by Reset.
void SetMenuAtStart(bool on);
// Back to the state of a fresh process (tests).
void Reset();

}  // namespace ButtonInput
