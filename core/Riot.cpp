// The ports are plain cells of the memory array, so that reading them costs
// nothing: SWCHA and SWCHB always hold their input bits (from ConsoleInput, set
// at the start of every frame) combined with their output bits (what the
// program wrote), and a write to a port or its direction register refreshes
// the cell at once. The direction registers are cells too (0 = input), kept in
// the memory array with the rest of a save state. Joystick directions and
// console switches read 0 when pressed (the ports are active low), the
// button latches INPT0-INPT3 read bit 7 = 1 when pressed, and the one-button
// fire lines INPT4/INPT5 read bit 7 = 0 when pressed (unless SWCHB selects
// two-button mode, see Fire below). The interval
// timer counts processor cycles; it is not cleared by a machine reset, so a
// timer left running by one game runs out in the next one.
#include "Riot.h"

#include "MemoryMap.h"
#include "SaveKey.h"

namespace Riot {
namespace {

constexpr uint8_t kBit7 = 0x80;
// Below this count after expiry the timer stops and INTIM rests at 0.
constexpr int32_t kExpiredFloor = -256;

// One row of the port table: the input byte and the bit it drives.
struct PortBit {
  uint8_t input;
  uint8_t mask;
};

// SWCHA: player 1 in the high nibble, player 2 in the low one.
constexpr PortBit kSwcha[] = {
    {ConsoleInput::J1Right, 0x80}, {ConsoleInput::J1Left, 0x40},
    {ConsoleInput::J1Down, 0x20},  {ConsoleInput::J1Up, 0x10},
    {ConsoleInput::J2Right, 0x08}, {ConsoleInput::J2Left, 0x04},
    {ConsoleInput::J2Down, 0x02},  {ConsoleInput::J2Up, 0x01},
};

// SWCHB: bits 2, 4 and 5 are not driven and keep what they hold.
constexpr PortBit kSwchb[] = {
    {ConsoleInput::Reset, 0x01},          {ConsoleInput::Select, 0x02},
    {ConsoleInput::Pause, 0x08},          {ConsoleInput::LeftDifficulty, 0x40},
    {ConsoleInput::RightDifficulty, 0x80},
};
constexpr uint8_t kSwchbDriven = 0x01 | 0x02 | 0x08 | 0x40 | 0x80;

// One port: its data and direction cells, the bits the controls drive, and
// the registers behind the cells.
struct Port {
  uint16_t data, direction;
  uint8_t driven;
  uint8_t output;  // last value the program wrote to the data register
  uint8_t input;   // the controls' bits, from the last SetInput
};
Port ports[2] = {{MemoryMap::SWCHA, MemoryMap::CTLSWA, 0xFF, 0, 0xFF},
                 {MemoryMap::SWCHB, MemoryMap::CTLSWB, kSwchbDriven, 0, 0xFF}};

// Input bits from the controls, output bits kept; bits no control drives
// keep what they hold.
void ApplyInput(Port& port, uint8_t* memory) {
  const uint8_t outputs = memory[port.direction];
  const uint8_t fromControls = port.driven & ~outputs;
  memory[port.data] = static_cast<uint8_t>((memory[port.data] & ~fromControls) | (port.input & fromControls));
}

// With the memory device on port 2 the second joystick's bits read 1 (pulled
// up, nothing drives them) unless the console drives them low, and bits 3
// and 2 are the device's clock and data lines: the chip sees every change
// the console makes to them, and can pull the data line low itself.
void DriveSaveKey(uint8_t* memory) {
  if (!SaveKey::IsAttached()) return;
  constexpr uint8_t kPort2 = 0x0F;
  const uint8_t pulledLow = memory[MemoryMap::CTLSWA] & ~ports[0].output & kPort2;
  const bool sda = SaveKey::Drive(!(pulledLow & SaveKey::kSda), !(pulledLow & SaveKey::kScl));
  const uint8_t lines = static_cast<uint8_t>((kPort2 & ~pulledLow) & ~(sda ? 0 : SaveKey::kSda));
  memory[MemoryMap::SWCHA] = static_cast<uint8_t>((memory[MemoryMap::SWCHA] & ~kPort2) | lines);
}

struct Timer {
  bool running;
  bool expired;
  int32_t count;      // processor cycles left; negative after expiry
  uint16_t interval;  // cycles per INTIM step: 1, 8, 64 or 1024
};
Timer timer;  // zero at program start; no reset touches it

// Bit 7 of a latch cell set to `high`, the other bits kept.
inline void SetBit7(uint8_t& cell, bool high) {
  cell = static_cast<uint8_t>((cell & ~kBit7) | (high ? kBit7 : 0));
}

// The joysticks' two buttons. INPT0-INPT3 read each button alone (bit 7 = 1
// while pressed). The 2600-era fire line INPT4/INPT5 (bit 7 = 0 while
// pressed) is pulled by either button in one-button mode, the console's
// state after a reset; a program selects two-button mode for a player by
// making SWCHB bit 2 (player 1) or bit 4 (player 2) an output driven low,
// and the buttons then leave the fire line alone.
struct Fire {
  bool button1, button2;  // from the last SetInput
};
Fire fire[2];
constexpr ConsoleInput::Index kFireInputs[2][2] = {{ConsoleInput::J1Fire1, ConsoleInput::J1Fire2},
                                                   {ConsoleInput::J2Fire1, ConsoleInput::J2Fire2}};
constexpr uint16_t kButtonLatches[2][2] = {{MemoryMap::INPT0, MemoryMap::INPT1},
                                           {MemoryMap::INPT2, MemoryMap::INPT3}};
constexpr uint16_t kFireLatches[2] = {MemoryMap::INPT4, MemoryMap::INPT5};
constexpr uint8_t kTwoButtonBits[2] = {0x04, 0x10};  // SWCHB bit 2, bit 4

bool TwoButtonMode(uint32_t player, const uint8_t* memory) {
  const uint8_t bit = kTwoButtonBits[player];
  return (memory[MemoryMap::CTLSWB] & bit) && !(ports[1].output & bit);
}

// The latches from the buttons last set and the mode SWCHB selects now, so
// that a mode switch within a frame shows at once.
void ApplyFire(uint8_t* memory) {
  for (uint32_t p = 0; p < 2; ++p) {
    SetBit7(memory[kButtonLatches[p][0]], fire[p].button1);
    SetBit7(memory[kButtonLatches[p][1]], fire[p].button2);
    const bool pulled = !TwoButtonMode(p, memory) && (fire[p].button1 || fire[p].button2);
    SetBit7(memory[kFireLatches[p]], !pulled);
  }
}

}  // namespace

void SetInput(const uint8_t input[ConsoleInput::Count]) {
  uint8_t* memory = MemoryMap::Ram();

  uint8_t swcha = 0;
  for (const PortBit& row : kSwcha)
    if (!input[row.input]) swcha |= row.mask;
  ports[0].input = swcha;
  ApplyInput(ports[0], memory);
  DriveSaveKey(memory);

  uint8_t swchb = 0;
  for (const PortBit& row : kSwchb)
    if (!input[row.input]) swchb |= row.mask;
  ports[1].input = swchb;
  ApplyInput(ports[1], memory);

  // The memory device in port 2 has no fire buttons.
  const bool joystick2 = !SaveKey::IsAttached();
  for (uint32_t p = 0; p < 2; ++p) {
    const bool present = p == 0 || joystick2;
    fire[p].button1 = present && input[kFireInputs[p][0]] != 0;
    fire[p].button2 = present && input[kFireInputs[p][1]] != 0;
  }
  ApplyFire(memory);
}

void WritePort(uint16_t address, uint8_t data) {
  uint8_t* memory = MemoryMap::Ram();
  Port& port = ports[address >= MemoryMap::SWCHB ? 1 : 0];
  if (address == port.data) {
    port.output = data;
    const uint8_t outputs = memory[port.direction];
    memory[port.data] = static_cast<uint8_t>((data & outputs) | (memory[port.data] & ~outputs));
    if (address == MemoryMap::SWCHA) DriveSaveKey(memory);
  } else {
    // A bit turned into an output shows the data register; one turned into
    // an input shows the controls again.
    memory[port.direction] = data;
    memory[port.data] = static_cast<uint8_t>((port.output & data) | (memory[port.data] & ~data & ~port.driven));
    ApplyInput(port, memory);
    if (address == MemoryMap::CTLSWA) DriveSaveKey(memory);
  }
  if (&port == &ports[1]) ApplyFire(memory);
}

void ResetPorts() {
  for (Port& port : ports) port.output = 0;
  SaveKey::ResetBus();
}

void SetTimer(uint16_t reg, uint8_t data) {
  switch (reg) {
    case MemoryMap::TIM1T: timer.interval = 1; break;
    case MemoryMap::TIM8T: timer.interval = 8; break;
    case MemoryMap::TIM64T: timer.interval = 64; break;
    case MemoryMap::T1024T: timer.interval = 1024; break;
    default: return;
  }
  timer.running = true;
  timer.expired = false;
  timer.count = int32_t(data) * timer.interval;
  // INTIM shows the new count only after the next instruction, and a flag
  // left by an earlier expiry stays until the program reads it.
}

void UpdateTimer(uint32_t cycles) {
  // INTIM and the flag are plain cells of the memory array, written straight
  // as the ports are: this runs after every instruction while the timer runs.
  uint8_t* memory = MemoryMap::Ram();
  timer.count -= int32_t(cycles);
  if (timer.expired) {
    // After expiry the timer counts single cycles, INTIM showing the low byte.
    if (timer.count > kExpiredFloor) {
      memory[MemoryMap::INTIM] = static_cast<uint8_t>(timer.count & 0xFF);
    } else {
      memory[MemoryMap::INTIM] = 0;
      timer.running = false;
    }
  } else if (timer.count < 1) {
    timer.count = timer.interval;
    memory[MemoryMap::INTIM] = 0;
    timer.expired = true;
    memory[MemoryMap::TIMINT] |= kBit7;
  } else {
    memory[MemoryMap::INTIM] = static_cast<uint8_t>(timer.count / timer.interval);
  }
}

uint32_t TimerCyclesToEvent() {
  // Running out: the count falls below 1; after expiry: it reaches the floor.
  const int32_t left = timer.expired ? timer.count - kExpiredFloor : timer.count;
  return left > 1 ? uint32_t(left) : 1;
}

bool IsTimerRunning() { return timer.running; }

State GetState() {
  return {timer.running, timer.expired, timer.count, timer.interval, {ports[0].output, ports[1].output}};
}

void SetState(const State& state) {
  const uint16_t interval = state.timerInterval;
  const bool valid = interval == 1 || interval == 8 || interval == 64 || interval == 1024;
  timer.running = valid && state.timerRunning;
  timer.expired = state.timerExpired;
  timer.interval = valid ? interval : 1;
  // Within the counts a timer can reach, so that counting on never overflows.
  constexpr int32_t kLongest = 255 * 1024;
  timer.count = state.timerCount < kExpiredFloor ? kExpiredFloor
                                                 : state.timerCount > kLongest ? kLongest : state.timerCount;
  ports[0].output = state.output[0];
  ports[1].output = state.output[1];
}

}  // namespace Riot
