// DeviceFiles: what the save devices hold, kept in files of the run folder.
// The SaveKey's memory is one file for every game, as the real device is one
// memory for every game; the High Score Cartridge's RAM is another, and its
// ROM, which is not ours to ship, is read from the player's own image. A
// memory file has exactly the device's size: a file of another size is
// refused with a message and never overwritten (the device then starts as a
// new one and what it holds is kept nowhere). Writes go through the atomic
// writer, so a stop in the middle leaves the old file whole.
//
// The player and the runner both go through here: the player with the run
// folder's files, throttled writes between frames and a last write when it
// leaves a game or ends; the runner with the file it was given, written once
// at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace DeviceFiles {

constexpr const char* kSaveKeyFile = "./savekey.dat";
constexpr const char* kHighScoreRomFile = "./hsc.rom";
constexpr const char* kHighScoreRamFile = "./hsc.dat";
// While writes go on, a memory is written at most this often.
constexpr uint32_t kWriteIntervalMs = 1000;

enum class Read { Read, Missing, WrongSize, Failed };
// A whole memory of size bytes from fileName.
Read ReadMemory(const std::string& fileName, uint8_t* data, size_t size);

// The player's files: the High Score Cartridge's ROM and RAM read now (each
// when it is there), the SaveKey's memory on its first use.
void UseRunFolder();
// The SaveKey's memory kept in fileName ("" nowhere), read at once: false
// with Message() set when the file is refused or cannot be read.
bool UseSaveKeyFile(const std::string& fileName);

// Between frames: the SaveKey plugged in when the game's header or the
// player asks for it, and changed memories written, at most once per
// kWriteIntervalMs: the SaveKey's once its write cycle is over, the High
// Score Cartridge's RAM when it differs from what was written.
void Step(bool playerWantsSaveKey, uint32_t nowMs);
// Every changed memory written now (a game is left, the program ends). False
// when a write failed.
bool Flush();

// What went wrong with a device file, for the player to see; TakeMessage
// hands it over once.
const std::string& Message();
std::string TakeMessage();

}  // namespace DeviceFiles
