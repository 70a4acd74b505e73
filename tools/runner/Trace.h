// Trace: the runner's instruction trace. One line per processor instruction
// of the traced frames, and a line for each event between them: MARIA's DMA
// halting the processor, the display-list interrupt, a WSYNC halt, a bank
// switch, the BIOS handing the address space to the cartridge.
//
//   # frame line cycle  PC   bytes     instruction        registers
//        12   16     7  F00C 8D 24 00  STA $0024          A=02 X=00 Y=0F P=nvUbdIzc S=FF
//
// `cycle` is the processor cycle within the scanline (its clock unit / 4)
// at which the instruction begins. P shows its flags N V U B D I Z C,
// capital when set.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "Tavoro.h"

namespace Trace {

struct Frames {
  uint32_t first, last;  // inclusive, from 1
};
// "A-B" (or "A", one frame) with 1 <= A <= B. False when malformed.
bool ParseFrames(const std::string& text, Frames& frames);

struct Log {
  std::FILE* file = nullptr;
  uint32_t frame = 0;
  uint8_t bank = 0;     // the cartridge bank last seen
  bool mapped = false;  // whether the cartridge was mapped in when last seen
};
// Writes the column line and notes the machine's bank and mapping.
void Start(Log& log, std::FILE* file);
// The watcher of one traced frame (the frame's number is log.frame).
Tavoro::Watcher WatcherFor(Log& log);
// Notes a bank switch by the frame's last instruction.
void FinishFrame(Log& log);

// P as flags, "NVUBDIZC" with the clear ones in lower case.
std::string Flags(uint8_t p);

}  // namespace Trace
