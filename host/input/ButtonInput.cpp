// ButtonInput: the per-pass input step and the single place where mapped
// codes take effect.
#include "ButtonInput.h"

#include <cstring>

#include "DrawKit.h"
#include "FrameOutput.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "MemoryMap.h"
#include "Platform.h"
#include "Tavoro.h"
#include "VirtualKeyboard.h"

namespace ButtonInput {
namespace {

constexpr int kScanned = 13;          // mapping indices the scan looks at
constexpr int kStartIndex = 9, kSelectIndex = 8;
constexpr uint32_t kHotkeyRepeatUs = 1000000;
constexpr uint32_t kWaitPollMs = 100;

// pressed and released carry a button from the scan in Step to ButtonEvent: a press is delivered
// in the pass that sees it, a release at the start of the next scanning pass.
struct State {
  uint32_t mask = 0;        // buttons held as the events tell
  uint32_t lastResult = 0;  // buttons of the last read that took an event
  bool pressed[kScanned] = {};
  bool released[kScanned] = {};
  bool releasePending = false;
  ButtonState previous = {0, 0};
  int leftShift = 0, rightShift = 0;
  int32_t lastCode[KeyMapping::kEntries] = {};
  bool switchHeld[2] = {};  // a press of LDIFF, RDIFF not yet released
  bool hotkeyRan = false;
  uint32_t lastHotkeyUs = 0;
  bool menuAtStart = true;
};
State state;
ActionHook actionHook = nullptr;  // outside State: Reset keeps it

void RunHotkey(int32_t code) {
  HostSettings::Record& s = HostSettings::Get();
  switch (code) {
    case KeyMapping::C_FPS: s.viewFps = !s.viewFps; break;
    case KeyMapping::C_JOY: s.reverseAnalog = !s.reverseAnalog; break;
    case KeyMapping::C_RENDER:
      DrawKit::ClearPages();
      s.renderMode = (s.renderMode + 1) % FrameOutput::kRenderModes;  // normal, fit, full
      break;
    case KeyMapping::C_LOAD: Perform(Action::LoadCurrentSlot); break;
    case KeyMapping::C_SAVE: Perform(Action::SaveCurrentSlot); break;
    case KeyMapping::C_RESET:
      DrawKit::ClearPages();
      Tavoro::Reset();
      break;
    case KeyMapping::C_AUTOFIRE: JoystickOptions::SetAutoFire(!s.autoFireOn); break;
    case KeyMapping::C_INCFIRE:
      // The period stays within 0 and kPeriodMax; at either end a further step changes nothing.
      if (s.autoFirePeriod < JoystickOptions::kPeriodMax) ++s.autoFirePeriod;
      break;
    case KeyMapping::C_DECFIRE:
      if (s.autoFirePeriod > 0) --s.autoFirePeriod;
      break;
    case KeyMapping::C_SCREEN: FrameOutput::RequestScreenshot(FrameOutput::kScreenshotDelay); break;
    case KeyMapping::C_RECORD: Perform(Action::ToggleRecording); break;
    default: break;
  }
}

// Turns one button change into its effect. Start and select are fixed and act on the press alone;
// the other buttons go through the key tables, where table 0 also decides whether a button is a
// shift.
void ButtonEvent(int index, bool down) {
  if (HostSettings::Get().reverseAnalog) {
    if (index >= 0 && index <= 3)
      index += 13;
    else if (index >= 13 && index <= 16)
      index -= 13;
  }
  if (index == kStartIndex) {
    if (down) VirtualKeyboard::Step();
    return;
  }
  if (index == kSelectIndex) {
    if (down) Perform(Action::OpenMainMenu);
    return;
  }
  int32_t v = KeyMapping::Table(0)[index];
  if (v == KeyMapping::kLeftShift) {
    // A change of one shift clears the other, so at most one is set when a table is chosen.
    state.leftShift = down;
    state.rightShift = 0;
  } else if (v == KeyMapping::kRightShift) {
    state.rightShift = down;
    state.leftShift = 0;
  } else if (v >= 0) {
    if (down) {
      int32_t code = state.leftShift    ? KeyMapping::Table(1)[index]
                     : state.rightShift ? KeyMapping::Table(2)[index]
                                        : v;
      // A held function ends when its trigger is let go first, as the
      // button then does something else.
      const int32_t last = state.lastCode[index];
      if (last != code && KeyMapping::IsHeldFunction(last)) ApplyKey(last, false);
      state.lastCode[index] = code;
      ApplyKey(code, true);
    } else {
      // The stored code is used, not a new lookup, so the release ends what was last applied for
      // this button whatever the shifts say by now.
      ApplyKey(state.lastCode[index], false);
    }
  }
}

}  // namespace

void SetActionHook(ActionHook hook) { actionHook = hook; }

void Perform(Action action) {
  if (actionHook) actionHook(action);
  // Done after the hook returns, and also without a hook, so that no direction or fire button held
  // on the way into the menu stays on in the console.
  if (action == Action::OpenMainMenu) ClearConsoleInput();
}

// Gives the button's bit, or 0 for a key that is no button, which leaves the mask in Read
// unchanged. Key code 0 matches nothing.
uint32_t ButtonOfKey(uint32_t keyCode) {
  for (int bit = 0; bit < 12; ++bit)
    if (keyCode != 0 && Platform::ButtonKeyCode(bit) == keyCode) return 1u << bit;
  return 0;
}

// Takes at most one event per call. Without an event the last result stands, so a held button is
// reported on every call until its key-up is read.
bool Read(ButtonState& out) {
  out.timeUs = Platform::Ticks() * 1000;
  Platform::Event event = Platform::Poll();
  if (event.kind != Platform::EventKind::None) {
    if (event.kind == Platform::EventKind::KeyDown) state.mask |= ButtonOfKey(event.keyCode);
    if (event.kind == Platform::EventKind::KeyUp) state.mask &= ~ButtonOfKey(event.keyCode);
    state.lastResult = state.mask & 0x7FFF;
  }
  out.buttons = state.lastResult;
  return out.buttons != 0;
}

void WaitAny(ButtonState& out) {
  while (!Read(out)) Platform::Delay(kWaitPollMs);
}

void WaitRelease() {
  ButtonState b;
  do Read(b);
  while (b.buttons & 0xFFFF);
}

// One pass of input. The order is start menu, cheats, virtual keyboard, releases noted earlier,
// then a fresh scan; an open keyboard ends the pass before the scan, but cheats are still applied.
void Step() {
  ButtonState b;
  if (state.menuAtStart) {
    Read(b);
    state.menuAtStart = false;
    std::memset(state.pressed, 0, sizeof state.pressed);
    std::memset(state.released, 0, sizeof state.released);
    state.releasePending = false;
    // The next scan compares with the buttons as they are now, not with those from before the
    // start.
    Read(state.previous);
    Perform(Action::OpenMainMenu);
    return;
  }
  Perform(Action::ApplyCheats);
  if (VirtualKeyboard::IsOpen()) {
    VirtualKeyboard::Step();
    return;
  }
  if (state.releasePending) {
    state.releasePending = false;
    for (int i = 0; i < kScanned; ++i)
      if (state.released[i]) {
        state.released[i] = state.pressed[i] = false;
        // For a button down in pass 1 and up in pass 2, the release is noted in pass 2 and
        // delivered here in pass 3, so the console sees the press for at least a whole pass.
        ButtonEvent(i, false);
      }
  }
  Read(b);
  JoystickOptions::AutoFireStep(b.timeUs);
  for (int i = 0; i < kScanned; ++i) {
    // A held button is marked again in each scan, so ButtonEvent gets a press every pass. Whatever
    // acts once per press must guard itself, as switchHeld and the hotkey interval do.
    if (b.buttons & (1u << i))
      state.pressed[i] = true;
    else if (state.previous.buttons & (1u << i))
      state.released[i] = true;
  }
  state.previous = b;
  for (int i = 0; i < kScanned; ++i)
    if (state.pressed[i]) {
      state.pressed[i] = false;
      state.releasePending = false;
      ButtonEvent(i, true);
    }
  for (int i = 0; i < kScanned; ++i)
    if (state.released[i]) state.releasePending = true;
}

void ApplyKey(int32_t code, bool down) {
  HostSettings::Record& s = HostSettings::Get();
  // With the second joystick active, codes 0 to 5 move to 6 to 11: code 2 becomes 8.
  if (s.activeJoystick && code >= 0 && code <= 5) code += 6;
  if (IsDifficulty(code)) {
    bool& held = state.switchHeld[code - ConsoleInput::LeftDifficulty];
    // Difficulty is a switch, not a button: the first press flips it, repeats while held do
    // nothing, and the release only makes it ready for the next flip.
    if (down && !held) s.consoleInput[code] = !s.consoleInput[code];
    held = down;
  } else if (code >= 0 && code < ConsoleInput::Count) {
    s.consoleInput[code] = down ? 1 : 0;
  } else if (code == KeyMapping::C_FFWD) {
    s.fastForward = down;
  } else if (code == KeyMapping::C_REWIND) {
    s.rewinding = down;
  } else if (((code >= KeyMapping::C_FPS && code <= KeyMapping::C_SCREEN) ||
              code == KeyMapping::C_RECORD) &&
             down) {
    Hotkey(code);
  }
}

void Hotkey(int32_t code) {
  ButtonState b;
  Read(b);
  // The interval is shared by all hotkeys, and an ignored press does not restart it. After a run
  // at 5000000, one at 5500000 is ignored and one at 6001000 runs, so a held hotkey repeats about
  // once a second.
  if (state.hotkeyRan && b.timeUs - state.lastHotkeyUs <= kHotkeyRepeatUs) return;
  state.hotkeyRan = true;
  state.lastHotkeyUs = b.timeUs;
  RunHotkey(code);
}

bool IsDifficulty(int32_t code) {
  return code == ConsoleInput::LeftDifficulty || code == ConsoleInput::RightDifficulty;
}

// Copies the console's switch bits into the input array, where a clear bit reads as 1: of these
// two bits, only 0x40 set gives left 0 and right 1.
void TakeDifficultyFromConsole() {
  const uint8_t swchb = MemoryMap::Ram()[MemoryMap::SWCHB];
  uint8_t* input = HostSettings::Get().consoleInput;
  input[ConsoleInput::LeftDifficulty] = (swchb & 0x40) ? 0 : 1;
  input[ConsoleInput::RightDifficulty] = (swchb & 0x80) ? 0 : 1;
}

void ClearConsoleInput() {
  HostSettings::Record& s = HostSettings::Get();
  s.fastForward = s.rewinding = false;
  uint8_t* input = s.consoleInput;
  // Clears only the entries before LeftDifficulty, so the difficulty switches keep their
  // positions.
  std::memset(input, 0, ConsoleInput::LeftDifficulty);
  state.switchHeld[0] = state.switchHeld[1] = false;
  ClearShifts();
}

void ClearShifts() { state.leftShift = state.rightShift = 0; }
bool LeftShift() { return state.leftShift; }
bool RightShift() { return state.rightShift; }

void SetMenuAtStart(bool on) { state.menuAtStart = on; }

// menuAtStart becomes true again, so the next Step opens the main menu unless SetMenuAtStart turns
// that off first.
void Reset() { state = State(); }

}  // namespace ButtonInput
