// HwControl: clock registers and mixer.
#include "HwControl.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace HwControl {
namespace {

constexpr int32_t kDefaultVolume = 50;
constexpr int32_t kVolumeStep = 2;
// OSS: SOUND_MIXER_WRITE_VOLUME.
constexpr unsigned long kMixerWriteVolume = 0xC0044D00;
constexpr uint32_t kRefreshIntervalNs = 15625;

struct State {
  int32_t clock = kDefaultClock;
  int32_t volume = kDefaultVolume;
  volatile uint8_t* clockRegs = nullptr;
  volatile uint8_t* memoryRegs = nullptr;
  int memFd = -1;
  // Decides how Unmap lets go of the blocks: munmap and close for a real mapping, dropped pointers
  // alone for the static plain arrays.
  bool devMem = false;  // the blocks are mappings of /dev/mem
  std::string mixerPath = "/dev/mixer";
  int32_t lastMixer = -1;
};
State state;

uint8_t plainClock[kClockSize];
uint8_t plainMemory[kMemorySize];

void Write32(volatile uint8_t* block, uint32_t offset, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(block + offset) = value;
}
void Write16(volatile uint8_t* block, uint32_t offset, uint16_t value) {
  *reinterpret_cast<volatile uint16_t*>(block + offset) = value;
}

// The register values for a clock, as programmed.
uint32_t DividerFor(int32_t mhz) { return uint32_t(mhz) * 1000000u / 96000000u - 1; }

// Whole multiples of 6 MHz, less 2, go in from bit 23 up: 336 gives 56 - 2 = 54, so the word is
// 0x1B000120. The division truncates, so clocks between two multiples share the lower one's word.
uint32_t PllWordFor(int32_t mhz) {
  return ((uint32_t(mhz) * 1000000u / 6000000u - 2) << 23) | kPllLowBits;
}

// The period is cut to whole nanoseconds, so the count moves in steps: 336 MHz gives 2 ns, 15625 /
// 2 = 7812, shifted right by 6 is 122, plus 1 is 123; 224 MHz gives 4 ns and 62. Above 1000 MHz
// the period would be 0 and the next line would divide by it; SetClock's range keeps mhz well
// below that.
uint16_t RefreshFor(int32_t mhz) {
  uint32_t periodNs = 1000000000u / (uint32_t(mhz) * 1000000u);
  uint32_t value = ((kRefreshIntervalNs / periodNs) >> 6) + 1;
  return uint16_t(value > 255 ? 255 : value);
}

#ifdef TAVORO_HANDHELD
// True under a MIPS kernel, the only place the register blocks can be.
bool OnMipsKernel() {
  FILE* f = std::fopen("/proc/cpuinfo", "r");
  if (!f) return false;
  char line[256];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, f))
    found = std::strncmp(line, "cpu model", 9) == 0;
  std::fclose(f);
  return found;
}
#endif

// Without mapped blocks nothing is written, though the callers have already recorded the new
// clock.
void Program(int32_t mhz) {
  if (!state.clockRegs || !state.memoryRegs) return;
  uint16_t refresh = RefreshFor(mhz);
  Write32(state.clockRegs, CPU_DIVIDER, DividerFor(mhz));
  Write32(state.clockRegs, CLOCK_CONTROL, kClockControlWord);
  Write32(state.clockRegs, PLL_CONTROL, PllWordFor(mhz));
  Write16(state.memoryRegs, REFRESH_A, refresh);
  Write16(state.memoryRegs, REFRESH_B, refresh);
}

// The level goes into the low byte and again into the next one, for left and right: 50 becomes
// 0x3232. lastMixer changes once the path could be opened, whatever ioctl returns.
void WriteMixer() {
  int32_t value = state.volume | (state.volume << 8);
  int fd = open(state.mixerPath.c_str(), O_WRONLY);
  if (fd < 0) return;
  ioctl(fd, kMixerWriteVolume, &value);
  close(fd);
  state.lastMixer = value;
}

}  // namespace

void MapPlainBlocks() {
  // An earlier /dev/mem mapping has to go first, since overwriting the pointers would lose the
  // addresses munmap needs.
  Unmap();
  state.clockRegs = plainClock;
  state.memoryRegs = plainMemory;
}

bool Map() {
#ifdef TAVORO_HANDHELD
  if (!OnMipsKernel()) {
    MapPlainBlocks();
    return true;
  }
  state.memFd = open("/dev/mem", O_RDWR);
  if (state.memFd < 0) return false;
  void* c = mmap(nullptr, kClockSize, PROT_READ | PROT_WRITE, MAP_SHARED, state.memFd, kClockBase);
  void* m =
      mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, state.memFd, kMemoryBase);
  // Set before the results are checked, so that Unmap also releases the descriptor and whichever
  // block did map when the other failed.
  state.devMem = true;
  state.clockRegs = c == MAP_FAILED ? nullptr : static_cast<volatile uint8_t*>(c);
  state.memoryRegs = m == MAP_FAILED ? nullptr : static_cast<volatile uint8_t*>(m);
  if (!state.clockRegs || !state.memoryRegs) {
    Unmap();
    return false;
  }
  return true;
#else
  MapPlainBlocks();
  return true;
#endif
}

void Unmap() {
  if (state.devMem) {
    if (state.clockRegs) munmap(const_cast<uint8_t*>(state.clockRegs), kClockSize);
    if (state.memoryRegs) munmap(const_cast<uint8_t*>(state.memoryRegs), kMemorySize);
    if (state.memFd >= 0) close(state.memFd);
    state.memFd = -1;
    state.devMem = false;
  }
  state.clockRegs = nullptr;
  state.memoryRegs = nullptr;
}

bool IsMapped() { return state.clockRegs && state.memoryRegs; }

void SetClock(int32_t mhz) {
  // A clock outside the range is ignored, not clamped, and the current one is not programmed
  // again.
  if (mhz < kMinClock || mhz > kMaxClock || mhz == state.clock) return;
  state.clock = mhz;
  Program(mhz);
}

// Has to run before Unmap, because Program needs the blocks to reach the registers.
void RestoreClock() {
  if (state.clock != kDefaultClock) {
    state.clock = kDefaultClock;
    Program(kDefaultClock);
  }
}

int32_t Clock() { return state.clock; }

void VolumeUp() {
  state.volume = state.volume + kVolumeStep > 100 ? 100 : state.volume + kVolumeStep;
  WriteMixer();
}

void VolumeDown() {
  state.volume = state.volume - kVolumeStep < 0 ? 0 : state.volume - kVolumeStep;
  WriteMixer();
}

void SetVolume(int32_t volume) {
  // Odd values go down to the even one below, 57 to 56.
  state.volume = volume < 0 ? 0 : volume > 100 ? 100 : volume - volume % kVolumeStep;
  WriteMixer();
}

int32_t Volume() { return state.volume; }

const uint8_t* ClockBlock() { return const_cast<const uint8_t*>(state.clockRegs); }
const uint8_t* MemoryBlock() { return const_cast<const uint8_t*>(state.memoryRegs); }
void SetMixerPath(const std::string& path) { state.mixerPath = path; }
int32_t LastMixerValue() { return state.lastMixer; }

void Reset() {
  state.clock = kDefaultClock;
  state.volume = kDefaultVolume;
  state.lastMixer = -1;
  std::memset(plainClock, 0, sizeof plainClock);
  std::memset(plainMemory, 0, sizeof plainMemory);
}

}  // namespace HwControl
