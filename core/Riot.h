// Riot: the console's input ports and interval timer. Once per frame the frame
// loop hands it the ConsoleInput bytes, which it turns into the joystick port,
// console switches and fire latches in the memory array. Each bit of SWCHA and
// SWCHB is an input or, where its direction register (CTLSWA, CTLSWB) has a 1,
// an output that reads back what the program wrote; SWCHB bits 2 and 4 as
// outputs driven low put player 1's and player 2's joystick into two-button
// mode, where the buttons no longer pull the fire line INPT4/INPT5. With the
// memory device (SaveKey.h) on port 2, SWCHA bits 3 and 2 are its clock and
// data lines. The
// timer is started by processor writes (forwarded by the bus) and advanced
// after every instruction; it shows its value in INTIM and signals expiry in
// bit 7 of 0x285.
#pragma once
#include <cstdint>

#include "ConsoleInput.h"

namespace Riot {

void SetInput(const uint8_t input[ConsoleInput::Count]);
// A processor write to SWCHA, CTLSWA, SWCHB or CTLSWB (0x280-0x283).
void WritePort(uint16_t address, uint8_t data);
// The ports' output registers cleared, as the console's reset does; the
// timer is left running.
void ResetPorts();
// register is TIM1T..T1024T (0x294-0x297).
void SetTimer(uint16_t reg, uint8_t data);
// cycles: the processor cycles of the instruction just executed, or of a run
// of instructions of which only the last may end at or past
// TimerCyclesToEvent(): the same as an update after each of them.
void UpdateTimer(uint32_t cycles);
// While the timer runs: the cycles after which it runs out, or after its
// expiry stops; at least 1. Until then an update changes only the count.
uint32_t TimerCyclesToEvent();
bool IsTimerRunning();

// What a save state keeps of the chip beyond its cells in the memory array:
// the timer and the ports' output registers. SetState takes any values: an
// interval other than 1, 8, 64 or 1024 leaves the timer stopped.
struct State {
  bool timerRunning, timerExpired;
  int32_t timerCount;
  uint16_t timerInterval;
  uint8_t output[2];  // SWCHA's and SWCHB's data registers
};
State GetState();
void SetState(const State& state);

}  // namespace Riot
