// Time is counted in machine clocks (1.79 MHz). Instead of stepping clock by
// clock, Process jumps from event to event: the next channel whose divider
// runs out, or the next sample (every 56 and 218/256 clocks). The pattern
// positions are advanced only at channel events, by the clocks gathered since
// the last one, so the modulo arithmetic runs once per channel event.
//
// A channel faster than the sample rate, or silent, or in volume-only mode is
// parked: it holds a steady level and its divider is set so far off that it
// takes no part in the event loop until a register write gives it a divider.
//
// The chip's four polynomial counters are shift registers of 4, 5, 9 and 17
// bits that step once per machine clock. Each new bit is the XNOR of the bit
// leaving the register and one tap, so that the all-zero state a reset leaves
// runs on (all ones is the one state that would stick): the 4-bit counter is
// x^4 + x^3 + 1, the 5-bit x^5 + x^3 + 1, the 9-bit x^9 + x^4 + 1 and the
// 17-bit x^17 + x^12 + 1, maximal lengths 15, 31, 511 and 131071. Their
// outputs are tables of the bits they produce from the reset state on, the
// same on every machine; RANDOM shows the 17-bit (or 9-bit) register itself.
#include "Pokey.h"

#include <array>
#include <cstring>

#include "MemoryMap.h"

namespace Pokey {
namespace {

constexpr uint32_t kChannels = 4;

// AUDC bits.
constexpr uint8_t kNoGate = 0x80;      // the output changes at every event (no 5-bit gating)
constexpr uint8_t kPoly4Out = 0x40;    // the output follows the 4-bit pattern
constexpr uint8_t kToggle = 0x20;      // pure tone: the output toggles
constexpr uint8_t kVolumeOnly = 0x10;  // the volume bits are the level, no divider
constexpr uint8_t kVolumeMask = 0x0F;

// AUDCTL bits.
constexpr uint8_t kNoise9 = 0x80;      // 9-bit noise instead of 17-bit
constexpr uint8_t kFast1 = 0x40;       // channel 1 at the machine clock
constexpr uint8_t kFast3 = 0x20;       // channel 3 at the machine clock
constexpr uint8_t kJoin12 = 0x10;      // channel 2 divides by F1 + 256 x F2
constexpr uint8_t kJoin34 = 0x08;      // channel 4 divides by F3 + 256 x F4
constexpr uint8_t kBase15k = 0x01;     // 15 kHz base clock instead of 64 kHz

// SKCTL bits 1-0: both 0 hold the polynomial counters in reset.
constexpr uint8_t kSkctlRunning = 0x03;

constexpr uint32_t kBase64kClocks = 28;   // machine clocks per 64 kHz step
constexpr uint32_t kBase15kClocks = 114;  // machine clocks per 15 kHz step
// Extra machine clocks of a divider at the machine clock, alone and joined.
constexpr uint32_t kFastOffset = 4;
constexpr uint32_t kFastJoinedOffset = 7;

constexpr uint32_t kPoly4Size = 15;
constexpr uint32_t kPoly5Size = 31;
constexpr uint32_t kPoly9Size = 511;
constexpr uint32_t kPoly17Size = 131071;

// Machine clocks per sample in 1/256 units: 56 and 218/256.
constexpr uint32_t kSampleMax = 14554;
constexpr uint32_t kFractionBits = 8;
// Divider of a parked channel, and of every channel after a reset.
constexpr uint32_t kParked = 0x7FFFFFFF;
constexpr uint8_t kLevelScale = 4;

// RANDOM's counter runs at the processor's clock: 114 machine clocks per
// scanline, the time of the frame loop's two samples.
constexpr uint32_t kClocksPerSamplePair = 114;

// The bits an n-bit counter x^n + x^k + 1 produces from the reset state:
// entry 0 is the register's newest bit after the reset (0), entry t the one
// it takes in at clock t. In the register the newest bit is bit 0, so the new
// bit is the XNOR of bit n - 1 (the one leaving) and bit n - k - 1.
template <uint32_t kBits, uint32_t kTap>
constexpr void FillPolynomial(uint8_t* bits) {
  constexpr uint32_t kLength = (1u << kBits) - 1;
  uint32_t shift = 0;
  bits[0] = 0;
  for (uint32_t t = 1; t < kLength; ++t) {
    const uint32_t in = ~((shift >> (kBits - 1)) ^ (shift >> (kBits - kTap - 1))) & 1;
    shift = ((shift << 1) | in) & kLength;
    bits[t] = static_cast<uint8_t>(in);
  }
}

template <uint32_t kBits, uint32_t kTap>
constexpr std::array<uint8_t, (1u << kBits) - 1> Polynomial() {
  std::array<uint8_t, (1u << kBits) - 1> bits{};
  FillPolynomial<kBits, kTap>(bits.data());
  return bits;
}

constexpr std::array<uint8_t, kPoly4Size> kPoly4 = Polynomial<4, 3>();
constexpr std::array<uint8_t, kPoly5Size> kPoly5 = Polynomial<5, 3>();
constexpr std::array<uint8_t, kPoly9Size> kPoly9 = Polynomial<9, 4>();
// 128 KB, filled at program start rather than by the compiler.
struct Poly17 {
  uint8_t bits[kPoly17Size];
  Poly17() { FillPolynomial<17, 12>(bits); }
};
const Poly17 kPoly17;
const uint8_t* const poly17 = kPoly17.bits;

// Starts as a reset leaves it, so that samples asked for before any reset
// are silence.
struct Chip {
  uint8_t audf[kChannels] = {};
  uint8_t audc[kChannels] = {};
  uint8_t audctl = 0;
  uint8_t skctl = 0;
  // RANDOM's time: machine clocks from the reset to the start of the current
  // scanline, and the clock at which SKCTL last let the counter run.
  uint64_t lineClock = 0;
  uint64_t randomStart = 0;
  uint32_t baseMultiplier = kBase64kClocks;  // machine clocks per divider step
  uint32_t polySize = kPoly17Size;           // noise length in use
  uint32_t divideMax[kChannels] = {kParked, kParked, kParked, kParked};  // clocks between output changes
  uint32_t divideCount[kChannels] = {};      // machine clocks until the next event
  uint8_t outBit[kChannels] = {};
  uint8_t outVol[kChannels] = {};
  uint32_t sampleMax = kSampleMax;
  uint32_t sampleCount = 0;  // machine clocks to the next sample, 8 fraction bits
  uint32_t polyAdjust = 0;   // clocks since the last channel event
  uint32_t poly4Index = 0, poly5Index = 0, poly17Index = 0;
  uint8_t buffer[kBufferCapacity] = {};
  uint32_t position = 0;  // next sample position in buffer
};
Chip pokey;

// The divider of channel c (0-3) from the registers, in machine clocks.
uint32_t Divider(uint32_t c) {
  const uint32_t b = pokey.baseMultiplier;
  const uint8_t ctl = pokey.audctl;
  const uint32_t f1 = pokey.audf[0], f2 = pokey.audf[1], f3 = pokey.audf[2], f4 = pokey.audf[3];
  switch (c) {
    case 0: return (ctl & kFast1) ? f1 + kFastOffset : (f1 + 1) * b;
    case 1:
      if (!(ctl & kJoin12)) return (f2 + 1) * b;
      return (ctl & kFast1) ? f1 + 256 * f2 + kFastJoinedOffset : (f1 + 256 * f2 + 1) * b;
    case 2: return (ctl & kFast3) ? f3 + kFastOffset : (f3 + 1) * b;
    default:
      if (!(ctl & kJoin34)) return (f4 + 1) * b;
      return (ctl & kFast3) ? f3 + 256 * f4 + kFastJoinedOffset : (f3 + 256 * f4 + 1) * b;
  }
}

void Park(uint32_t c) {
  pokey.outVol[c] = pokey.audc[c] & kVolumeMask;
  pokey.divideMax[c] = kParked;
  pokey.divideCount[c] = kParked;
}

// The channel holds a steady level instead of taking part in the events.
bool Parked(uint32_t c) {
  const uint8_t a = pokey.audc[c];
  return (a & kVolumeOnly) || !(a & kVolumeMask) || pokey.divideMax[c] < (pokey.sampleMax >> kFractionBits);
}

void UpdateChannel(uint32_t c) {
  const uint32_t divider = Divider(c);
  if (divider != pokey.divideMax[c]) {
    pokey.divideMax[c] = divider;
    // A shorter divider cuts a running count: channel 1 fires at once, the
    // others wait one new period.
    if (divider < pokey.divideCount[c]) pokey.divideCount[c] = (c == 0) ? 0 : divider;
  }
  if (Parked(c)) Park(c);
}

void ChannelEvent(uint32_t c) {
  // Two constant divisors: the compiler turns each into a multiply.
  const uint32_t noiseIndex = pokey.poly17Index + pokey.polyAdjust;
  pokey.poly17Index = (pokey.polySize == kPoly17Size) ? noiseIndex % kPoly17Size : noiseIndex % kPoly9Size;
  pokey.poly4Index = (pokey.poly4Index + pokey.polyAdjust) % kPoly4Size;
  pokey.poly5Index = (pokey.poly5Index + pokey.polyAdjust) % kPoly5Size;
  pokey.polyAdjust = 0;
  pokey.divideCount[c] += pokey.divideMax[c];
  // A parked channel still comes round once every 2^31 clocks (20 minutes);
  // it keeps its steady level.
  if (pokey.divideMax[c] == kParked) return;

  const uint8_t a = pokey.audc[c];
  if ((a & kNoGate) || kPoly5[pokey.poly5Index]) {
    if (a & kToggle)
      pokey.outBit[c] ^= 1;
    else if (a & kPoly4Out)
      pokey.outBit[c] = kPoly4[pokey.poly4Index];
    else
      pokey.outBit[c] = (pokey.polySize == kPoly17Size) ? poly17[pokey.poly17Index] : kPoly9[pokey.poly17Index];
  }
  pokey.outVol[c] = pokey.outBit[c] ? (a & kVolumeMask) : 0;
}

}  // namespace

void SetRegister(uint16_t address, uint8_t data) {
  uint32_t touched;  // bit c: channel c needs a new divider
  switch (address) {
    case AUDF1: pokey.audf[0] = data; touched = (pokey.audctl & kJoin12) ? 0x3 : 0x1; break;
    case AUDC1: pokey.audc[0] = data; touched = 0x1; break;
    case AUDF2: pokey.audf[1] = data; touched = 0x2; break;
    case AUDC2: pokey.audc[1] = data; touched = 0x2; break;
    case AUDF3: pokey.audf[2] = data; touched = (pokey.audctl & kJoin34) ? 0xC : 0x4; break;
    case AUDC3: pokey.audc[2] = data; touched = 0x4; break;
    case AUDF4: pokey.audf[3] = data; touched = 0x8; break;
    case AUDC4: pokey.audc[3] = data; touched = 0x8; break;
    case SKCTL:
      // Leaving reset, the counter starts from its cleared state.
      if (!(pokey.skctl & kSkctlRunning) && (data & kSkctlRunning))
        pokey.randomStart = pokey.lineClock + MemoryMap::LineCycles();
      pokey.skctl = data;
      return;
    case AUDCTL:
      pokey.audctl = data;
      pokey.polySize = (data & kNoise9) ? kPoly9Size : kPoly17Size;
      pokey.baseMultiplier = (data & kBase15k) ? kBase15kClocks : kBase64kClocks;
      touched = 0xF;
      break;
    default: return;
  }
  for (uint32_t c = 0; c < kChannels; ++c)
    if (touched & (1u << c)) UpdateChannel(c);
}

void Process(uint32_t length, uint32_t frameSamples) {
  const uint32_t wrap =
      frameSamples && frameSamples <= kBufferCapacity ? frameSamples : kBufferCapacity;
  uint32_t position = pokey.position;
  pokey.lineClock += uint64_t(length) * kClocksPerSamplePair / 2;
  while (length) {
    // The nearest event; on a tie the highest channel wins, and any channel
    // goes before the sample.
    uint32_t next = pokey.sampleCount >> kFractionBits;
    int event = -1;
    for (uint32_t c = 0; c < kChannels; ++c) {
      if (pokey.divideCount[c] <= next) {
        next = pokey.divideCount[c];
        event = int(c);
      }
    }
    for (uint32_t c = 0; c < kChannels; ++c) pokey.divideCount[c] -= next;
    pokey.sampleCount -= next << kFractionBits;
    pokey.polyAdjust += next;

    if (event >= 0) {
      ChannelEvent(uint32_t(event));
      continue;
    }
    pokey.sampleCount += pokey.sampleMax;
    const uint32_t sum = pokey.outVol[0] + pokey.outVol[1] + pokey.outVol[2] + pokey.outVol[3];
    pokey.buffer[position] = static_cast<uint8_t>(sum * kLevelScale + kSilence);
    if (++position >= wrap) position = 0;
    --length;
  }
  pokey.position = position;
}

uint8_t Read(uint16_t address, uint32_t lineClocks) {
  const uint8_t reg = address & kRegisterMask;
  if (reg < ALLPOT) return kPotIdle;
  if (reg != RANDOM) return kIdle;
  if (!(pokey.skctl & kSkctlRunning)) return kIdle;
  // The register's eight newest bits, inverted (the cleared register of a
  // reset reads 0xFF); one clock later the value has moved up a bit.
  const uint8_t* bits = (pokey.polySize == kPoly17Size) ? poly17 : kPoly9.data();
  const uint64_t clock = pokey.lineClock + lineClocks - pokey.randomStart;
  uint32_t position = static_cast<uint32_t>(clock % pokey.polySize);
  uint8_t value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    value = static_cast<uint8_t>(value | bits[position] << bit);
    position = (position == 0 ? pokey.polySize : position) - 1;
  }
  return static_cast<uint8_t>(~value);
}

void Reset() {
  pokey.sampleMax = kSampleMax;
  pokey.sampleCount = 0;
  pokey.polyAdjust = 0;
  pokey.audctl = 0;
  pokey.skctl = 0;
  pokey.lineClock = 0;
  pokey.randomStart = 0;
  pokey.baseMultiplier = kBase64kClocks;
  pokey.polySize = kPoly17Size;
  pokey.poly4Index = pokey.poly5Index = pokey.poly17Index = 0;
  for (uint32_t c = 0; c < kChannels; ++c) {
    pokey.audf[c] = 0;
    pokey.audc[c] = 0;
    pokey.divideCount[c] = 0;
    pokey.divideMax[c] = kParked;
    pokey.outBit[c] = 0;
    pokey.outVol[c] = 0;
  }
}

State GetState() {
  State state;
  for (uint32_t c = 0; c < kChannels; ++c) {
    state.audf[c] = pokey.audf[c];
    state.audc[c] = pokey.audc[c];
    state.outBit[c] = pokey.outBit[c];
    state.outVol[c] = pokey.outVol[c];
    state.divideCount[c] = pokey.divideCount[c];
  }
  state.audctl = pokey.audctl;
  state.skctl = pokey.skctl;
  state.sampleCount = pokey.sampleCount;
  state.polyAdjust = pokey.polyAdjust;
  state.poly4Index = pokey.poly4Index;
  state.poly5Index = pokey.poly5Index;
  state.poly17Index = pokey.poly17Index;
  state.lineClock = pokey.lineClock;
  state.randomStart = pokey.randomStart;
  return state;
}

void SetState(const State& state) {
  pokey.audctl = state.audctl;
  pokey.skctl = state.skctl;
  pokey.polySize = (state.audctl & kNoise9) ? kPoly9Size : kPoly17Size;
  pokey.baseMultiplier = (state.audctl & kBase15k) ? kBase15kClocks : kBase64kClocks;
  for (uint32_t c = 0; c < kChannels; ++c) {
    pokey.audf[c] = state.audf[c];
    pokey.audc[c] = state.audc[c];
  }
  for (uint32_t c = 0; c < kChannels; ++c) {
    pokey.divideMax[c] = Divider(c);
    pokey.outBit[c] = state.outBit[c] & 1;
    pokey.outVol[c] = state.outVol[c] & kVolumeMask;
    if (Parked(c)) {
      pokey.divideMax[c] = kParked;
      pokey.outVol[c] = pokey.audc[c] & kVolumeMask;
    }
    // A count never exceeds its divider.
    pokey.divideCount[c] = state.divideCount[c] < pokey.divideMax[c] ? state.divideCount[c] : pokey.divideMax[c];
  }
  pokey.sampleMax = kSampleMax;
  // A sample is never further off than one period and the fraction left.
  constexpr uint32_t kLongestCount = kSampleMax + (1u << kFractionBits) - 1;
  pokey.sampleCount = state.sampleCount < kLongestCount ? state.sampleCount : kLongestCount;
  pokey.polyAdjust = state.polyAdjust;
  pokey.poly4Index = state.poly4Index % kPoly4Size;
  pokey.poly5Index = state.poly5Index % kPoly5Size;
  pokey.poly17Index = state.poly17Index % pokey.polySize;
  pokey.lineClock = state.lineClock;
  pokey.randomStart = state.randomStart < state.lineClock ? state.randomStart : state.lineClock;
}

void Clear() { std::memset(pokey.buffer, 0, sizeof pokey.buffer); }

const uint8_t* Buffer() { return pokey.buffer; }

}  // namespace Pokey
