// Cpu6502: an NMOS 6502 with decimal mode, one instruction per call.
//
// The instruction set is written once, as a template over the bus it runs on,
// and bound at compile time to two buses: the console's (MemoryMap::Read and
// MemoryMap::Write for every fetch, data access and stack access; the vectors
// straight from the memory array) and a plain 64 KB RAM for the conformance
// suites and benchmarks. An opcode indexes two 16x16 tables: its base cycle
// count and its routine, which is an addressing mode followed by an operation.
// The modes set the effective address and add the page-crossing cycle where
// the chip takes it; the operations are short and shared by every mode.
#include "Cpu6502.h"

#include "MemoryMap.h"

namespace Cpu6502 {
namespace {

constexpr uint16_t kStackPage = 0x0100;
constexpr uint16_t kNmiVector = MemoryMap::NMI_VECTOR;
constexpr uint16_t kResetVector = MemoryMap::RESET_VECTOR;
constexpr uint16_t kIrqVector = MemoryMap::IRQ_VECTOR;  // used only by BRK
constexpr uint8_t kResetStatus = FLAG_U | FLAG_I | FLAG_Z;
constexpr uint32_t kNmiCycles = 7;
constexpr uint32_t kResetCycles = 6;

// The console's bus, with every side effect of the memory map, and the
// console's own registers.
struct ConsoleBus {
  using RegisterSet = Registers;
  uint8_t Read(uint16_t address) const { return MemoryMap::Read(address); }
  void Write(uint16_t address, uint8_t data) const { MemoryMap::Write(address, data); }
  const uint8_t* Vectors() const { return MemoryMap::Ram(); }
};

// 64 KB of RAM with no side effects on any address, and the caller's
// registers, used in place.
struct RamBus {
  using RegisterSet = Registers&;
  uint8_t* ram;
  uint8_t Read(uint16_t address) const { return ram[address]; }
  void Write(uint16_t address, uint8_t data) const { ram[address] = data; }
  const uint8_t* Vectors() const { return ram; }
};

// The registers and the instruction in progress.
template <class Bus>
struct Core {
  typename Bus::RegisterSet r;
  uint16_t ea;      // effective address of the instruction in progress
  uint32_t cycles;  // cycles of the instruction in progress
  Bus bus;
};

template <class Bus>
struct Isa {
  using C = Core<Bus>;
  using Routine = void (*)(C&);
  using Modify = uint8_t (*)(C&, uint8_t);

  // ---- Helpers ----

  static uint8_t Fetch(C& c) { return c.bus.Read(c.r.pc++); }
  static uint16_t Fetch16(C& c) {
    uint8_t lo = Fetch(c);
    return uint16_t(lo | Fetch(c) << 8);
  }
  static uint16_t Vector(C& c, uint16_t address) {
    const uint8_t* m = c.bus.Vectors();
    return uint16_t(m[address] | m[address + 1] << 8);
  }
  static void Push(C& c, uint8_t v) { c.bus.Write(uint16_t(kStackPage + c.r.s--), v); }
  static uint8_t Pull(C& c) { return c.bus.Read(uint16_t(kStackPage + ++c.r.s)); }
  static void SetFlag(C& c, uint8_t flag, bool on) {
    c.r.p = on ? uint8_t(c.r.p | flag) : uint8_t(c.r.p & ~flag);
  }
  static uint8_t SetZN(C& c, uint8_t v) {
    c.r.p = uint8_t((c.r.p & ~(FLAG_Z | FLAG_N)) | (v & FLAG_N) | (v ? 0 : FLAG_Z));
    return v;
  }
  static uint8_t Operand(C& c) { return c.bus.Read(c.ea); }
  // Indexing adds a cycle when the carry reaches the high byte, for reads only.
  template <bool kPagePenalty>
  static void Index(C& c, uint16_t base, uint8_t index) {
    c.ea = uint16_t(base + index);
    if (kPagePenalty && ((base ^ c.ea) & 0xFF00)) ++c.cycles;
  }
  // A pointer in zero page at 0xFF takes its high byte from 0x0100.
  static uint16_t Pointer(C& c, uint8_t zp) {
    uint8_t lo = c.bus.Read(zp);
    return uint16_t(lo | c.bus.Read(uint16_t(zp + 1)) << 8);
  }

  // ---- Addressing modes ----

  static void Imm(C& c) { c.ea = c.r.pc++; }
  static void Zp(C& c) { c.ea = Fetch(c); }
  static void Zpx(C& c) { c.ea = uint8_t(Fetch(c) + c.r.x); }
  static void Zpy(C& c) { c.ea = uint8_t(Fetch(c) + c.r.y); }
  static void Abs(C& c) { c.ea = Fetch16(c); }
  template <bool kPagePenalty>
  static void Abx(C& c) { Index<kPagePenalty>(c, Fetch16(c), c.r.x); }
  template <bool kPagePenalty>
  static void Aby(C& c) { Index<kPagePenalty>(c, Fetch16(c), c.r.y); }
  static void Izx(C& c) { c.ea = Pointer(c, uint8_t(Fetch(c) + c.r.x)); }
  template <bool kPagePenalty>
  static void Izy(C& c) { Index<kPagePenalty>(c, Pointer(c, Fetch(c)), c.r.y); }

  // For the table: reads (R) take the page-crossing cycle, stores and
  // read-modify-write instructions (W) never do.
  static constexpr Routine AbxR = Abx<true>, AbxW = Abx<false>;
  static constexpr Routine AbyR = Aby<true>, AbyW = Aby<false>;
  static constexpr Routine IzyR = Izy<true>, IzyW = Izy<false>;

  // ---- Operations ----

  static void Lda(C& c) { c.r.a = SetZN(c, Operand(c)); }
  static void Ldx(C& c) { c.r.x = SetZN(c, Operand(c)); }
  static void Ldy(C& c) { c.r.y = SetZN(c, Operand(c)); }
  static void Sta(C& c) { c.bus.Write(c.ea, c.r.a); }
  static void Stx(C& c) { c.bus.Write(c.ea, c.r.x); }
  static void Sty(C& c) { c.bus.Write(c.ea, c.r.y); }
  static void Ora(C& c) { c.r.a = SetZN(c, c.r.a | Operand(c)); }
  static void And(C& c) { c.r.a = SetZN(c, c.r.a & Operand(c)); }
  static void Eor(C& c) { c.r.a = SetZN(c, c.r.a ^ Operand(c)); }
  static void Bit(C& c) {
    uint8_t m = Operand(c);
    c.r.p = uint8_t((c.r.p & ~(FLAG_N | FLAG_V | FLAG_Z)) | (m & (FLAG_N | FLAG_V)) |
                    ((c.r.a & m) ? 0 : FLAG_Z));
  }
  static void Compare(C& c, uint8_t reg) {
    uint8_t m = Operand(c);
    SetFlag(c, FLAG_C, reg >= m);
    SetZN(c, uint8_t(reg - m));
  }
  static void Cmp(C& c) { Compare(c, c.r.a); }
  static void Cpx(C& c) { Compare(c, c.r.x); }
  static void Cpy(C& c) { Compare(c, c.r.y); }

  static void Adc(C& c) {
    uint8_t a = c.r.a, m = Operand(c);
    unsigned carry = c.r.p & FLAG_C;
    unsigned sum = a + m + carry;
    // Z follows the binary sum in both modes, as on the NMOS chip.
    SetFlag(c, FLAG_Z, (sum & 0xFF) == 0);
    if (!(c.r.p & FLAG_D)) {
      SetFlag(c, FLAG_C, sum > 0xFF);
      SetFlag(c, FLAG_V, (sum ^ a) & ~(m ^ a) & 0x80);
      SetFlag(c, FLAG_N, sum & 0x80);
      c.r.a = uint8_t(sum);
      return;
    }
    // Decimal: N and V are taken between the two digit adjustments.
    unsigned lo = (a & 0x0F) + (m & 0x0F) + carry;
    unsigned hi = (a >> 4) + (m >> 4);
    if (lo > 9) lo += 6, hi += 1;
    SetFlag(c, FLAG_N, hi & 0x08);
    SetFlag(c, FLAG_V, ~(a ^ m) & ((hi << 4) ^ a) & 0x80);
    SetFlag(c, FLAG_C, hi > 9);
    if (hi > 9) hi += 6;
    c.r.a = uint8_t(hi << 4 | (lo & 0x0F));
  }
  static void Sbc(C& c) {
    uint8_t a = c.r.a, m = Operand(c);
    int borrow = (c.r.p & FLAG_C) ? 0 : 1;
    int d = a - m - borrow;
    // The flags are the binary ones in both modes.
    SetFlag(c, FLAG_C, d >= 0);
    SetFlag(c, FLAG_V, (d ^ a) & (m ^ a) & 0x80);
    SetZN(c, uint8_t(d));
    if (!(c.r.p & FLAG_D)) {
      c.r.a = uint8_t(d);
      return;
    }
    uint16_t lo = uint16_t((a & 0x0F) - (m & 0x0F) - borrow);
    uint16_t hi = uint16_t((a >> 4) - (m >> 4));
    if (lo > 9) lo -= 6, hi -= 1;
    if (hi > 9) hi -= 6;
    c.r.a = uint8_t(hi << 4 | (lo & 0x0F));
  }

  // Shifts, rotates, increments and decrements, on A or on memory.
  static uint8_t Asl(C& c, uint8_t v) {
    SetFlag(c, FLAG_C, v & 0x80);
    return SetZN(c, uint8_t(v << 1));
  }
  static uint8_t Lsr(C& c, uint8_t v) {
    SetFlag(c, FLAG_C, v & 0x01);
    return SetZN(c, uint8_t(v >> 1));
  }
  static uint8_t Rol(C& c, uint8_t v) {
    uint8_t in = c.r.p & FLAG_C;
    SetFlag(c, FLAG_C, v & 0x80);
    return SetZN(c, uint8_t(v << 1 | in));
  }
  static uint8_t Ror(C& c, uint8_t v) {
    uint8_t in = uint8_t((c.r.p & FLAG_C) << 7);
    SetFlag(c, FLAG_C, v & 0x01);
    return SetZN(c, uint8_t(v >> 1 | in));
  }
  static uint8_t Inc(C& c, uint8_t v) { return SetZN(c, uint8_t(v + 1)); }
  static uint8_t Dec(C& c, uint8_t v) { return SetZN(c, uint8_t(v - 1)); }
  template <Modify kOp>
  static void Acc(C& c) { c.r.a = kOp(c, c.r.a); }
  // Read once, write once.
  template <Modify kOp>
  static void Mem(C& c) { c.bus.Write(c.ea, kOp(c, Operand(c))); }

  static void Tax(C& c) { c.r.x = SetZN(c, c.r.a); }
  static void Tay(C& c) { c.r.y = SetZN(c, c.r.a); }
  static void Txa(C& c) { c.r.a = SetZN(c, c.r.x); }
  static void Tya(C& c) { c.r.a = SetZN(c, c.r.y); }
  static void Tsx(C& c) { c.r.x = SetZN(c, c.r.s); }
  static void Txs(C& c) { c.r.s = c.r.x; }
  static void Inx(C& c) { c.r.x = Inc(c, c.r.x); }
  static void Iny(C& c) { c.r.y = Inc(c, c.r.y); }
  static void Dex(C& c) { c.r.x = Dec(c, c.r.x); }
  static void Dey(C& c) { c.r.y = Dec(c, c.r.y); }
  template <uint8_t kFlag>
  static void Clear(C& c) { c.r.p &= uint8_t(~kFlag); }
  template <uint8_t kFlag>
  static void Set(C& c) { c.r.p |= kFlag; }
  static constexpr Routine Clc = Clear<FLAG_C>, Cli = Clear<FLAG_I>, Clv = Clear<FLAG_V>;
  static constexpr Routine Cld = Clear<FLAG_D>, Sec = Set<FLAG_C>, Sei = Set<FLAG_I>;
  static constexpr Routine Sed = Set<FLAG_D>;
  static void Nop(C&) {}

  // Taken: +1, or +2 when the target lies in another page.
  template <uint8_t kFlag, bool kWhenSet>
  static void Branch(C& c) {
    int8_t offset = int8_t(Fetch(c));
    if (bool(c.r.p & kFlag) != kWhenSet) return;
    uint16_t target = uint16_t(c.r.pc + offset);
    c.cycles += ((target ^ c.r.pc) & 0xFF00) ? 2 : 1;
    c.r.pc = target;
  }

  static constexpr Routine Bpl = Branch<FLAG_N, false>, Bmi = Branch<FLAG_N, true>;
  static constexpr Routine Bvc = Branch<FLAG_V, false>, Bvs = Branch<FLAG_V, true>;
  static constexpr Routine Bcc = Branch<FLAG_C, false>, Bcs = Branch<FLAG_C, true>;
  static constexpr Routine Bne = Branch<FLAG_Z, false>, Beq = Branch<FLAG_Z, true>;

  // Status pushes: PHP and BRK push bits 4 and 5 set, an interrupt bit 5 only.
  static void Pha(C& c) { Push(c, c.r.a); }
  static void Php(C& c) { Push(c, c.r.p | FLAG_B | FLAG_U); }
  static void Pla(C& c) { c.r.a = SetZN(c, Pull(c)); }
  static void Plp(C& c) { c.r.p = Pull(c); }
  static void Jmp(C& c) { c.r.pc = c.ea; }
  // The pointer's high byte comes from the next address, across a page end.
  static void JmpInd(C& c) {
    uint8_t lo = c.bus.Read(c.ea);
    c.r.pc = uint16_t(lo | c.bus.Read(uint16_t(c.ea + 1)) << 8);
  }
  // The chip pushes the return address between the two operand fetches, so a
  // push onto the operand's own high byte changes the target.
  static void Jsr(C& c) {
    uint8_t lo = Fetch(c);
    Push(c, uint8_t(c.r.pc >> 8));
    Push(c, uint8_t(c.r.pc));
    c.r.pc = uint16_t(lo | c.bus.Read(c.r.pc) << 8);
  }
  static void Rts(C& c) {
    uint8_t lo = Pull(c);
    c.r.pc = uint16_t((lo | Pull(c) << 8) + 1);
  }
  static void Rti(C& c) {
    c.r.p = Pull(c);
    uint8_t lo = Pull(c);
    c.r.pc = uint16_t(lo | Pull(c) << 8);
  }
  static void Brk(C& c) {
    ++c.r.pc;  // the byte after BRK is skipped
    c.r.p |= FLAG_B;
    Push(c, uint8_t(c.r.pc >> 8));
    Push(c, uint8_t(c.r.pc));
    Push(c, c.r.p | FLAG_U);
    c.r.p |= FLAG_I;
    c.r.pc = Vector(c, kIrqVector);
  }
  static void Nmi(C& c) {
    Push(c, uint8_t(c.r.pc >> 8));
    Push(c, uint8_t(c.r.pc));
    c.r.p &= uint8_t(~FLAG_B);
    Push(c, c.r.p | FLAG_U);
    c.r.p |= FLAG_I;
    c.r.pc = Vector(c, kNmiVector);
  }
  static void Reset(C& c) {
    c.r.p = kResetStatus;
    c.r.pc = Vector(c, kResetVector);
  }

  // An undefined opcode is a one-byte no-op of 0 cycles.
  static void Und(C&) {}

  template <Routine kMode, Routine kOp>
  static void Do(C& c) {
    kMode(c);
    kOp(c);
  }

  // clang-format off
  static constexpr Routine kRoutines[256] = {
    //       x0            x1             x2            x3   x4            x5            x6                 x7   x8   x9             xA        xB   xC               xD             xE                  xF
    /* 0x */ Brk,          Do<Izx, Ora>,  Und,          Und, Und,          Do<Zp, Ora>,  Do<Zp, Mem<Asl>>,  Und, Php, Do<Imm, Ora>,  Acc<Asl>, Und, Und,             Do<Abs, Ora>,  Do<Abs, Mem<Asl>>,  Und,
    /* 1x */ Bpl,          Do<IzyR, Ora>, Und,          Und, Und,          Do<Zpx, Ora>, Do<Zpx, Mem<Asl>>, Und, Clc, Do<AbyR, Ora>, Und,      Und, Und,             Do<AbxR, Ora>, Do<AbxW, Mem<Asl>>, Und,
    /* 2x */ Jsr,          Do<Izx, And>,  Und,          Und, Do<Zp, Bit>,  Do<Zp, And>,  Do<Zp, Mem<Rol>>,  Und, Plp, Do<Imm, And>,  Acc<Rol>, Und, Do<Abs, Bit>,    Do<Abs, And>,  Do<Abs, Mem<Rol>>,  Und,
    /* 3x */ Bmi,          Do<IzyR, And>, Und,          Und, Und,          Do<Zpx, And>, Do<Zpx, Mem<Rol>>, Und, Sec, Do<AbyR, And>, Und,      Und, Und,             Do<AbxR, And>, Do<AbxW, Mem<Rol>>, Und,
    /* 4x */ Rti,          Do<Izx, Eor>,  Und,          Und, Und,          Do<Zp, Eor>,  Do<Zp, Mem<Lsr>>,  Und, Pha, Do<Imm, Eor>,  Acc<Lsr>, Und, Do<Abs, Jmp>,    Do<Abs, Eor>,  Do<Abs, Mem<Lsr>>,  Und,
    /* 5x */ Bvc,          Do<IzyR, Eor>, Und,          Und, Und,          Do<Zpx, Eor>, Do<Zpx, Mem<Lsr>>, Und, Cli, Do<AbyR, Eor>, Und,      Und, Und,             Do<AbxR, Eor>, Do<AbxW, Mem<Lsr>>, Und,
    /* 6x */ Rts,          Do<Izx, Adc>,  Und,          Und, Und,          Do<Zp, Adc>,  Do<Zp, Mem<Ror>>,  Und, Pla, Do<Imm, Adc>,  Acc<Ror>, Und, Do<Abs, JmpInd>, Do<Abs, Adc>,  Do<Abs, Mem<Ror>>,  Und,
    /* 7x */ Bvs,          Do<IzyR, Adc>, Und,          Und, Und,          Do<Zpx, Adc>, Do<Zpx, Mem<Ror>>, Und, Sei, Do<AbyR, Adc>, Und,      Und, Und,             Do<AbxR, Adc>, Do<AbxW, Mem<Ror>>, Und,
    /* 8x */ Und,          Do<Izx, Sta>,  Und,          Und, Do<Zp, Sty>,  Do<Zp, Sta>,  Do<Zp, Stx>,       Und, Dey, Und,           Txa,      Und, Do<Abs, Sty>,    Do<Abs, Sta>,  Do<Abs, Stx>,       Und,
    /* 9x */ Bcc,          Do<IzyW, Sta>, Und,          Und, Do<Zpx, Sty>, Do<Zpx, Sta>, Do<Zpy, Stx>,      Und, Tya, Do<AbyW, Sta>, Txs,      Und, Und,             Do<AbxW, Sta>, Und,                Und,
    /* Ax */ Do<Imm, Ldy>, Do<Izx, Lda>,  Do<Imm, Ldx>, Und, Do<Zp, Ldy>,  Do<Zp, Lda>,  Do<Zp, Ldx>,       Und, Tay, Do<Imm, Lda>,  Tax,      Und, Do<Abs, Ldy>,    Do<Abs, Lda>,  Do<Abs, Ldx>,       Und,
    /* Bx */ Bcs,          Do<IzyR, Lda>, Und,          Und, Do<Zpx, Ldy>, Do<Zpx, Lda>, Do<Zpy, Ldx>,      Und, Clv, Do<AbyR, Lda>, Tsx,      Und, Do<AbxR, Ldy>,   Do<AbxR, Lda>, Do<AbyR, Ldx>,      Und,
    /* Cx */ Do<Imm, Cpy>, Do<Izx, Cmp>,  Und,          Und, Do<Zp, Cpy>,  Do<Zp, Cmp>,  Do<Zp, Mem<Dec>>,  Und, Iny, Do<Imm, Cmp>,  Dex,      Und, Do<Abs, Cpy>,    Do<Abs, Cmp>,  Do<Abs, Mem<Dec>>,  Und,
    /* Dx */ Bne,          Do<IzyR, Cmp>, Und,          Und, Und,          Do<Zpx, Cmp>, Do<Zpx, Mem<Dec>>, Und, Cld, Do<AbyR, Cmp>, Und,      Und, Und,             Do<AbxR, Cmp>, Do<AbxW, Mem<Dec>>, Und,
    /* Ex */ Do<Imm, Cpx>, Do<Izx, Sbc>,  Und,          Und, Do<Zp, Cpx>,  Do<Zp, Sbc>,  Do<Zp, Mem<Inc>>,  Und, Inx, Do<Imm, Sbc>,  Nop,      Und, Do<Abs, Cpx>,    Do<Abs, Sbc>,  Do<Abs, Mem<Inc>>,  Und,
    /* Fx */ Beq,          Do<IzyR, Sbc>, Und,          Und, Und,          Do<Zpx, Sbc>, Do<Zpx, Mem<Inc>>, Und, Sed, Do<AbyR, Sbc>, Und,      Und, Und,             Do<AbxR, Sbc>, Do<AbxW, Mem<Inc>>, Und,
  };
  // clang-format on

  static uint32_t Execute(C& c) {
    uint8_t opcode = Fetch(c);
    c.cycles = kCycles[opcode];
    kRoutines[opcode](c);
    return c.cycles;
  }

  // Base cycles; 0 marks an undefined opcode.
  // clang-format off
  static constexpr uint8_t kCycles[256] = {
    //        x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    /* 0x */  7, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 0, 4, 6, 0,
    /* 1x */  2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,
    /* 2x */  6, 6, 0, 0, 3, 3, 5, 0, 4, 2, 2, 0, 4, 4, 6, 0,
    /* 3x */  2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,
    /* 4x */  6, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 3, 4, 6, 0,
    /* 5x */  2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,
    /* 6x */  6, 6, 0, 0, 0, 3, 5, 0, 4, 2, 2, 0, 5, 4, 6, 0,
    /* 7x */  2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,
    /* 8x */  0, 6, 0, 0, 3, 3, 3, 0, 2, 0, 2, 0, 4, 4, 4, 0,
    /* 9x */  2, 6, 0, 0, 4, 4, 4, 0, 2, 5, 2, 0, 0, 5, 0, 0,
    /* Ax */  2, 6, 2, 0, 3, 3, 3, 0, 2, 2, 2, 0, 4, 4, 4, 0,
    /* Bx */  2, 5, 0, 0, 4, 4, 4, 0, 2, 4, 2, 0, 4, 4, 4, 0,
    /* Cx */  2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,
    /* Dx */  2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,
    /* Ex */  2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,
    /* Fx */  2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,
  };
  // clang-format on
};

Core<ConsoleBus> cpu;

using Console = Isa<ConsoleBus>;
using Plain = Isa<RamBus>;

}  // namespace

uint32_t ExecuteInstruction() { return Console::Execute(cpu); }

uint32_t ExecuteNmi() {
  Console::Nmi(cpu);
  return kNmiCycles;
}

uint32_t ExecuteReset() {
  Console::Reset(cpu);
  return kResetCycles;
}

Registers GetRegisters() { return cpu.r; }
void SetRegisters(const Registers& registers) { cpu.r = registers; }

uint32_t ExecuteInstruction(Registers& registers, uint8_t* ram) {
  Core<RamBus> c{registers, 0, 0, RamBus{ram}};
  return Plain::Execute(c);
}

uint32_t ExecuteNmi(Registers& registers, uint8_t* ram) {
  Core<RamBus> c{registers, 0, 0, RamBus{ram}};
  Plain::Nmi(c);
  return kNmiCycles;
}

uint32_t ExecuteReset(Registers& registers, uint8_t* ram) {
  Core<RamBus> c{registers, 0, 0, RamBus{ram}};
  Plain::Reset(c);
  return kResetCycles;
}

}  // namespace Cpu6502
