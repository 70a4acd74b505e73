// Platform: the one place where the front end meets SDL's clock, event queue,
// delays and the end of the process. The real program passes straight through
// to SDL; tests switch to a virtual clock and a script of button words, so the
// input step and the menus run unchanged but instantly, and an ending of the
// process is handed to a hook the test installs instead of exiting.
//
// Keys are identified by Linux input key codes. Under the framebuffer console
// SDL 1.2 reports these as the key's scancode, but under X11 the scancode is
// the X keycode (Linux code + 8 with the evdev driver, something else with
// older drivers). The key symbol is the same on both, so the symbol is turned
// into the Linux code here and the scancode is never looked at.
#pragma once
#include <cstdint>
#include <functional>

namespace Platform {

// Linux input key codes of the handheld's twelve buttons.
constexpr uint32_t KEY_ESC = 1;          // SELECT
constexpr uint32_t KEY_BACKSPACE = 14;   // RTRIGGER
constexpr uint32_t KEY_TAB = 15;         // LTRIGGER
constexpr uint32_t KEY_ENTER = 28;       // START
constexpr uint32_t KEY_LEFTCTRL = 29;    // A
constexpr uint32_t KEY_LEFTSHIFT = 42;   // Y
constexpr uint32_t KEY_LEFTALT = 56;     // B
constexpr uint32_t KEY_SPACE = 57;       // X
constexpr uint32_t KEY_UP = 103;
constexpr uint32_t KEY_LEFT = 105;
constexpr uint32_t KEY_RIGHT = 106;
constexpr uint32_t KEY_DOWN = 108;

enum class EventKind { None, KeyDown, KeyUp, Other };

struct Event {
  EventKind kind;
  uint32_t keyCode;  // Linux input key code; 0 for keys that have none here
};

// Milliseconds since start (SDL_GetTicks).
uint32_t Ticks();
// Sleeps (SDL_Delay).
void Delay(uint32_t ms);
// Takes at most one event off the queue. A request to close the window ends
// the program through the installed quit handler.
Event Poll();
// Ends the process with status (after the caller's own shutdown).
[[noreturn]] void Exit(int status);
// SDL_Quit; under the virtual clock only counted, so a test keeps its screen.
void QuitSdl();
uint32_t QuitSdlCalls();

// Called when the window manager asks the program to close; set by HostMain.
void SetQuitHandler(void (*handler)());

// The Linux key code of an SDL 1.2 key symbol; 0 when it has none here.
uint32_t LinuxKeyCode(int sdlKey);
// The Linux key code of a button bit 0..11 (UP, RIGHT, DOWN, LEFT, X, A, B, Y,
// SELECT, START, LTRIGGER, RTRIGGER).
uint32_t ButtonKeyCode(int bit);

// ---- Test mode ----------------------------------------------------------
// Starts the virtual clock at 0 and an empty script. Each Ticks() advances the
// clock by 1 ms (so busy waits end), Delay advances it by its argument.
void UseVirtualClock();
// Back to SDL.
void UseRealClock();
// Script: a press word (button bits 0..11) turns into the key events that
// lead from the previous word to it, one event per Poll; a hold keeps the
// last word for ms of virtual time before the next step is played.
void ScriptWord(uint32_t word);
void ScriptHold(uint32_t ms);
// Convenience: word for ms, then all released.
void ScriptTap(uint32_t word, uint32_t holdMs = 0);
bool ScriptDone();
// When the script has run out and ten minutes of virtual time have passed
// without any, Poll ends the test through the exit hook with kScriptExhausted.
constexpr int kScriptExhausted = 99;
// Another time than ten minutes, until the next UseVirtualClock (a fuzz
// harness ends each input soon after its script; menus that redraw on every
// poll would otherwise draw ten minutes' worth of frames).
void SetIdleLimit(uint32_t ms);
// Instead of ending the process, Exit calls the hook (which must not return:
// tests throw from it).
void SetExitHook(std::function<void(int)> hook);
// Called with the length of every Delay under the virtual clock, before the
// clock moves on: a test sees the screen during a message's second.
void SetDelayHook(std::function<void(uint32_t ms)> hook);
// Extra SDL events fed to Poll in test mode before the script (for joystick
// or unknown-key cases): a kind and key code.
void InjectEvent(Event event);

}  // namespace Platform
