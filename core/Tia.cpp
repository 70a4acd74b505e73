// Each channel keeps a down-counter of samples. When it runs out the channel
// takes a step: the 5-bit pattern advances, optionally gates the step (AUDC
// bit 1: through DIV31 or POLY5), and the output then toggles (bit 2), follows
// POLY9 (AUDC 8) or POLY5 (bit 3), or follows POLY4. AUDC 0 holds the output at
// the volume, which is how programs play sampled sound through AUDV.
#include "Tia.h"

#include <array>
#include <cstring>

#include "MemoryMap.h"

namespace Tia {
namespace {

constexpr uint8_t kControlMask = 0x0F;
constexpr uint8_t kFrequencyMask = 0x1F;
constexpr uint8_t kVolumeMask = 0x0F;
constexpr uint8_t kVolumeScale = 4;       // AUDV 15 gives a level of 60
constexpr uint8_t kSlowControl = 11;      // AUDC above this divides by three more
constexpr uint8_t kSlowFactor = 3;
constexpr uint8_t kControlPoly9 = 8;      // the one AUDC value that plays POLY9

// AUDC bits.
constexpr uint8_t kGated = 0x02;      // the step goes on only where the gate pattern is 1
constexpr uint8_t kGatePoly5 = 0x01;  // with kGated: gate by POLY5 instead of DIV31
constexpr uint8_t kToggle = 0x04;     // the output toggles at every step
constexpr uint8_t kPoly5Out = 0x08;   // the output follows POLY5 (POLY9 for AUDC 8)

constexpr uint32_t kPoly4Size = 15;
constexpr uint32_t kPoly5Size = 31;
constexpr uint32_t kPoly9Size = 511;

constexpr uint8_t kPoly4[kPoly4Size] = {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
constexpr uint8_t kPoly5[kPoly5Size] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0,
                                        1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1};
// 1, then 17 zeros, then 1, then 12 zeros.
constexpr uint8_t kDiv31[kPoly5Size] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// POLY9, eight entries per byte, first entry in the most significant bit; the
// last bit of the last byte is padding.
constexpr uint8_t kPoly9Packed[64] = {
    0x28, 0x80, 0xB9, 0x4F, 0x9B, 0x5D, 0x93, 0xD0, 0xD8, 0x8F, 0x5A, 0x86, 0xA2, 0x8E, 0x6C, 0xF9,
    0x8D, 0x19, 0xE4, 0x73, 0x5B, 0x49, 0xFB, 0xD8, 0x7C, 0x42, 0x2B, 0x0B, 0xD1, 0x8E, 0xE8, 0x05,
    0x21, 0xC7, 0x32, 0x58, 0x44, 0x5E, 0x38, 0x9E, 0xFE, 0xFD, 0xAF, 0x2B, 0x83, 0x62, 0xA1, 0x70,
    0x94, 0x5C, 0xFE, 0x09, 0xA4, 0x4A, 0x34, 0x1E, 0x4B, 0xFA, 0x46, 0xE2, 0x95, 0x72, 0xCF, 0x8C,
};

constexpr std::array<uint8_t, kPoly9Size> UnpackPoly9() {
  std::array<uint8_t, kPoly9Size> bits{};
  for (uint32_t i = 0; i < kPoly9Size; ++i) bits[i] = (kPoly9Packed[i / 8] >> (7 - i % 8)) & 1;
  return bits;
}
constexpr std::array<uint8_t, kPoly9Size> kPoly9 = UnpackPoly9();

struct Channel {
  uint8_t audc;         // control, 0..15
  uint8_t audf;         // frequency divider, 0..31
  uint8_t audv;         // volume times 4, 0..60
  uint8_t divideMax;    // samples per step; 0 holds the output
  uint8_t divideCount;  // samples left until the next step
  uint8_t volume;       // current output level, 0 or audv
  uint32_t poly4Index, poly5Index, poly9Index;
};

struct Chip {
  Channel channel[2];
  uint8_t buffer[kBufferCapacity];
  uint32_t position;  // next sample position in buffer
};
Chip tia;

// Registers by address: which channel and which field.
enum Field { Control, Frequency, Volume };

void Step(Channel& c) {
  const uint8_t a = c.audc;
  if (++c.poly5Index == kPoly5Size) c.poly5Index = 0;
  if ((a & kGated) && !((a & kGatePoly5) ? kPoly5[c.poly5Index] : kDiv31[c.poly5Index])) return;

  if (a & kToggle) {
    c.volume = c.volume ? 0 : c.audv;
  } else if (a & kPoly5Out) {
    if (a == kControlPoly9) {
      if (++c.poly9Index == kPoly9Size) c.poly9Index = 0;
      c.volume = kPoly9[c.poly9Index] ? c.audv : 0;
    } else {
      c.volume = kPoly5[c.poly5Index] ? c.audv : 0;
    }
  } else {
    if (++c.poly4Index == kPoly4Size) c.poly4Index = 0;
    c.volume = kPoly4[c.poly4Index] ? c.audv : 0;
  }
}

// One sample's worth of a channel: count down, step when the count runs out.
inline void Tick(Channel& c) {
  if (c.divideCount > 1) {
    --c.divideCount;
  } else if (c.divideCount == 1) {
    Step(c);
    c.divideCount = c.divideMax;
  }
}

// Samples per step: 0 for AUDC 0, whose output holds at the volume.
uint8_t Divider(const Channel& c) {
  if (c.audc == 0) return 0;
  const uint8_t divider = static_cast<uint8_t>(c.audf + 1);
  return c.audc > kSlowControl ? static_cast<uint8_t>(divider * kSlowFactor) : divider;
}

}  // namespace

void SetRegister(uint16_t address, uint8_t data) {
  uint32_t index;
  Field field;
  switch (address) {
    case MemoryMap::AUDC0: index = 0; field = Control; break;
    case MemoryMap::AUDC1: index = 1; field = Control; break;
    case MemoryMap::AUDF0: index = 0; field = Frequency; break;
    case MemoryMap::AUDF1: index = 1; field = Frequency; break;
    case MemoryMap::AUDV0: index = 0; field = Volume; break;
    case MemoryMap::AUDV1: index = 1; field = Volume; break;
    default: return;
  }
  Channel& c = tia.channel[index];
  switch (field) {
    case Control: c.audc = data & kControlMask; break;
    case Frequency: c.audf = data & kFrequencyMask; break;
    case Volume: c.audv = static_cast<uint8_t>((data & kVolumeMask) * kVolumeScale); break;
  }

  const uint8_t divider = Divider(c);
  if (c.audc == 0) c.volume = c.audv;
  // A running count is kept, so a new AUDF takes effect at the next step.
  if (divider != c.divideMax) {
    c.divideMax = divider;
    if (c.divideCount == 0 || divider == 0) c.divideCount = divider;
  }
}

void Process(uint32_t length, uint32_t frameSamples) {
  const uint32_t wrap =
      frameSamples && frameSamples <= kBufferCapacity ? frameSamples : kBufferCapacity;
  Channel& c0 = tia.channel[0];
  Channel& c1 = tia.channel[1];
  uint32_t position = tia.position;
  while (length--) {
    Tick(c0);
    Tick(c1);
    tia.buffer[position] = static_cast<uint8_t>(c0.volume + c1.volume);
    if (++position >= wrap) position = 0;
  }
  tia.position = position;
}

void Reset() { tia = Chip{}; }

State GetState() {
  State state;
  for (uint32_t i = 0; i < 2; ++i) {
    const Channel& c = tia.channel[i];
    state.channel[i] = {c.audc, c.audf, static_cast<uint8_t>(c.audv / kVolumeScale), c.divideCount,
                        c.volume != 0, static_cast<uint16_t>(c.poly4Index),
                        static_cast<uint16_t>(c.poly5Index), static_cast<uint16_t>(c.poly9Index)};
  }
  return state;
}

void SetState(const State& state) {
  for (uint32_t i = 0; i < 2; ++i) {
    const ChannelState& saved = state.channel[i];
    Channel& c = tia.channel[i];
    c.audc = saved.audc & kControlMask;
    c.audf = saved.audf & kFrequencyMask;
    c.audv = static_cast<uint8_t>((saved.audv & kVolumeMask) * kVolumeScale);
    c.divideMax = Divider(c);
    c.divideCount = c.divideMax ? saved.divideCount : 0;
    c.volume = (saved.on || c.audc == 0) ? c.audv : 0;
    c.poly4Index = saved.poly4Index % kPoly4Size;
    c.poly5Index = saved.poly5Index % kPoly5Size;
    c.poly9Index = saved.poly9Index % kPoly9Size;
  }
}

void Clear() { std::memset(tia.buffer, 0, sizeof tia.buffer); }

const uint8_t* Buffer() { return tia.buffer; }

}  // namespace Tia
