/*
 * Keeps the memory of two devices, the SaveKey and the high score cartridge, in files.
 * UseRunFolder names the files and loads the high score ROM and RAM at once, while the SaveKey's
 * file waits until Step first wants the device or UseSaveKeyFile names another. Step then writes
 * changed memory back, spaced by kWriteIntervalMs, and Flush writes what is still pending without
 * waiting. A memory file of the wrong size or unreadable is refused and not written over. Problems
 * leave a text for TakeMessage, a later one replacing an earlier.
 */
#include "DeviceFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
#include "Cartridge.h"
#include "HighScoreCart.h"
#include "SaveKey.h"

namespace DeviceFiles {
namespace {

// One device's file.
struct Kept {
  std::string file;  // "" kept nowhere
  bool refused;      // of another size or unreadable: never written
  bool read;         // read (or found missing) already
  bool written;      // written at least once: lastWriteMs holds
  uint32_t lastWriteMs;
};

struct State {
  Kept saveKey;
  uint32_t savedWrites;  // SaveKey::WriteCount() when the memory was last in its file
  Kept highScore;
  uint8_t savedRam[HighScoreCart::kRamSize];  // the RAM as last in its file
  // Time of Step's last RAM comparison, whether or not it found a change.
  uint32_t lastCheckMs;
  std::string message;
};
// Starts zeroed: with both file names empty, nothing is written until a file is named.
State state;

void Refuse(Kept& kept, Read result, size_t size) {
  kept.refused = true;
  state.message = kept.file + (result == Read::WrongSize
                                   ? ": not " + std::to_string(size) + " bytes, left alone"
                                   : std::string(": can't be read, left alone"));
}

bool Due(const Kept& kept, uint32_t nowMs) {
  // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  return !kept.written || nowMs - kept.lastWriteMs >= kWriteIntervalMs;
}

bool WriteKept(Kept& kept, const uint8_t* data, size_t size, uint32_t nowMs) {
  kept.written = true;
  // Noted before the attempt, so that a failing SaveKey write also waits an interval before Step
  // tries again.
  kept.lastWriteMs = nowMs;
  if (AtomicFile::Write(kept.file, data, size)) return true;
  state.message = "Can't save " + kept.file + " !";
  return false;
}

bool Keeps(const Kept& kept) { return !kept.file.empty() && !kept.refused; }

// The SaveKey's memory from its file, on first use: a missing file is a new
// chip, written at once, as the device now exists.
bool OpenSaveKey() {
  Kept& kept = state.saveKey;
  if (kept.read) return !kept.refused;
  // Set before reading, so a refused file isn't tried again every frame.
  kept.read = true;
  state.savedWrites = SaveKey::WriteCount();
  if (kept.file.empty()) {
    // Without a file the chip lives in memory only; Keeps is false for it.
    SaveKey::Erase();
    return true;
  }
  const Read result = ReadMemory(kept.file, SaveKey::Memory(), SaveKey::kSize);
  if (result == Read::Read) return true;
  // Also clears what a failed read may have left in the memory.
  SaveKey::Erase();
  if (result != Read::Missing) {
    Refuse(kept, result, SaveKey::kSize);
    return false;
  }
  return WriteKept(kept, SaveKey::Memory(), SaveKey::kSize, 0);
}

bool SaveKeyChanged() { return Keeps(state.saveKey) && state.saveKey.read && SaveKey::WriteCount() != state.savedWrites; }

bool WriteSaveKey(uint32_t nowMs) {
  // Becomes the new baseline only after a successful write; a failure leaves SaveKeyChanged true,
  // so the data stays pending.
  const uint32_t writes = SaveKey::WriteCount();
  if (!WriteKept(state.saveKey, SaveKey::Memory(), SaveKey::kSize, nowMs)) return false;
  state.savedWrites = writes;
  return true;
}

bool HighScoreChanged() {
  return Keeps(state.highScore) && HighScoreCart::HasRom() &&
         std::memcmp(HighScoreCart::Ram(), state.savedRam, HighScoreCart::kRamSize) != 0;
}

bool WriteHighScore(uint32_t nowMs) {
  // One copy serves both the file and savedRam, so the later comparison is against exactly what
  // was written.
  uint8_t ram[HighScoreCart::kRamSize];
  std::memcpy(ram, HighScoreCart::Ram(), sizeof ram);
  if (!WriteKept(state.highScore, ram, sizeof ram, nowMs)) return false;
  std::memcpy(state.savedRam, ram, sizeof ram);
  return true;
}

}  // namespace

// The length is checked before reading, so data is untouched on WrongSize; a failed read may have
// filled part of it.
Read ReadMemory(const std::string& fileName, uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return errno == ENOENT ? Read::Missing : Read::Failed;
  Read result = Read::Read;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) != 0 || (length = std::ftell(file)) < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    result = Read::Failed;
  else if (static_cast<unsigned long>(length) != size)
    result = Read::WrongSize;
  else if (std::fread(data, 1, size, file) != size)
    result = Read::Failed;
  std::fclose(file);
  return result;
}

// Forgets changes not yet written, so a caller that needs them calls Flush first.
void UseRunFolder() {
  state.saveKey = Kept{};
  state.saveKey.file = kSaveKeyFile;
  // The file name stays empty unless the ROM loads, which keeps the RAM from being written without
  // it.
  state.highScore = Kept{};
  uint8_t rom[HighScoreCart::kRomSize];
  const Read romRead = ReadMemory(kHighScoreRomFile, rom, sizeof rom);
  if (romRead != Read::Read) {
    HighScoreCart::SetRom(nullptr, 0);
    if (romRead == Read::WrongSize)
      state.message = std::string(kHighScoreRomFile) + ": not " + std::to_string(sizeof rom) + " bytes, not used";
    return;
  }
  HighScoreCart::SetRom(rom, sizeof rom);
  Kept& kept = state.highScore;
  kept.file = kHighScoreRamFile;
  kept.read = true;
  uint8_t ram[HighScoreCart::kRamSize] = {};
  const Read result = ReadMemory(kept.file, ram, sizeof ram);
  if (result == Read::Read) {
    std::memcpy(state.savedRam, ram, sizeof ram);
  } else {
    // A new device's RAM: its ROM sets it up the first time a game calls it.
    std::memset(ram, 0, sizeof ram);
    // Matches the zeroed RAM, so a missing file is first made when the RAM changes, unlike the
    // SaveKey's.
    std::memset(state.savedRam, 0, sizeof ram);
    if (result != Read::Missing) Refuse(kept, result, sizeof ram);
  }
  HighScoreCart::SetRam(ram);
}

bool UseSaveKeyFile(const std::string& fileName) {
  state.saveKey = Kept{};
  state.saveKey.file = fileName;
  // Opened at once, so the caller learns here whether the file was refused or a new one could not
  // be written.
  return OpenSaveKey();
}

void Step(bool playerWantsSaveKey, uint32_t nowMs) {
  const bool wanted = playerWantsSaveKey || (Cartridge::Info().devices & Cartridge::DeviceSaveKey);
  // Before Attach, so the game finds the file's contents in the chip.
  if (wanted) OpenSaveKey();
  SaveKey::Attach(wanted);
  // Waits until the chip is done writing. It doesn't depend on wanted: changes are still saved
  // after the device is detached.
  if (SaveKeyChanged() && !SaveKey::IsWriting() && Due(state.saveKey, nowMs)) WriteSaveKey(nowMs);
  // The RAM is compared once per interval, not after every frame.
  if (HighScoreCart::IsMapped() && Keeps(state.highScore) && nowMs - state.lastCheckMs >= kWriteIntervalMs) {
    state.lastCheckMs = nowMs;
    if (HighScoreChanged()) WriteHighScore(nowMs);
  }
}

bool Flush() {
  bool ok = true;
  // The write stands before ok, so a failure of one device doesn't skip the other. Passing the old
  // time leaves lastWriteMs as it was.
  if (SaveKeyChanged()) ok = WriteSaveKey(state.saveKey.lastWriteMs) && ok;
  if (HighScoreChanged()) ok = WriteHighScore(state.highScore.lastWriteMs) && ok;
  return ok;
}

const std::string& Message() { return state.message; }

std::string TakeMessage() {
  std::string message;
  // The swap empties the stored text, so each message is handed out once; Message leaves it in
  // place.
  message.swap(state.message);
  return message;
}

}  // namespace DeviceFiles
