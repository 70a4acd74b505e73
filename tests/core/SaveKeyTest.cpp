#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ConsoleInput.h"
#include "MemoryMap.h"
#include "Riot.h"
#include "SaveKey.h"
#include "SaveKeyBus.h"

namespace {

void WaitForWriteCycle() { SaveKey::AdvanceLines(SaveKey::kWriteCycleLines); }

class SaveKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveKey::Erase();
    WaitForWriteCycle();
  }
  SaveKeyBus::Master bus;
  uint8_t* memory = SaveKey::Memory();
};

TEST_F(SaveKeyTest, NewChipHoldsFF) {
  EXPECT_EQ(bus.Read(0x1234, 3), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
}

TEST_F(SaveKeyTest, PageWriteWrapsWithinItsPageAndSequentialReadDoesNot) {
  // Six bytes from 0x013D: three to the page's end, then the page's start.
  ASSERT_TRUE(bus.Write(0x013D, {1, 2, 3, 4, 5, 6}));
  WaitForWriteCycle();
  EXPECT_EQ(memory[0x013D], 1);
  EXPECT_EQ(memory[0x013F], 3);
  EXPECT_EQ(memory[0x0100], 4);
  EXPECT_EQ(memory[0x0102], 6);
  EXPECT_EQ(memory[0x0140], 0xFF);  // the next page is untouched
  // A read runs on over the page end into the next page.
  memory[0x0140] = 0x77;
  EXPECT_EQ(bus.Read(0x013E, 3), (std::vector<uint8_t>{2, 3, 0x77}));
}

TEST_F(SaveKeyTest, MoreThanAPageOverwritesTheFirstBytes) {
  std::vector<uint8_t> bytes(66);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  ASSERT_TRUE(bus.Write(0x0200, bytes));
  WaitForWriteCycle();
  EXPECT_EQ(memory[0x0200], 64);
  EXPECT_EQ(memory[0x0201], 65);
  EXPECT_EQ(memory[0x0202], 2);
  EXPECT_EQ(memory[0x023F], 63);
}

TEST_F(SaveKeyTest, NoAcknowledgeDuringTheWriteCycle) {
  const uint32_t before = SaveKey::WriteCount();
  ASSERT_TRUE(bus.Write(0x0010, {0x42}));
  EXPECT_EQ(SaveKey::WriteCount(), before + 1);
  EXPECT_TRUE(SaveKey::IsWriting());
  // Polling: the device byte goes unanswered until the cycle is over.
  bus.Start();
  EXPECT_FALSE(bus.Send(0xA0));
  bus.Stop();
  SaveKey::AdvanceLines(SaveKey::kWriteCycleLines - 1);
  bus.Start();
  EXPECT_FALSE(bus.Send(0xA0));
  bus.Stop();
  SaveKey::AdvanceLines(1);
  EXPECT_FALSE(SaveKey::IsWriting());
  EXPECT_EQ(bus.Read(0x0010, 1), std::vector<uint8_t>{0x42});
}

TEST_F(SaveKeyTest, StopInTheMiddleOfAByte) {
  // Two whole bytes and four bits of a third: the two are written.
  bus.Address(0x0300);
  bus.Send(0x11);
  bus.Send(0x22);
  for (int i = 0; i < 4; ++i) bus.Bit(false);
  bus.Stop();
  EXPECT_TRUE(SaveKey::IsWriting());
  WaitForWriteCycle();
  EXPECT_EQ(memory[0x0300], 0x11);
  EXPECT_EQ(memory[0x0301], 0x22);
  EXPECT_EQ(memory[0x0302], 0xFF);

  // A stop inside the address bytes writes nothing and starts no cycle.
  const uint32_t count = SaveKey::WriteCount();
  bus.Start();
  bus.Send(0xA0);
  for (int i = 0; i < 5; ++i) bus.Bit(false);
  bus.Stop();
  EXPECT_FALSE(SaveKey::IsWriting());
  EXPECT_EQ(SaveKey::WriteCount(), count);
  // The chip answers the next transfer.
  EXPECT_EQ(bus.Read(0x0301, 1), std::vector<uint8_t>{0x22});
}

TEST_F(SaveKeyTest, ReadPastTheEndWrapsToZero) {
  memory[0x7FFE] = 0xA1;
  memory[0x7FFF] = 0xB2;
  memory[0x0000] = 0xC3;
  EXPECT_EQ(bus.Read(0x7FFE, 3), (std::vector<uint8_t>{0xA1, 0xB2, 0xC3}));
  // The address's top bit is beyond the 32 KB: 0xFFFF is 0x7FFF.
  EXPECT_EQ(bus.Read(0xFFFF, 1), std::vector<uint8_t>{0xB2});
}

TEST_F(SaveKeyTest, CurrentAddressReadGoesOnFromTheLastByte) {
  memory[0x0400] = 1;
  memory[0x0401] = 2;
  memory[0x0402] = 3;
  EXPECT_EQ(bus.Read(0x0400, 1), std::vector<uint8_t>{1});
  EXPECT_EQ(bus.ReadCurrent(2), (std::vector<uint8_t>{2, 3}));
  // After a write the pointer is past the written byte.
  bus.Write(0x0500, {9});
  WaitForWriteCycle();
  memory[0x0501] = 0x5A;
  EXPECT_EQ(bus.ReadCurrent(1), std::vector<uint8_t>{0x5A});
}

TEST_F(SaveKeyTest, OtherDeviceAddressesAndAbandonedWrites) {
  // Another chip's address is not answered, and nothing it sends is taken.
  bus.Start();
  EXPECT_FALSE(bus.Send(0xA2));
  bus.Send(0x00);
  bus.Send(0x00);
  bus.Stop();
  EXPECT_FALSE(SaveKey::IsWriting());
  // A repeated start before the stop abandons the write.
  bus.Address(0x0600);
  bus.Send(0x33);
  EXPECT_EQ(bus.ReadCurrent(1), std::vector<uint8_t>{0xFF});
  EXPECT_FALSE(SaveKey::IsWriting());
  EXPECT_EQ(memory[0x0600], 0xFF);
}

TEST_F(SaveKeyTest, NoAcknowledgeEndsTheReadAndReleasesTheLine) {
  memory[0x0700] = 0x00;  // bits the chip would pull low
  memory[0x0701] = 0x00;
  bus.Address(0x0700);
  bus.Start();
  ASSERT_TRUE(bus.Send(0xA1));
  EXPECT_EQ(bus.Receive(false), 0x00);
  // The chip sends nothing more: the line reads high on every clock.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(bus.Bit(true)) << i;
  bus.Stop();
}

// The device on port 2 through the RIOT: the console drives a line low by
// making its bit an output with data 0, and releases it by making it an
// input again, as the scene's drivers do.
class SaveKeyPortTest : public SaveKeyTest {
 protected:
  void SetUp() override {
    SaveKeyTest::SetUp();
    MemoryMap::Reset();
    Riot::ResetPorts();
    SaveKey::Attach(true);
    std::memset(input, 0, sizeof input);
    Riot::SetInput(input);
    MemoryMap::Write(MemoryMap::SWCHA, 0x00);
  }
  void TearDown() override { SaveKey::Attach(false); }
  // The lines' levels through CTLSWA; SDA as SWCHA shows it.
  bool Lines(bool sda, bool scl) {
    MemoryMap::Write(MemoryMap::CTLSWA, uint8_t((sda ? 0 : SaveKey::kSda) | (scl ? 0 : SaveKey::kScl)));
    return MemoryMap::Read(MemoryMap::SWCHA) & SaveKey::kSda;
  }
  bool SendByte(uint8_t byte) {
    for (int i = 7; i >= 0; --i) {
      Lines(byte >> i & 1, false);
      Lines(byte >> i & 1, true);
      Lines(byte >> i & 1, false);
    }
    Lines(true, false);
    const bool ack = !Lines(true, true);
    Lines(true, false);
    return ack;
  }
  uint8_t input[ConsoleInput::Count];
};

TEST_F(SaveKeyPortTest, TheChipAnswersOnSwchaBit2) {
  // The second joystick is gone: its bits read 1 whatever it presses.
  input[ConsoleInput::J2Up] = input[ConsoleInput::J2Left] = input[ConsoleInput::J2Fire1] = 1;
  input[ConsoleInput::J1Up] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(MemoryMap::SWCHA), 0xEF);
  EXPECT_EQ(MemoryMap::Ram()[MemoryMap::INPT2] & 0x80, 0);
  EXPECT_EQ(MemoryMap::Ram()[MemoryMap::INPT5] & 0x80, 0x80);

  Lines(true, true);
  Lines(false, true);  // start
  Lines(false, false);
  EXPECT_TRUE(SendByte(0xA0));
  EXPECT_TRUE(SendByte(0x00));
  EXPECT_TRUE(SendByte(0x20));
  EXPECT_TRUE(SendByte(0x99));
  Lines(false, false);
  Lines(false, true);
  Lines(true, true);  // stop
  EXPECT_EQ(memory[0x0020], 0x99);
  // The next frame's input update keeps the lines as the console drives them.
  Lines(false, false);
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(MemoryMap::SWCHA) & 0x0F, 0x03);
}

TEST_F(SaveKeyPortTest, DetachedThePortIsTheSecondJoystick) {
  SaveKey::Attach(false);
  input[ConsoleInput::J2Left] = 1;
  Riot::SetInput(input);
  EXPECT_EQ(MemoryMap::Read(MemoryMap::SWCHA), 0xFB);
}

}  // namespace
