// The processor against the external 6502 suites, on the plain RAM:
// the functional test image, and the single-instruction recording of every
// documented opcode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Cpu6502.h"

namespace {

constexpr uint32_t kRamSize = 65536;

std::string DataPath(const std::string& name) { return std::string(TAVORO_TESTDATA) + "/" + name; }

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// ---- Functional test image ----

constexpr uint16_t kFunctionalStart = 0x0400;
constexpr uint16_t kFunctionalSuccess = 0x3469;
constexpr uint64_t kFunctionalCycleCap = 300000000;

TEST(Cpu6502Conformance, FunctionalTestReachesSuccess) {
  std::vector<uint8_t> ram;
  if (!ReadFile(DataPath("6502/6502_functional_test.bin"), ram))
    GTEST_SKIP() << "6502/6502_functional_test.bin not found in " << TAVORO_TESTDATA;
  ASSERT_EQ(ram.size(), kRamSize);

  Cpu6502::Registers regs{0, 0, 0, 0, 0, kFunctionalStart};
  uint64_t cycles = 0;
  uint16_t before;
  // Every check that fails ends in a jump or branch to itself.
  do {
    before = regs.pc;
    cycles += Cpu6502::ExecuteInstruction(regs, ram.data());
  } while (regs.pc != before && cycles < kFunctionalCycleCap);

  EXPECT_EQ(regs.pc, kFunctionalSuccess)
      << "stopped at 0x" << std::hex << regs.pc << " (see 6502_functional_test.lst)";
  std::printf("functional test: 0x%04X after %llu cycles\n", regs.pc,
              static_cast<unsigned long long>(cycles));
}

// ---- Single-instruction recording ----

// The 151 documented opcodes.
constexpr uint8_t kDocumented[] = {
    0x00, 0x01, 0x05, 0x06, 0x08, 0x09, 0x0A, 0x0D, 0x0E, 0x10, 0x11, 0x15, 0x16, 0x18, 0x19, 0x1D,
    0x1E, 0x20, 0x21, 0x24, 0x25, 0x26, 0x28, 0x29, 0x2A, 0x2C, 0x2D, 0x2E, 0x30, 0x31, 0x35, 0x36,
    0x38, 0x39, 0x3D, 0x3E, 0x40, 0x41, 0x45, 0x46, 0x48, 0x49, 0x4A, 0x4C, 0x4D, 0x4E, 0x50, 0x51,
    0x55, 0x56, 0x58, 0x59, 0x5D, 0x5E, 0x60, 0x61, 0x65, 0x66, 0x68, 0x69, 0x6A, 0x6C, 0x6D, 0x6E,
    0x70, 0x71, 0x75, 0x76, 0x78, 0x79, 0x7D, 0x7E, 0x81, 0x84, 0x85, 0x86, 0x88, 0x8A, 0x8C, 0x8D,
    0x8E, 0x90, 0x91, 0x94, 0x95, 0x96, 0x98, 0x99, 0x9A, 0x9D, 0xA0, 0xA1, 0xA2, 0xA4, 0xA5, 0xA6,
    0xA8, 0xA9, 0xAA, 0xAC, 0xAD, 0xAE, 0xB0, 0xB1, 0xB4, 0xB5, 0xB6, 0xB8, 0xB9, 0xBA, 0xBC, 0xBD,
    0xBE, 0xC0, 0xC1, 0xC4, 0xC5, 0xC6, 0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCE, 0xD0, 0xD1, 0xD5, 0xD6,
    0xD8, 0xD9, 0xDD, 0xDE, 0xE0, 0xE1, 0xE4, 0xE5, 0xE6, 0xE8, 0xE9, 0xEA, 0xEC, 0xED, 0xEE, 0xF0,
    0xF1, 0xF5, 0xF6, 0xF8, 0xF9, 0xFD, 0xFE};
static_assert(sizeof kDocumented == 151, "151 documented opcodes");

constexpr uint32_t kCasesPerOpcode = 10000;
// The recording keeps bits 4 and 5 of P only in pushed bytes, which memory
// compares exactly; P itself is compared without them.
constexpr uint8_t kStatusMask = uint8_t(~(Cpu6502::FLAG_B | Cpu6502::FLAG_U));

// One state of a recorded case, its memory entries pointing into the file.
struct State {
  uint16_t pc;
  uint8_t s, a, x, y, p;
  const uint8_t* memory;  // count entries of address (big-endian) and value
  uint32_t count;
  uint16_t Address(uint32_t i) const { return uint16_t(memory[3 * i] << 8 | memory[3 * i + 1]); }
  uint8_t Value(uint32_t i) const { return memory[3 * i + 2]; }
};

constexpr size_t kNameSize = 10;

struct Case {
  char name[kNameSize + 1];
  State initial, final;
  const uint8_t* bus;  // busCycles entries of address (big-endian), value, 'r' or 'w'
  uint32_t busCycles;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : at_(bytes.data()), end_(at_ + bytes.size()) {}
  bool Next(Case& c) {
    const uint8_t* name = at_;
    if (!Skip(kNameSize)) return false;
    std::memcpy(c.name, name, kNameSize);
    c.name[kNameSize] = 0;
    if (!ReadState(c.initial) || !ReadState(c.final) || !Skip(1)) return false;
    c.busCycles = at_[-1];
    c.bus = at_;
    return Skip(4 * c.busCycles);
  }

 private:
  bool Skip(size_t n) {
    if (size_t(end_ - at_) < n) return false;
    at_ += n;
    return true;
  }
  bool ReadState(State& s) {
    const uint8_t* p = at_;
    if (!Skip(8)) return false;
    s.pc = uint16_t(p[0] << 8 | p[1]);
    s.s = p[2], s.a = p[3], s.x = p[4], s.y = p[5], s.p = p[6];
    s.count = p[7];
    s.memory = at_;
    return Skip(3 * s.count);
  }
  const uint8_t* at_;
  const uint8_t* end_;
};

// What a case's outcome is compared on.
enum Field : unsigned { kA = 1, kP = 2, kPc = 4, kMemory = 8, kCycles = 16 };

// Where this processor is meant to differ from the recorded chip. A case under
// a rule is still compared on every field the rule leaves alone.
struct Rule {
  const char* name;
  unsigned frees;
};
enum RuleId { kZeroPagePointer, kJmpPageEnd, kDecimalSbcNotBcd, kRuleCount };
constexpr Rule kRules[kRuleCount] = {
    // The access goes elsewhere: what is loaded or stored, and the page crossing.
    {"zero-page pointer at 0xFF takes its high byte from 0x0100", kA | kP | kMemory | kCycles},
    {"JMP (xxFF) takes its high byte from the next page", kPc},
    // Decimal ADC follows the chip on every operand and needs no rule.
    // Its flags are the binary ones in both modes, as on the chip; only A differs.
    {"decimal SBC on operands that are not BCD", kA},
};

bool IsBcd(uint8_t v) { return (v & 0x0F) <= 9 && (v >> 4) <= 9; }
bool IsIndexedIndirect(uint8_t op) { return (op & 0x1F) == 0x01; }    // (zp,X)
bool IsIndirectIndexed(uint8_t op) { return (op & 0x1F) == 0x11; }    // (zp),Y
bool IsSbc(uint8_t op) { return (op & 0xE3) == 0xE1; }

uint8_t InitialByte(const State& s, uint16_t address) {
  for (uint32_t i = 0; i < s.count; ++i)
    if (s.Address(i) == address) return s.Value(i);
  return 0;
}

// The rule a case falls under, or kRuleCount.
int RuleFor(uint8_t op, const Case& c) {
  const State& s = c.initial;
  uint8_t operand = InitialByte(s, uint16_t(s.pc + 1));
  if ((IsIndexedIndirect(op) && uint8_t(operand + s.x) == 0xFF) ||
      (IsIndirectIndexed(op) && operand == 0xFF))
    return kZeroPagePointer;
  if (op == 0x6C && operand == 0xFF) return kJmpPageEnd;
  if (IsSbc(op) && (s.p & Cpu6502::FLAG_D) && c.busCycles > 0) {
    // The operand is the instruction's last bus cycle.
    uint8_t m = c.bus[4 * (c.busCycles - 1) + 2];
    if (!IsBcd(s.a) || !IsBcd(m)) return kDecimalSbcNotBcd;
  }
  return kRuleCount;
}

class Cpu6502SingleStep : public ::testing::TestWithParam<uint8_t> {};

TEST_P(Cpu6502SingleStep, MatchesRecording) {
  const uint8_t op = GetParam();
  char file[32];
  std::snprintf(file, sizeof file, "6502-singlestep/%02x.bin", op);
  std::vector<uint8_t> bytes;
  if (!ReadFile(DataPath(file), bytes)) GTEST_SKIP() << file << " not found in " << TAVORO_TESTDATA;

  static uint8_t ram[kRamSize];
  uint32_t cases = 0, faults = 0, excluded[kRuleCount] = {};
  Reader reader(bytes);
  Case c;
  while (reader.Next(c)) {
    ++cases;
    const State& in = c.initial;
    const State& out = c.final;
    for (uint32_t i = 0; i < in.count; ++i) ram[in.Address(i)] = in.Value(i);
    Cpu6502::Registers regs{in.a, in.x, in.y, in.p, in.s, in.pc};
    uint32_t cycles = Cpu6502::ExecuteInstruction(regs, ram);

    int rule = RuleFor(op, c);
    unsigned compared = ~0u;
    if (rule != kRuleCount) {
      ++excluded[rule];
      compared &= ~kRules[rule].frees;
    }
    std::string diff;
    auto check = [&](unsigned field, const char* what, unsigned got, unsigned want) {
      if (!(compared & field) || got == want) return;
      char text[64];
      std::snprintf(text, sizeof text, " %s=%02X want %02X", what, got, want);
      diff += text;
    };
    check(kA, "A", regs.a, out.a);
    check(kPc, "PC", regs.pc, out.pc);
    check(kP, "P", regs.p & kStatusMask, out.p & kStatusMask);
    check(~0u, "X", regs.x, out.x);
    check(~0u, "Y", regs.y, out.y);
    check(~0u, "S", regs.s, out.s);
    check(kCycles, "cycles", cycles, c.busCycles);
    for (uint32_t i = 0; i < out.count; ++i) {
      char where[8];
      std::snprintf(where, sizeof where, "[%04X]", out.Address(i));
      check(kMemory, where, ram[out.Address(i)], out.Value(i));
    }
    if (!diff.empty() && ++faults <= 5) ADD_FAILURE() << "case \"" << c.name << "\":" << diff;

    // Back to an all-zero RAM for the next case. A case whose stores go
    // elsewhere under its rule clears everything.
    for (uint32_t i = 0; i < in.count; ++i) ram[in.Address(i)] = 0;
    for (uint32_t i = 0; i < out.count; ++i) ram[out.Address(i)] = 0;
    if (!(compared & kMemory)) std::memset(ram, 0, sizeof ram);
  }
  EXPECT_EQ(cases, kCasesPerOpcode) << file << " is truncated or malformed";
  EXPECT_EQ(faults, 0u) << "cases that differ from the recording";
  // What is left was written outside the addresses that the recording lists.
  uint32_t stray = 0;
  for (uint8_t b : ram) stray += b != 0;
  EXPECT_EQ(stray, 0u) << "bytes written outside the recorded addresses";
  for (int rule = 0; rule < kRuleCount; ++rule)
    if (excluded[rule])
      std::printf("opcode %02X: %u cases under \"%s\"\n", op, excluded[rule], kRules[rule].name);
}

INSTANTIATE_TEST_SUITE_P(Documented, Cpu6502SingleStep, ::testing::ValuesIn(kDocumented),
                         [](const ::testing::TestParamInfo<uint8_t>& info) {
                           char name[8];
                           std::snprintf(name, sizeof name, "op%02X", info.param);
                           return std::string(name);
                         });

}  // namespace
