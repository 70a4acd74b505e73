// Platform: SDL's clock, events, delays and process exit, or their virtual
// stand-ins for tests.
#include "Platform.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>

namespace Platform {
namespace {

struct Step {
  bool hold;
  uint32_t value;  // word or milliseconds
};

// Virtual time without script or activity after which a test is ended,
// unless the test sets another.
constexpr uint32_t kIdleLimitMs = 600000;

struct State {
  bool virtualClock = false;
  uint32_t now = 0;
  std::deque<Step> script;
  std::deque<Event> injected;
  uint32_t emitted = 0;       // word the script's events have built so far
  // A hold is timed from the first poll that finds it at the head of the script, not from when it
  // was queued.
  bool holdStarted = false;
  uint32_t holdStart = 0;
  uint32_t lastActivity = 0;
  std::function<void(int)> exitHook;
  std::function<void(uint32_t)> delayHook;
  void (*quitHandler)() = nullptr;
  uint32_t quitCalls = 0;
  uint32_t idleLimitMs = kIdleLimitMs;
};
State state;


// The index is the button's bit number, which both ScriptEvent and ButtonKeyCode rely on, so the
// order must not change.
const uint32_t kButtonCodes[12] = {
    KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_SPACE, KEY_LEFTCTRL,
    KEY_LEFTALT, KEY_LEFTSHIFT, KEY_ESC, KEY_ENTER, KEY_TAB, KEY_BACKSPACE};

// Turns the head word into one key event per call, lowest changed bit first. From 0 to 0x011 the
// first call presses KEY_UP (bit 0), the second KEY_SPACE (bit 4), and that second call also
// removes the word.
Event ScriptEvent() {
  while (!state.script.empty()) {
    Step& head = state.script.front();
    if (head.hold) {
      if (!state.holdStarted) {
        state.holdStarted = true;
        state.holdStart = state.now;
      }
      // The hold stays at the head while it lasts. Polling alone does not move the virtual clock,
      // so the caller must also use Ticks or Delay for it to end.
      if (state.now - state.holdStart < head.value) return {EventKind::None, 0};
      state.holdStarted = false;
      state.script.pop_front();
      state.lastActivity = state.now;
      continue;
    }
    uint32_t diff = (head.value ^ state.emitted) & 0xFFF;
    // A word equal to the current state yields no event, and the same poll goes on to the next
    // step. This also keeps 0 away from __builtin_ctz, whose result would be undefined.
    if (diff == 0) {
      state.script.pop_front();
      continue;
    }
    int bit = __builtin_ctz(diff);
    bool down = (head.value >> bit) & 1;
    state.emitted ^= 1u << bit;
    if (state.emitted == (head.value & 0xFFF)) state.script.pop_front();
    state.lastActivity = state.now;
    return {down ? EventKind::KeyDown : EventKind::KeyUp, kButtonCodes[bit]};
  }
  // Reached only with an empty script; injected events do not count as activity.
  if (state.now - state.lastActivity > state.idleLimitMs) Exit(kScriptExhausted);
  return {EventKind::None, 0};
}

}  // namespace

uint32_t Ticks() {
  if (state.virtualClock) return state.now++;
  return SDL_GetTicks();
}

void Delay(uint32_t ms) {
  if (state.virtualClock) {
    if (state.delayHook) state.delayHook(ms);
    state.now += ms;
    return;
  }
  SDL_Delay(ms);
}

Event Poll() {
  if (state.virtualClock) {
    // Injected events go first and leave emitted alone, so the script's next differences are
    // worked out as if they had not happened.
    if (!state.injected.empty()) {
      Event e = state.injected.front();
      state.injected.pop_front();
      return e;
    }
    return ScriptEvent();
  }
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return {EventKind::None, 0};
  switch (event.type) {
    case SDL_KEYDOWN:
      return {EventKind::KeyDown, LinuxKeyCode(event.key.keysym.sym)};
    case SDL_KEYUP:
      return {EventKind::KeyUp, LinuxKeyCode(event.key.keysym.sym)};
    case SDL_QUIT:
      // If the handler returns, or none is set, the request is reported as Other and the program
      // carries on.
      if (state.quitHandler) state.quitHandler();
      return {EventKind::Other, 0};
    default:
      // Other tells the caller that an event was taken but is of no use here, while None means
      // that the queue was empty.
      return {EventKind::Other, 0};
  }
}

void Exit(int status) {
  // A hook that returns falls through to std::exit, so the function keeps its promise not to
  // return.
  if (state.exitHook) state.exitHook(status);
  std::exit(status);
}

void QuitSdl() {
  if (state.virtualClock) {
    ++state.quitCalls;
    return;
  }
  SDL_Quit();
}

uint32_t QuitSdlCalls() { return state.quitCalls; }

void SetQuitHandler(void (*handler)()) { state.quitHandler = handler; }

uint32_t LinuxKeyCode(int sdlKey) {
  switch (sdlKey) {
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_LCTRL: return KEY_LEFTCTRL;
    case SDLK_LALT: return KEY_LEFTALT;
    case SDLK_LSHIFT: return KEY_LEFTSHIFT;
    case SDLK_ESCAPE: return KEY_ESC;
    case SDLK_RETURN: return KEY_ENTER;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    default: return 0;
  }
}

uint32_t ButtonKeyCode(int bit) {
  return (bit >= 0 && bit < 12) ? kButtonCodes[bit] : 0;
}

// The exit hook and the quit handler stay installed; the delay hook and the idle limit go back to
// their defaults.
void UseVirtualClock() {
  state.virtualClock = true;
  state.now = 0;
  state.script.clear();
  state.injected.clear();
  state.emitted = 0;
  state.holdStarted = false;
  state.lastActivity = 0;
  state.quitCalls = 0;
  state.idleLimitMs = kIdleLimitMs;
  state.delayHook = nullptr;
}

void SetIdleLimit(uint32_t ms) { state.idleLimitMs = ms; }

void UseRealClock() { state.virtualClock = false; }

void ScriptWord(uint32_t word) {
  // Idle time spent before new steps arrive must not count against them, so the count restarts
  // when the script was empty.
  if (state.script.empty()) state.lastActivity = state.now;
  state.script.push_back({false, word & 0xFFF});
}
void ScriptHold(uint32_t ms) {
  if (state.script.empty()) state.lastActivity = state.now;
  state.script.push_back({true, ms});
}
// With holdMs 0 the release follows the press with no virtual time required between them.
void ScriptTap(uint32_t word, uint32_t holdMs) {
  ScriptWord(word);
  if (holdMs) ScriptHold(holdMs);
  ScriptWord(0);
}
bool ScriptDone() { return state.script.empty(); }
void SetExitHook(std::function<void(int)> hook) { state.exitHook = std::move(hook); }
void SetDelayHook(std::function<void(uint32_t)> hook) { state.delayHook = std::move(hook); }
void InjectEvent(Event event) { state.injected.push_back(event); }

}  // namespace Platform
