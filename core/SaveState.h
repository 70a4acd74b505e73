// SaveState: the machine's save states. A state holds the processor's
// registers, the cartridge bank and RAM 0x0000-0x3FFF (and 0x4000-0x7FFF for
// cartridges with RAM there), the TIA's, POKEY's and RIOT's registers and
// counters and the BIOS switch, keyed by the cartridge digest; everything
// else comes from the machine reset that every load performs first. States
// of the first version, without the chips, still load. States are
// files of their own, plain or as a zip archive with the one entry
// "Save.sav". The operations keep the machine's names, Tavoro::SaveState and
// Tavoro::LoadState, and report with the source "Tavoro".
#pragma once
#include <cstdint>
#include <string>

namespace Tavoro {

// compress writes the zip form. A save replaces the file only once the new
// state is complete (and, zipped, read back intact); on failure the old file
// stays.
bool SaveState(const std::string& fileName, bool compress);
// Accepts both forms. Size, header, digest and the size a cartridge with RAM
// needs are checked before the machine is touched; a state that loads resets
// the machine first and then restores it.
bool LoadState(const std::string& fileName);
// The cartridge digest a state file was saved from; empty when the file is
// no state. Leaves the machine and the state working buffer alone.
std::string StateDigest(const std::string& fileName);

// The same state in memory, for the host's rewind: nothing is reported and
// no file is touched. SaveStateTo writes the state of the running game into
// out and returns its size (StateSize), or 0 when capacity is too small.
uint32_t StateSize();
uint32_t SaveStateTo(uint8_t* out, uint32_t capacity);
// A state SaveStateTo wrote, checked as a file's is; true when it loaded.
bool LoadStateFrom(const uint8_t* data, uint32_t size);

}  // namespace Tavoro
