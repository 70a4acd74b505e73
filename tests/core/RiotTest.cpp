#include <gtest/gtest.h>

#include <cstring>

#include "ConsoleInput.h"
#include "MemoryMap.h"
#include "Riot.h"

namespace {

using namespace MemoryMap;

class RiotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryMap::Reset();
    std::memset(input, 0, sizeof input);
  }
  uint8_t* ram = MemoryMap::Ram();
  uint8_t input[ConsoleInput::Count];
};

TEST_F(RiotTest, AllReleased) {
  ram[INPT0] = ram[INPT1] = ram[INPT2] = ram[INPT3] = 0x80;
  Riot::SetInput(input);
  EXPECT_EQ(ram[SWCHA], 0xFF);
  EXPECT_EQ(ram[SWCHB], 0xCB);  // bits 0, 1, 3, 6, 7
  for (uint16_t a = INPT0; a <= INPT3; ++a) EXPECT_EQ(ram[a], 0x00) << a;
  EXPECT_EQ(ram[INPT4], 0x80);
  EXPECT_EQ(ram[INPT5], 0x80);
}

TEST_F(RiotTest, EachInputDrivesItsOwnBit) {
  struct Row { int input; uint16_t address; uint8_t mask; bool pressedHigh; };
  const Row rows[] = {
      {ConsoleInput::J1Right, SWCHA, 0x80, false}, {ConsoleInput::J1Left, SWCHA, 0x40, false},
      {ConsoleInput::J1Down, SWCHA, 0x20, false},  {ConsoleInput::J1Up, SWCHA, 0x10, false},
      {ConsoleInput::J2Right, SWCHA, 0x08, false}, {ConsoleInput::J2Left, SWCHA, 0x04, false},
      {ConsoleInput::J2Down, SWCHA, 0x02, false},  {ConsoleInput::J2Up, SWCHA, 0x01, false},
      {ConsoleInput::J1Fire1, INPT0, 0x80, true},  {ConsoleInput::J1Fire2, INPT1, 0x80, true},
      {ConsoleInput::J2Fire1, INPT2, 0x80, true},  {ConsoleInput::J2Fire2, INPT3, 0x80, true},
      {ConsoleInput::Reset, SWCHB, 0x01, false},   {ConsoleInput::Select, SWCHB, 0x02, false},
      {ConsoleInput::Pause, SWCHB, 0x08, false},   {ConsoleInput::LeftDifficulty, SWCHB, 0x40, false},
      {ConsoleInput::RightDifficulty, SWCHB, 0x80, false},
  };
  const uint16_t cells[] = {SWCHA, SWCHB, INPT0, INPT1, INPT2, INPT3};
  Riot::SetInput(input);
  uint8_t released[kSize];
  std::memcpy(released, ram, kSize);
  for (const Row& row : rows) {
    input[row.input] = 1;
    Riot::SetInput(input);
    for (uint16_t cell : cells) {
      uint8_t expected = released[cell];
      if (cell == row.address) expected = row.pressedHigh ? (expected | row.mask) : (expected & ~row.mask);
      EXPECT_EQ(ram[cell], expected) << ConsoleInput::kNames[row.input] << " cell " << std::hex << cell;
    }
    input[row.input] = 0;
  }
}

TEST_F(RiotTest, JoysticksCombine) {
  input[ConsoleInput::J1Up] = 1;
  input[ConsoleInput::J2Down] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(ram[SWCHA], 0xED);
}

TEST_F(RiotTest, UndrivenBitsAreKept) {
  ram[SWCHB] = 0x34;  // bits 2, 4, 5
  for (uint16_t a = INPT0; a <= INPT5; ++a) ram[a] = 0x5A;
  input[ConsoleInput::J1Fire1] = 1;
  input[ConsoleInput::Select] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(ram[SWCHB], 0x34 | 0xC9);
  EXPECT_EQ(ram[INPT0], 0xDA);
  EXPECT_EQ(ram[INPT1], 0x5A);
  EXPECT_EQ(ram[INPT4], 0x5A);  // pressed: bit 7 clear
  EXPECT_EQ(ram[INPT5], 0xDA);
}

TEST_F(RiotTest, OneButtonLatchAnswersEitherFireButton) {
  struct Case { uint8_t fire1, fire2, bit7; } cases[] = {
      {0, 0, 0x80}, {1, 0, 0x00}, {0, 1, 0x00}, {1, 1, 0x00}};
  for (const Case& c : cases) {
    input[ConsoleInput::J1Fire1] = input[ConsoleInput::J2Fire1] = c.fire1;
    input[ConsoleInput::J1Fire2] = input[ConsoleInput::J2Fire2] = c.fire2;
    Riot::SetInput(input);
    EXPECT_EQ(ram[INPT4] & 0x80, c.bit7) << int(c.fire1) << int(c.fire2);
    EXPECT_EQ(ram[INPT5] & 0x80, c.bit7) << int(c.fire1) << int(c.fire2);
  }
  // Player 1's buttons leave player 2's latch alone.
  std::memset(input, 0, sizeof input);
  input[ConsoleInput::J1Fire2] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(ram[INPT4] & 0x80, 0);
  EXPECT_EQ(ram[INPT5] & 0x80, 0x80);
}

// SWCHB bit 2 (player 1) or bit 4 (player 2) as an output driven low selects
// two-button mode: the buttons are read on INPT0-INPT3 alone and no longer
// pull the fire line. As an input, or an output driven high, the bit leaves
// one-button mode, where either button pulls it. The latches follow a mode
// switch at once, without waiting for the next frame's input.
TEST_F(RiotTest, TwoButtonModeFreesTheFireLine) {
  struct Case {
    const char* label;
    uint8_t ctlswb, swchb;
    uint8_t inpt4, inpt5;  // bit 7 with both players' FIRE2 held
  } cases[] = {
      {"inputs", 0x00, 0x00, 0x00, 0x00},
      {"outputs driven high", 0x14, 0x14, 0x00, 0x00},
      {"player 1 driven low", 0x04, 0x00, 0x80, 0x00},
      {"player 2 driven low", 0x10, 0x00, 0x00, 0x80},
      {"both driven low", 0x14, 0x00, 0x80, 0x80},
      {"low data, player 2 an input", 0x04, 0x10, 0x80, 0x00},
  };
  input[ConsoleInput::J1Fire2] = input[ConsoleInput::J2Fire2] = 1;
  for (const Case& c : cases) {
    Riot::ResetPorts();
    MemoryMap::Write(CTLSWB, 0x00);
    Riot::SetInput(input);
    ASSERT_EQ(ram[INPT4] & 0x80, 0) << c.label;
    MemoryMap::Write(SWCHB, c.swchb);
    MemoryMap::Write(CTLSWB, c.ctlswb);
    EXPECT_EQ(ram[INPT4] & 0x80, c.inpt4) << c.label << ": at the write";
    EXPECT_EQ(ram[INPT5] & 0x80, c.inpt5) << c.label << ": at the write";
    Riot::SetInput(input);
    EXPECT_EQ(ram[INPT4] & 0x80, c.inpt4) << c.label;
    EXPECT_EQ(ram[INPT5] & 0x80, c.inpt5) << c.label;
    EXPECT_EQ(ram[INPT1] & 0x80, 0x80) << c.label;
    EXPECT_EQ(ram[INPT3] & 0x80, 0x80) << c.label;
    EXPECT_EQ(ram[INPT0] & 0x80, 0) << c.label;
  }
  // Released in two-button mode, the fire line stays high.
  std::memset(input, 0, sizeof input);
  Riot::SetInput(input);
  EXPECT_EQ(ram[INPT4] & 0x80, 0x80);
  // Back to one-button mode by the data bit alone.
  input[ConsoleInput::J1Fire1] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(ram[INPT4] & 0x80, 0x80);
  MemoryMap::Write(SWCHB, 0x04);
  EXPECT_EQ(ram[INPT4] & 0x80, 0);
  Riot::ResetPorts();
  MemoryMap::Write(CTLSWB, 0x00);
}

// Each port bit is an input unless its direction bit is 1: an input reads
// the controls whatever the program wrote, an output what it wrote, whatever
// the controls do, and both hold across the frame's input update.
TEST_F(RiotTest, DirectionRegistersChooseBetweenControlsAndWrittenBits) {
  Riot::ResetPorts();
  Riot::SetInput(input);
  MemoryMap::Write(SWCHA, 0x0F);  // all inputs: the write is not seen
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xFF);
  input[ConsoleInput::J1Up] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xEF);

  // Port 2 (bits 3-0) as outputs: they show the data register, 0x0F from the
  // write before, then 0x05; player 1's bits still follow the joystick.
  MemoryMap::Write(CTLSWA, 0x0F);
  EXPECT_EQ(MemoryMap::Read(CTLSWA), 0x0F);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xEF);
  MemoryMap::Write(SWCHA, 0xA5);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xE5);
  input[ConsoleInput::J1Up] = 0;
  input[ConsoleInput::J2Down] = input[ConsoleInput::J2Right] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xF5);
  // Back to inputs: the controls again (J2 RIGHT and DOWN held: 0101).
  MemoryMap::Write(CTLSWA, 0x00);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xF5);
  input[ConsoleInput::J2Down] = input[ConsoleInput::J2Right] = 0;
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0xFF);

  // SWCHB: RESET as an output written 0 reads 0 while released; bits 2 and 4
  // (no switch) as outputs read back 1; the other switches stay inputs.
  EXPECT_EQ(MemoryMap::Read(SWCHB), 0xCB);
  MemoryMap::Write(SWCHB, 0x14);
  EXPECT_EQ(MemoryMap::Read(SWCHB), 0xCB);
  MemoryMap::Write(CTLSWB, 0x15);
  EXPECT_EQ(MemoryMap::Read(CTLSWB), 0x15);
  EXPECT_EQ(MemoryMap::Read(SWCHB), 0xDE);
  input[ConsoleInput::Select] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(SWCHB), 0xDC);

  // The console's reset clears the output registers.
  Riot::ResetPorts();
  MemoryMap::Write(CTLSWA, 0xFF);
  EXPECT_EQ(MemoryMap::Read(SWCHA), 0x00);
}

// Runs the timer for `cycles` processor cycles in instructions of `step`.
void RunCycles(uint32_t cycles, uint8_t step) {
  for (; cycles >= step; cycles -= step) Riot::UpdateTimer(step);
  if (cycles) Riot::UpdateTimer(uint8_t(cycles));
}

TEST_F(RiotTest, Tim64tSequence) {
  MemoryMap::Write(TIM64T, 10);
  EXPECT_TRUE(Riot::IsTimerRunning());
  EXPECT_EQ(ram[INTIM], 0);  // shown only after the next instruction
  Riot::UpdateTimer(3);
  EXPECT_EQ(ram[INTIM], 9);  // 637 / 64
  RunCycles(573, 4);               // 64 left
  EXPECT_EQ(ram[INTIM], 1);
  RunCycles(63, 7);                // 1 left
  EXPECT_EQ(ram[INTIM], 0);
  EXPECT_EQ(ram[TIMINT], 0);
  Riot::UpdateTimer(1);      // 640 cycles in all
  EXPECT_EQ(ram[INTIM], 0);
  EXPECT_EQ(ram[TIMINT], 0x80);
  // After expiry INTIM shows single cycles counting down from the interval.
  Riot::UpdateTimer(1);
  EXPECT_EQ(ram[INTIM], 0x3F);
  RunCycles(63, 2);
  EXPECT_EQ(ram[INTIM], 0x00);
  Riot::UpdateTimer(1);
  EXPECT_EQ(ram[INTIM], 0xFF);
  RunCycles(254, 5);  // count -255
  EXPECT_EQ(ram[INTIM], 0x01);
  EXPECT_TRUE(Riot::IsTimerRunning());
  Riot::UpdateTimer(1);  // -256: the timer stops at 0
  EXPECT_EQ(ram[INTIM], 0x00);
  EXPECT_FALSE(Riot::IsTimerRunning());
  // The flag is still up until the program reads it.
  EXPECT_EQ(MemoryMap::Read(TIMINT), 0x80);
  EXPECT_EQ(MemoryMap::Read(TIMINT), 0x00);
}

TEST_F(RiotTest, Tim1tOfOneExpiresOnTheNextInstruction) {
  MemoryMap::Write(TIM1T, 1);
  Riot::UpdateTimer(2);
  EXPECT_EQ(ram[INTIM], 0);
  EXPECT_EQ(ram[TIMINT], 0x80);
  Riot::UpdateTimer(1);  // continues from 1
  EXPECT_EQ(ram[INTIM], 0);
  Riot::UpdateTimer(2);
  EXPECT_EQ(ram[INTIM], 0xFE);
}

TEST_F(RiotTest, IntervalsAndInterruptAliases) {
  // 200 written, then one update of 200 cycles: 0 (expired), 1400 / 8,
  // 12600 / 64 and 204600 / 1024.
  struct Case { uint16_t address; uint8_t intim; uint8_t flag; } cases[] = {
      {TIM1T, 0, 0x80}, {TIM8T, 175, 0}, {TIM64T, 196, 0}, {T1024T, 199, 0}};
  for (const Case& c : cases) {
    for (uint16_t address : {c.address, uint16_t(c.address + 8)}) {
      MemoryMap::Reset();
      MemoryMap::Write(address, 200);
      EXPECT_EQ(ram[address], 0) << std::hex << address;  // never stored
      Riot::UpdateTimer(200);
      EXPECT_EQ(ram[INTIM], c.intim) << std::hex << address;
      EXPECT_EQ(ram[TIMINT], c.flag) << std::hex << address;
    }
  }
}

TEST_F(RiotTest, RestartKeepsAnOldFlagAndMachineResetKeepsTheTimer) {
  MemoryMap::Write(TIM1T, 1);
  Riot::UpdateTimer(2);
  ASSERT_EQ(ram[TIMINT], 0x80);
  MemoryMap::Write(TIM8T, 3);
  Riot::UpdateTimer(2);
  EXPECT_EQ(ram[INTIM], 2);  // 22 / 8
  EXPECT_EQ(ram[TIMINT], 0x80);
  // A reset clears memory but not the timer, which writes INTIM again.
  MemoryMap::Reset();
  EXPECT_EQ(MemoryMap::Read(INTIM), 0);
  EXPECT_TRUE(Riot::IsTimerRunning());
  Riot::UpdateTimer(6);
  EXPECT_EQ(ram[INTIM], 2);  // 16 / 8
}

}  // namespace
