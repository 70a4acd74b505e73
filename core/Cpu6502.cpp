// Cpu6502: an NMOS 6502 with decimal mode, one instruction or a run of them
// per call.
//
// The instruction set is written once, as a template over the bus it runs on,
// and bound at compile time to three buses: the console's with every check
// (MemoryMap::Read and MemoryMap::Write for data accesses and pushes,
// MemoryMap::Fetch for opcode and operand fetches, pulls and zero-page
// pointers; the vectors straight from the memory array), the console's
// common case on the plain array (FastBus, which hands an instruction to the
// first where one of its accesses needs a check; a run of instructions on it
// keeps the registers in locals from one to the next and stops before such
// an instruction), and a plain 64 KB RAM for the conformance suites and
// benchmarks. An opcode indexes two 16x16 tables:
// its base cycle count and its routine, which is an addressing mode followed
// by an operation. The modes set the effective address and add the
// page-crossing cycle where the chip takes it; the operations are short and
// shared by every mode. A switch of 256 cases puts each opcode's routine in
// line with its cycles as a constant, so an instruction costs one jump
// through a table and its own work.
//
// Beside the 151 documented opcodes the table holds the chip's stable
// undocumented ones, which real cartridges use (a BASIC compiler's runtime
// clears carry with ANC): the read-modify-write combinations SLO, RLA, SRE,
// RRA, DCP and ISC, SAX, LAX, ANC, ALR, ARR, SBX, LAS, SBC #imm 0xEB and the
// NOPs of one to three bytes, each in every mode and with the cycles the chip
// has. Nineteen opcodes stay undefined, one-byte no-ops of 0 cycles: the
// twelve JAMs, which lock the chip, and the seven whose results hang on the
// chip's analogue behaviour (see Und).
#include "Cpu6502.h"

#include <type_traits>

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

// The registers as the instructions keep them: N and Z apart from P, as
// the last value that set them (N is its bit 7, Z is set when it is 0), so
// that the many instructions that set both store a byte twice instead of
// merging two bits into P; P is put together only where it is pushed or read.
struct State {
  uint8_t a, x, y, s;
  uint8_t p;  // C, I, D, B, bit 5 and V; its N and Z bits are not kept up
  uint8_t n, z;
  uint16_t pc;
};

State FromRegisters(const Registers& r) {
  return {r.a, r.x, r.y, r.s, r.p, r.p, uint8_t(~r.p & FLAG_Z), r.pc};
}

uint8_t Status(const State& r) {
  return uint8_t((r.p & ~(FLAG_N | FLAG_Z)) | (r.n & FLAG_N) | (r.z ? 0 : FLAG_Z));
}

Registers ToRegisters(const State& r) { return {r.a, r.x, r.y, Status(r), r.s, r.pc}; }

// The console's bus, with every side effect of the memory map, and the
// console's own registers. Fetches (opcodes, operands, the stack and
// zero-page pointers) never reach a register with read side effects, so they
// read the memory array without the bus's register test.
struct ConsoleBus {
  using Registers = State;
  uint8_t Read(uint16_t address) const { return MemoryMap::Read(address); }
  uint8_t Fetch(uint16_t address) const { return MemoryMap::Fetch(address); }
  void Write(uint16_t address, uint8_t data) const { MemoryMap::Write(address, data); }
  const uint8_t* Vectors() const { return MemoryMap::Ram(); }
};

// The console's bus for the common case. Each instruction checks first
// whether its accesses are plain ones (MemoryMap::IsPlainRead, IsPlainWrite):
// if so it makes them straight on the array; if not, it stops before it has
// changed anything (PC lives in the instruction until its end) and marks
// itself to be run again from its start on ConsoleBus. So the common
// instructions call nothing and keep what they need in the processor's
// registers. BRK and the undocumented opcodes go to ConsoleBus at once.
struct FastBus {
  using Registers = State;
  bool again = false;  // run the instruction again on ConsoleBus
  uint8_t Read(uint16_t address) const { return MemoryMap::Fetch(address); }
  uint8_t Fetch(uint16_t address) const { return MemoryMap::Fetch(address); }
  void Write(uint16_t address, uint8_t data) const { MemoryMap::WritePlain(address, data); }
  const uint8_t* Vectors() const { return MemoryMap::Ram(); }
};

// 64 KB of RAM with no side effects on any address, and the caller's
// registers, used in place, P and all.
struct RamBus {
  using Registers = Cpu6502::Registers;
  uint8_t* ram;
  uint8_t Read(uint16_t address) const { return ram[address]; }
  uint8_t Fetch(uint16_t address) const { return ram[address]; }
  void Write(uint16_t address, uint8_t data) const { ram[address] = data; }
  const uint8_t* Vectors() const { return ram; }
};

// Every piece of an instruction is put in line into the instruction's case
// of the dispatch switch: the compiler's own budget gives up long before
// 256 cases are done.
#define TAVORO_INLINE [[gnu::always_inline]] inline
// A call made a jump. GCC does so by itself; clang does where demanded, and
// for MIPS only where its back end was asked to (the toolchain file).
#if defined(__clang__) && (!defined(__mips__) || defined(TAVORO_MIPS_TAIL_CALLS))
#define TAVORO_TAIL_CALL [[clang::musttail]]
#else
#define TAVORO_TAIL_CALL
#endif

// The console's undefined opcodes, counted by Und.
UndefinedRun undefinedRun;

// The registers and the instruction in progress. One lives for one
// instruction, so that the effective address and the cycle count stay in the
// processor's registers.
template <class Bus>
struct Core {
  typename Bus::Registers& r;
  uint16_t ea;      // effective address of the instruction in progress
  uint32_t cycles;  // cycles of the instruction in progress
  Bus bus;
  // The operand is the instruction's own byte or lies in zero page, where no
  // register has read side effects: a plain read, as a fetch. Set by the
  // addressing mode, so a constant in each instruction's code.
  bool plainRead = false;
  // PC as the instruction moves it, stored into the registers at its end.
  uint16_t pc = r.pc;
};

template <class Bus>
struct Isa {
  using C = Core<Bus>;
  using Routine = void (*)(C&);
  using Modify = uint8_t (*)(C&, uint8_t);
  using Combine = void (*)(C&, uint8_t);

  // ---- Helpers ----

  TAVORO_INLINE static uint8_t Fetch(C& c) { return c.bus.Fetch(c.pc++); }
  TAVORO_INLINE static uint16_t Fetch16(C& c) {
    uint8_t lo = Fetch(c);
    return uint16_t(lo | Fetch(c) << 8);
  }
  TAVORO_INLINE static uint16_t Vector(C& c, uint16_t address) {
    const uint8_t* m = c.bus.Vectors();
    return uint16_t(m[address] | m[address + 1] << 8);
  }
  TAVORO_INLINE static void Push(C& c, uint8_t v) {
    const uint16_t address = uint16_t(kStackPage + c.r.s--);
    if constexpr (kFast)
      MemoryMap::WriteMirroredRam(address, v);  // checked before: PushesPlain, Jsr
    else
      c.bus.Write(address, v);
  }
  TAVORO_INLINE static uint8_t Pull(C& c) { return c.bus.Fetch(uint16_t(kStackPage + ++c.r.s)); }
  TAVORO_INLINE static void SetFlag(C& c, uint8_t flag, bool on) {
    c.r.p = on ? uint8_t(c.r.p | flag) : uint8_t(c.r.p & ~flag);
  }
  // N and Z on the console's State, or in P on the caller's registers.
  static constexpr bool kApart = std::is_same<typename Bus::Registers, State>::value;
  // The console's common case (FastBus), whose instructions go to ConsoleBus
  // for whatever needs the bus's checks.
  static constexpr bool kFast = std::is_same<Bus, FastBus>::value;
  // N from bit 7 of v, Z from v == 0.
  TAVORO_INLINE static void SetN(C& c, uint8_t v) {
    if constexpr (kApart)
      c.r.n = v;
    else
      c.r.p = uint8_t((c.r.p & ~FLAG_N) | (v & FLAG_N));
  }
  TAVORO_INLINE static void SetZ(C& c, uint8_t v) {
    if constexpr (kApart)
      c.r.z = v;
    else
      c.r.p = uint8_t((c.r.p & ~FLAG_Z) | (v ? 0 : FLAG_Z));
  }
  TAVORO_INLINE static uint8_t SetZN(C& c, uint8_t v) {
    if constexpr (kApart)
      c.r.n = c.r.z = v;
    else
      c.r.p = uint8_t((c.r.p & ~(FLAG_Z | FLAG_N)) | (v & FLAG_N) | (v ? 0 : FLAG_Z));
    return v;
  }
  // The whole of P, as pushed or pulled.
  TAVORO_INLINE static uint8_t GetP(C& c) {
    if constexpr (kApart) return Status(c.r);
    return c.r.p;
  }
  TAVORO_INLINE static void SetP(C& c, uint8_t p) {
    c.r.p = p;
    if constexpr (kApart) {
      c.r.n = p;
      c.r.z = uint8_t(~p & FLAG_Z);
    }
  }
  template <uint8_t kFlag>
  TAVORO_INLINE static bool IsSet(C& c) {
    if constexpr (kApart && kFlag == FLAG_N) return c.r.n & FLAG_N;
    if constexpr (kApart && kFlag == FLAG_Z) return c.r.z == 0;
    return c.r.p & kFlag;
  }
  TAVORO_INLINE static uint8_t Operand(C& c) { return c.plainRead ? c.bus.Fetch(c.ea) : c.bus.Read(c.ea); }
  // Indexing adds a cycle when the carry reaches the high byte, for reads only.
  template <bool kPagePenalty>
  TAVORO_INLINE static void Index(C& c, uint16_t base, uint8_t index) {
    c.ea = uint16_t(base + index);
    if (kPagePenalty && ((base ^ c.ea) & 0xFF00)) ++c.cycles;
  }
  // A pointer in zero page at 0xFF takes its high byte from 0x0100.
  TAVORO_INLINE static uint16_t Pointer(C& c, uint8_t zp) {
    uint8_t lo = c.bus.Fetch(zp);
    return uint16_t(lo | c.bus.Fetch(uint16_t(zp + 1)) << 8);
  }

  // ---- Addressing modes ----

  TAVORO_INLINE static void Imm(C& c) {
    c.ea = c.pc++;
    c.plainRead = true;
  }
  TAVORO_INLINE static void Zp(C& c) {
    c.ea = Fetch(c);
    c.plainRead = true;
  }
  TAVORO_INLINE static void Zpx(C& c) {
    c.ea = uint8_t(Fetch(c) + c.r.x);
    c.plainRead = true;
  }
  TAVORO_INLINE static void Zpy(C& c) {
    c.ea = uint8_t(Fetch(c) + c.r.y);
    c.plainRead = true;
  }
  TAVORO_INLINE static void Abs(C& c) { c.ea = Fetch16(c); }
  template <bool kPagePenalty>
  TAVORO_INLINE static void Abx(C& c) { Index<kPagePenalty>(c, Fetch16(c), c.r.x); }
  template <bool kPagePenalty>
  TAVORO_INLINE static void Aby(C& c) { Index<kPagePenalty>(c, Fetch16(c), c.r.y); }
  TAVORO_INLINE static void Izx(C& c) { c.ea = Pointer(c, uint8_t(Fetch(c) + c.r.x)); }
  template <bool kPagePenalty>
  TAVORO_INLINE static void Izy(C& c) { Index<kPagePenalty>(c, Pointer(c, Fetch(c)), c.r.y); }

  // For the table: reads (R) take the page-crossing cycle, stores and
  // read-modify-write instructions (W) never do.
  static constexpr Routine AbxR = Abx<true>, AbxW = Abx<false>;
  static constexpr Routine AbyR = Aby<true>, AbyW = Aby<false>;
  static constexpr Routine IzyR = Izy<true>, IzyW = Izy<false>;

  // ---- Operations ----

  TAVORO_INLINE static void Lda(C& c) { c.r.a = SetZN(c, Operand(c)); }
  TAVORO_INLINE static void Ldx(C& c) { c.r.x = SetZN(c, Operand(c)); }
  TAVORO_INLINE static void Ldy(C& c) { c.r.y = SetZN(c, Operand(c)); }
  // A write to the effective address; on FastBus one checked before (Do),
  // to zero page's RAM without the page table.
  TAVORO_INLINE static void Store(C& c, uint8_t v) {
    if (kFast && c.plainRead)
      MemoryMap::WriteMirroredRam(c.ea, v);
    else
      c.bus.Write(c.ea, v);
  }
  TAVORO_INLINE static void Sta(C& c) { Store(c, c.r.a); }
  TAVORO_INLINE static void Stx(C& c) { Store(c, c.r.x); }
  TAVORO_INLINE static void Sty(C& c) { Store(c, c.r.y); }
  TAVORO_INLINE static void OrWith(C& c, uint8_t m) { c.r.a = SetZN(c, c.r.a | m); }
  TAVORO_INLINE static void AndWith(C& c, uint8_t m) { c.r.a = SetZN(c, c.r.a & m); }
  TAVORO_INLINE static void EorWith(C& c, uint8_t m) { c.r.a = SetZN(c, c.r.a ^ m); }
  TAVORO_INLINE static void Ora(C& c) { OrWith(c, Operand(c)); }
  TAVORO_INLINE static void And(C& c) { AndWith(c, Operand(c)); }
  TAVORO_INLINE static void Eor(C& c) { EorWith(c, Operand(c)); }
  TAVORO_INLINE static void Bit(C& c) {
    uint8_t m = Operand(c);
    c.r.p = uint8_t((c.r.p & ~FLAG_V) | (m & FLAG_V));
    SetN(c, m);
    SetZ(c, c.r.a & m);
  }
  TAVORO_INLINE static void Compare(C& c, uint8_t reg, uint8_t m) {
    SetFlag(c, FLAG_C, reg >= m);
    SetZN(c, uint8_t(reg - m));
  }
  TAVORO_INLINE static void Cmp(C& c) { Compare(c, c.r.a, Operand(c)); }
  TAVORO_INLINE static void Cpx(C& c) { Compare(c, c.r.x, Operand(c)); }
  TAVORO_INLINE static void Cpy(C& c) { Compare(c, c.r.y, Operand(c)); }

  TAVORO_INLINE static void AddWithCarry(C& c, uint8_t m) {
    uint8_t a = c.r.a;
    unsigned carry = c.r.p & FLAG_C;
    unsigned sum = a + m + carry;
    // Z follows the binary sum in both modes, as on the NMOS chip.
    SetZ(c, uint8_t(sum));
    if (!(c.r.p & FLAG_D)) {
      SetFlag(c, FLAG_C, sum > 0xFF);
      SetFlag(c, FLAG_V, (sum ^ a) & ~(m ^ a) & 0x80);
      SetN(c, uint8_t(sum));
      c.r.a = uint8_t(sum);
      return;
    }
    // Decimal: N and V are taken between the two digit adjustments.
    unsigned lo = (a & 0x0F) + (m & 0x0F) + carry;
    unsigned hi = (a >> 4) + (m >> 4);
    if (lo > 9) lo += 6, hi += 1;
    SetN(c, uint8_t(hi << 4));  // bit 3 of the high digit
    SetFlag(c, FLAG_V, ~(a ^ m) & ((hi << 4) ^ a) & 0x80);
    SetFlag(c, FLAG_C, hi > 9);
    if (hi > 9) hi += 6;
    c.r.a = uint8_t(hi << 4 | (lo & 0x0F));
  }
  TAVORO_INLINE static void SubtractWithBorrow(C& c, uint8_t m) {
    uint8_t a = c.r.a;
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
  TAVORO_INLINE static void Adc(C& c) { AddWithCarry(c, Operand(c)); }
  TAVORO_INLINE static void Sbc(C& c) { SubtractWithBorrow(c, Operand(c)); }

  // Shifts, rotates, increments and decrements, on A or on memory.
  TAVORO_INLINE static uint8_t Asl(C& c, uint8_t v) {
    SetFlag(c, FLAG_C, v & 0x80);
    return SetZN(c, uint8_t(v << 1));
  }
  TAVORO_INLINE static uint8_t Lsr(C& c, uint8_t v) {
    SetFlag(c, FLAG_C, v & 0x01);
    return SetZN(c, uint8_t(v >> 1));
  }
  TAVORO_INLINE static uint8_t Rol(C& c, uint8_t v) {
    uint8_t in = c.r.p & FLAG_C;
    SetFlag(c, FLAG_C, v & 0x80);
    return SetZN(c, uint8_t(v << 1 | in));
  }
  TAVORO_INLINE static uint8_t Ror(C& c, uint8_t v) {
    uint8_t in = uint8_t((c.r.p & FLAG_C) << 7);
    SetFlag(c, FLAG_C, v & 0x01);
    return SetZN(c, uint8_t(v >> 1 | in));
  }
  TAVORO_INLINE static uint8_t Inc(C& c, uint8_t v) { return SetZN(c, uint8_t(v + 1)); }
  TAVORO_INLINE static uint8_t Dec(C& c, uint8_t v) { return SetZN(c, uint8_t(v - 1)); }
  template <Modify kOp>
  TAVORO_INLINE static void Acc(C& c) { c.r.a = kOp(c, c.r.a); }
  // Read once, write once.
  template <Modify kOp>
  TAVORO_INLINE static void Mem(C& c) { Store(c, kOp(c, Operand(c))); }

  TAVORO_INLINE static void Tax(C& c) { c.r.x = SetZN(c, c.r.a); }
  TAVORO_INLINE static void Tay(C& c) { c.r.y = SetZN(c, c.r.a); }
  TAVORO_INLINE static void Txa(C& c) { c.r.a = SetZN(c, c.r.x); }
  TAVORO_INLINE static void Tya(C& c) { c.r.a = SetZN(c, c.r.y); }
  TAVORO_INLINE static void Tsx(C& c) { c.r.x = SetZN(c, c.r.s); }
  TAVORO_INLINE static void Txs(C& c) { c.r.s = c.r.x; }
  TAVORO_INLINE static void Inx(C& c) { c.r.x = Inc(c, c.r.x); }
  TAVORO_INLINE static void Iny(C& c) { c.r.y = Inc(c, c.r.y); }
  TAVORO_INLINE static void Dex(C& c) { c.r.x = Dec(c, c.r.x); }
  TAVORO_INLINE static void Dey(C& c) { c.r.y = Dec(c, c.r.y); }
  template <uint8_t kFlag>
  TAVORO_INLINE static void Clear(C& c) { c.r.p &= uint8_t(~kFlag); }
  template <uint8_t kFlag>
  TAVORO_INLINE static void Set(C& c) { c.r.p |= kFlag; }
  static constexpr Routine Clc = Clear<FLAG_C>, Cli = Clear<FLAG_I>, Clv = Clear<FLAG_V>;
  static constexpr Routine Cld = Clear<FLAG_D>, Sec = Set<FLAG_C>, Sei = Set<FLAG_I>;
  static constexpr Routine Sed = Set<FLAG_D>;
  TAVORO_INLINE static void Nop(C&) {}

  // Taken: +1, or +2 when the target lies in another page.
  template <uint8_t kFlag, bool kWhenSet>
  TAVORO_INLINE static void Branch(C& c) {
    int8_t offset = int8_t(Fetch(c));
    if (IsSet<kFlag>(c) != kWhenSet) return;
    uint16_t target = uint16_t(c.pc + offset);
    c.cycles += ((target ^ c.pc) & 0xFF00) ? 2 : 1;
    c.pc = target;
  }

  static constexpr Routine Bpl = Branch<FLAG_N, false>, Bmi = Branch<FLAG_N, true>;
  static constexpr Routine Bvc = Branch<FLAG_V, false>, Bvs = Branch<FLAG_V, true>;
  static constexpr Routine Bcc = Branch<FLAG_C, false>, Bcs = Branch<FLAG_C, true>;
  static constexpr Routine Bne = Branch<FLAG_Z, false>, Beq = Branch<FLAG_Z, true>;

  // Status pushes: PHP and BRK push bits 4 and 5 set, an interrupt bit 5 only.
  // On FastBus: the push is a plain write, or the instruction goes again.
  TAVORO_INLINE static bool PushesPlain(C& c) {
    if constexpr (kFast) {
      if (MemoryMap::IsMirroredRam(uint16_t(kStackPage + c.r.s))) return true;
      c.bus.again = true;
      return false;
    }
    return true;
  }
  TAVORO_INLINE static void Pha(C& c) {
    if (PushesPlain(c)) Push(c, c.r.a);
  }
  TAVORO_INLINE static void Php(C& c) {
    if (PushesPlain(c)) Push(c, GetP(c) | FLAG_B | FLAG_U);
  }
  TAVORO_INLINE static void Pla(C& c) { c.r.a = SetZN(c, Pull(c)); }
  TAVORO_INLINE static void Plp(C& c) { SetP(c, Pull(c)); }
  TAVORO_INLINE static void Jmp(C& c) { c.pc = c.ea; }
  // The pointer's high byte comes from the next address, across a page end.
  TAVORO_INLINE static void JmpInd(C& c) {
    if constexpr (kFast) {
      if (!MemoryMap::IsPlainRead(c.ea) || !MemoryMap::IsPlainRead(uint16_t(c.ea + 1))) {
        c.bus.again = true;
        return;
      }
    }
    uint8_t lo = c.bus.Read(c.ea);
    c.pc = uint16_t(lo | c.bus.Read(uint16_t(c.ea + 1)) << 8);
  }
  // The chip pushes the return address between the two operand fetches, so a
  // push onto the operand's own high byte changes the target.
  TAVORO_INLINE static void Jsr(C& c) {
    if constexpr (kFast) {
      if (!MemoryMap::IsMirroredRam(uint16_t(kStackPage + c.r.s)) ||
          !MemoryMap::IsMirroredRam(uint16_t(kStackPage + uint8_t(c.r.s - 1)))) {
        c.bus.again = true;
        return;
      }
    }
    uint8_t lo = Fetch(c);
    Push(c, uint8_t(c.pc >> 8));
    Push(c, uint8_t(c.pc));
    c.pc = uint16_t(lo | c.bus.Fetch(c.pc) << 8);
  }
  TAVORO_INLINE static void Rts(C& c) {
    uint8_t lo = Pull(c);
    c.pc = uint16_t((lo | Pull(c) << 8) + 1);
  }
  TAVORO_INLINE static void Rti(C& c) {
    SetP(c, Pull(c));
    uint8_t lo = Pull(c);
    c.pc = uint16_t(lo | Pull(c) << 8);
  }
  TAVORO_INLINE static void Brk(C& c) {
    if constexpr (kFast) {
      c.bus.again = true;
      return;
    }
    ++c.pc;  // the byte after BRK is skipped
    c.r.p |= FLAG_B;
    Push(c, uint8_t(c.pc >> 8));
    Push(c, uint8_t(c.pc));
    Push(c, GetP(c) | FLAG_U);
    c.r.p |= FLAG_I;
    c.pc = Vector(c, kIrqVector);
  }
  TAVORO_INLINE static void Nmi(C& c) {
    Push(c, uint8_t(c.pc >> 8));
    Push(c, uint8_t(c.pc));
    c.r.p &= uint8_t(~FLAG_B);
    Push(c, GetP(c) | FLAG_U);
    c.r.p |= FLAG_I;
    c.pc = c.r.pc = Vector(c, kNmiVector);
  }
  TAVORO_INLINE static void Reset(C& c) {
    SetP(c, kResetStatus);
    c.pc = c.r.pc = Vector(c, kResetVector);
  }

  // ---- The chip's stable undocumented operations ----

  // A read-modify-write of memory (read once, write once, no page-crossing
  // cycle) whose written value then meets A: SLO, RLA, SRE, RRA, DCP, ISC.
  template <Modify kModify, Combine kCombine>
  TAVORO_INLINE static void Rmw(C& c) {
    uint8_t v = kModify(c, Operand(c));
    c.bus.Write(c.ea, v);
    kCombine(c, v);
  }
  TAVORO_INLINE static void CompareA(C& c, uint8_t m) { Compare(c, c.r.a, m); }
  static constexpr Routine Slo = Rmw<Asl, OrWith>, Rla = Rmw<Rol, AndWith>;
  static constexpr Routine Sre = Rmw<Lsr, EorWith>, Rra = Rmw<Ror, AddWithCarry>;
  static constexpr Routine Dcp = Rmw<Dec, CompareA>, Isc = Rmw<Inc, SubtractWithBorrow>;

  TAVORO_INLINE static void Sax(C& c) { c.bus.Write(c.ea, uint8_t(c.r.a & c.r.x)); }
  TAVORO_INLINE static void Lax(C& c) { c.r.a = c.r.x = SetZN(c, Operand(c)); }
  TAVORO_INLINE static void Las(C& c) { c.r.a = c.r.x = c.r.s = SetZN(c, uint8_t(Operand(c) & c.r.s)); }
  TAVORO_INLINE static void Anc(C& c) {
    AndWith(c, Operand(c));
    SetFlag(c, FLAG_C, c.r.a & 0x80);
  }
  TAVORO_INLINE static void Alr(C& c) { c.r.a = Lsr(c, uint8_t(c.r.a & Operand(c))); }
  // X = (A AND X) - operand, with CMP's flags; no borrow in, no decimal mode.
  TAVORO_INLINE static void Sbx(C& c) {
    uint8_t ax = uint8_t(c.r.a & c.r.x), m = Operand(c);
    Compare(c, ax, m);
    c.r.x = uint8_t(ax - m);
  }
  // AND, then ROR A with flags from the adder. Binary: C is bit 6 of the
  // result, V bit 6 XOR bit 5. Decimal: N and Z from the rotated value, V when
  // bit 6 changed; a digit of the AND's result that passes 5 with its low bit
  // added again adds 6 to that digit of the rotated value, and the high digit
  // sets C that way.
  TAVORO_INLINE static void Arr(C& c) {
    uint8_t t = uint8_t(c.r.a & Operand(c));
    uint8_t v = SetZN(c, uint8_t(t >> 1 | (c.r.p & FLAG_C) << 7));
    if (!(c.r.p & FLAG_D)) {
      SetFlag(c, FLAG_C, v & 0x40);
      SetFlag(c, FLAG_V, (v ^ v << 1) & 0x40);
      c.r.a = v;
      return;
    }
    SetFlag(c, FLAG_V, (t ^ v) & 0x40);
    if ((t & 0x0F) + (t & 0x01) > 0x05) v = uint8_t((v & 0xF0) | ((v + 0x06) & 0x0F));
    bool high = (t & 0xF0) + (t & 0x10) > 0x50;
    SetFlag(c, FLAG_C, high);
    c.r.a = high ? uint8_t(v + 0x60) : v;
  }
  // The NOPs with an operand read it, or the memory it points to, as the chip
  // does, and drop it.
  TAVORO_INLINE static void NopRead(C& c) { (void)Operand(c); }

  // Undefined here: a one-byte no-op of 0 cycles. The JAMs lock the chip until
  // a reset (the frame loop ends a line's run of zero-cycle opcodes instead);
  // XAA/ANE 0x8B, LXA 0xAB, SHA 0x93 0x9F, TAS 0x9B, SHY 0x9C and SHX 0x9E
  // give results that hang on the chip's analogue behaviour (a constant that
  // varies from chip to chip, an AND with an address byte that breaks when the
  // index crosses a page). On the console's bus each one is counted.
  TAVORO_INLINE static void Und(C& c) {
    if constexpr (kFast) c.bus.again = true;
    if constexpr (std::is_same<Bus, ConsoleBus>::value) CountUndefined(uint16_t(c.pc - 1));
  }
  [[gnu::cold, gnu::noinline]] static void CountUndefined(uint16_t pc) {
    undefinedRun = {undefinedRun.count + 1, pc, MemoryMap::Ram()[pc]};
  }
  static constexpr Routine Jam = Und;

  // What an operation does with its effective address.
  template <Routine kOp>
  static constexpr bool kWrites = kOp == Sta || kOp == Stx || kOp == Sty || kOp == Mem<Asl> ||
                                  kOp == Mem<Lsr> || kOp == Mem<Rol> || kOp == Mem<Ror> ||
                                  kOp == Mem<Inc> || kOp == Mem<Dec>;
  template <Routine kOp>
  static constexpr bool kReads = !(kOp == Sta || kOp == Stx || kOp == Sty || kOp == Jmp || kOp == JmpInd);

  template <Routine kMode, Routine kOp>
  TAVORO_INLINE static void Do(C& c) {
    kMode(c);
    if constexpr (kFast) {
      if ((kReads<kOp> && !c.plainRead && !MemoryMap::IsPlainRead(c.ea)) ||
          (kWrites<kOp> && !(c.plainRead ? MemoryMap::IsMirroredRam(c.ea) : MemoryMap::IsPlainWrite(c.ea)))) {
        c.bus.again = true;
        return;
      }
    }
    kOp(c);
  }
  // The same for an undocumented opcode, rare in real programs: kept out of
  // line and out of the way, on its own copy of the instruction in progress,
  // so that the dispatch's own copy never leaves the processor's registers.
  template <Routine kMode, Routine kOp>
  [[gnu::cold, gnu::noinline]] static uint32_t RareBody(typename Bus::Registers& r, uint32_t cycles, Bus bus) {
    C c{r, 0, cycles, bus};
    kMode(c);
    kOp(c);
    r.pc = c.pc;
    return c.cycles;
  }
  template <Routine kMode, Routine kOp>
  TAVORO_INLINE static void Rare(C& c) {
    if constexpr (kFast)
      c.bus.again = true;
    else
    {
      c.r.pc = c.pc;
      c.cycles = RareBody<kMode, kOp>(c.r, c.cycles, c.bus);
      c.pc = c.r.pc;
    }
  }

  // clang-format off
  static constexpr Routine kRoutines[256] = {
    //       x0                  x1             x2                  x3               x4                  x5            x6                 x7              x8   x9                  xA        xB               xC                   xD             xE                  xF
    /* 0x */ Brk,                Do<Izx, Ora>,  Jam,                Rare<Izx, Slo>,  Rare<Zp, NopRead>,  Do<Zp, Ora>,  Do<Zp, Mem<Asl>>,  Rare<Zp, Slo>,  Php, Do<Imm, Ora>,       Acc<Asl>, Rare<Imm, Anc>,  Rare<Abs, NopRead>,  Do<Abs, Ora>,  Do<Abs, Mem<Asl>>,  Rare<Abs, Slo>,
    /* 1x */ Bpl,                Do<IzyR, Ora>, Jam,                Rare<IzyW, Slo>, Rare<Zpx, NopRead>, Do<Zpx, Ora>, Do<Zpx, Mem<Asl>>, Rare<Zpx, Slo>, Clc, Do<AbyR, Ora>,      Nop,      Rare<AbyW, Slo>, Rare<AbxR, NopRead>, Do<AbxR, Ora>, Do<AbxW, Mem<Asl>>, Rare<AbxW, Slo>,
    /* 2x */ Jsr,                Do<Izx, And>,  Jam,                Rare<Izx, Rla>,  Do<Zp, Bit>,        Do<Zp, And>,  Do<Zp, Mem<Rol>>,  Rare<Zp, Rla>,  Plp, Do<Imm, And>,       Acc<Rol>, Rare<Imm, Anc>,  Do<Abs, Bit>,        Do<Abs, And>,  Do<Abs, Mem<Rol>>,  Rare<Abs, Rla>,
    /* 3x */ Bmi,                Do<IzyR, And>, Jam,                Rare<IzyW, Rla>, Rare<Zpx, NopRead>, Do<Zpx, And>, Do<Zpx, Mem<Rol>>, Rare<Zpx, Rla>, Sec, Do<AbyR, And>,      Nop,      Rare<AbyW, Rla>, Rare<AbxR, NopRead>, Do<AbxR, And>, Do<AbxW, Mem<Rol>>, Rare<AbxW, Rla>,
    /* 4x */ Rti,                Do<Izx, Eor>,  Jam,                Rare<Izx, Sre>,  Rare<Zp, NopRead>,  Do<Zp, Eor>,  Do<Zp, Mem<Lsr>>,  Rare<Zp, Sre>,  Pha, Do<Imm, Eor>,       Acc<Lsr>, Rare<Imm, Alr>,  Do<Abs, Jmp>,        Do<Abs, Eor>,  Do<Abs, Mem<Lsr>>,  Rare<Abs, Sre>,
    /* 5x */ Bvc,                Do<IzyR, Eor>, Jam,                Rare<IzyW, Sre>, Rare<Zpx, NopRead>, Do<Zpx, Eor>, Do<Zpx, Mem<Lsr>>, Rare<Zpx, Sre>, Cli, Do<AbyR, Eor>,      Nop,      Rare<AbyW, Sre>, Rare<AbxR, NopRead>, Do<AbxR, Eor>, Do<AbxW, Mem<Lsr>>, Rare<AbxW, Sre>,
    /* 6x */ Rts,                Do<Izx, Adc>,  Jam,                Rare<Izx, Rra>,  Rare<Zp, NopRead>,  Do<Zp, Adc>,  Do<Zp, Mem<Ror>>,  Rare<Zp, Rra>,  Pla, Do<Imm, Adc>,       Acc<Ror>, Rare<Imm, Arr>,  Do<Abs, JmpInd>,     Do<Abs, Adc>,  Do<Abs, Mem<Ror>>,  Rare<Abs, Rra>,
    /* 7x */ Bvs,                Do<IzyR, Adc>, Jam,                Rare<IzyW, Rra>, Rare<Zpx, NopRead>, Do<Zpx, Adc>, Do<Zpx, Mem<Ror>>, Rare<Zpx, Rra>, Sei, Do<AbyR, Adc>,      Nop,      Rare<AbyW, Rra>, Rare<AbxR, NopRead>, Do<AbxR, Adc>, Do<AbxW, Mem<Ror>>, Rare<AbxW, Rra>,
    /* 8x */ Rare<Imm, NopRead>, Do<Izx, Sta>,  Rare<Imm, NopRead>, Rare<Izx, Sax>,  Do<Zp, Sty>,        Do<Zp, Sta>,  Do<Zp, Stx>,       Rare<Zp, Sax>,  Dey, Rare<Imm, NopRead>, Txa,      Und,             Do<Abs, Sty>,        Do<Abs, Sta>,  Do<Abs, Stx>,       Rare<Abs, Sax>,
    /* 9x */ Bcc,                Do<IzyW, Sta>, Jam,                Und,             Do<Zpx, Sty>,       Do<Zpx, Sta>, Do<Zpy, Stx>,      Rare<Zpy, Sax>, Tya, Do<AbyW, Sta>,      Txs,      Und,             Und,                 Do<AbxW, Sta>, Und,                Und,
    /* Ax */ Do<Imm, Ldy>,       Do<Izx, Lda>,  Do<Imm, Ldx>,       Rare<Izx, Lax>,  Do<Zp, Ldy>,        Do<Zp, Lda>,  Do<Zp, Ldx>,       Rare<Zp, Lax>,  Tay, Do<Imm, Lda>,       Tax,      Und,             Do<Abs, Ldy>,        Do<Abs, Lda>,  Do<Abs, Ldx>,       Rare<Abs, Lax>,
    /* Bx */ Bcs,                Do<IzyR, Lda>, Jam,                Rare<IzyR, Lax>, Do<Zpx, Ldy>,       Do<Zpx, Lda>, Do<Zpy, Ldx>,      Rare<Zpy, Lax>, Clv, Do<AbyR, Lda>,      Tsx,      Rare<AbyR, Las>, Do<AbxR, Ldy>,       Do<AbxR, Lda>, Do<AbyR, Ldx>,      Rare<AbyR, Lax>,
    /* Cx */ Do<Imm, Cpy>,       Do<Izx, Cmp>,  Rare<Imm, NopRead>, Rare<Izx, Dcp>,  Do<Zp, Cpy>,        Do<Zp, Cmp>,  Do<Zp, Mem<Dec>>,  Rare<Zp, Dcp>,  Iny, Do<Imm, Cmp>,       Dex,      Rare<Imm, Sbx>,  Do<Abs, Cpy>,        Do<Abs, Cmp>,  Do<Abs, Mem<Dec>>,  Rare<Abs, Dcp>,
    /* Dx */ Bne,                Do<IzyR, Cmp>, Jam,                Rare<IzyW, Dcp>, Rare<Zpx, NopRead>, Do<Zpx, Cmp>, Do<Zpx, Mem<Dec>>, Rare<Zpx, Dcp>, Cld, Do<AbyR, Cmp>,      Nop,      Rare<AbyW, Dcp>, Rare<AbxR, NopRead>, Do<AbxR, Cmp>, Do<AbxW, Mem<Dec>>, Rare<AbxW, Dcp>,
    /* Ex */ Do<Imm, Cpx>,       Do<Izx, Sbc>,  Rare<Imm, NopRead>, Rare<Izx, Isc>,  Do<Zp, Cpx>,        Do<Zp, Sbc>,  Do<Zp, Mem<Inc>>,  Rare<Zp, Isc>,  Inx, Do<Imm, Sbc>,       Nop,      Rare<Imm, Sbc>,  Do<Abs, Cpx>,        Do<Abs, Sbc>,  Do<Abs, Mem<Inc>>,  Rare<Abs, Isc>,
    /* Fx */ Beq,                Do<IzyR, Sbc>, Jam,                Rare<IzyW, Isc>, Rare<Zpx, NopRead>, Do<Zpx, Sbc>, Do<Zpx, Mem<Inc>>, Rare<Zpx, Isc>, Sed, Do<AbyR, Sbc>,      Nop,      Rare<AbyW, Isc>, Rare<AbxR, NopRead>, Do<AbxR, Sbc>, Do<AbxW, Mem<Inc>>, Rare<AbxW, Isc>,
  };
  // clang-format on

  // One opcode with everything known at compile time: its routine called
  // directly (and so inlined), its base cycles a constant.
  template <uint8_t kOpcode>
  TAVORO_INLINE static uint32_t Run(C& c) {
    c.cycles = kCycles[kOpcode];
    kRoutines[kOpcode](c);
    if constexpr (kFast) {
      if (c.bus.again) return 0;  // nothing done: ConsoleBus runs it
    }
    c.r.pc = c.pc;
    return c.cycles;
  }

  // A switch over the opcode, which the compiler makes one jump through a
  // table of 256 entries, each an instruction's code in line.
  TAVORO_INLINE static uint32_t Execute(C& c) {
#define TAVORO_OPCODE(n) \
  case n:                \
    return Run<n>(c);
#define TAVORO_ROW(h)                                                                            \
  TAVORO_OPCODE(h * 16 + 0x0) TAVORO_OPCODE(h * 16 + 0x1) TAVORO_OPCODE(h * 16 + 0x2)           \
  TAVORO_OPCODE(h * 16 + 0x3) TAVORO_OPCODE(h * 16 + 0x4) TAVORO_OPCODE(h * 16 + 0x5)           \
  TAVORO_OPCODE(h * 16 + 0x6) TAVORO_OPCODE(h * 16 + 0x7) TAVORO_OPCODE(h * 16 + 0x8)           \
  TAVORO_OPCODE(h * 16 + 0x9) TAVORO_OPCODE(h * 16 + 0xA) TAVORO_OPCODE(h * 16 + 0xB)           \
  TAVORO_OPCODE(h * 16 + 0xC) TAVORO_OPCODE(h * 16 + 0xD) TAVORO_OPCODE(h * 16 + 0xE)           \
  TAVORO_OPCODE(h * 16 + 0xF)
    switch (Fetch(c)) {
      TAVORO_ROW(0x0) TAVORO_ROW(0x1) TAVORO_ROW(0x2) TAVORO_ROW(0x3)
      TAVORO_ROW(0x4) TAVORO_ROW(0x5) TAVORO_ROW(0x6) TAVORO_ROW(0x7)
      TAVORO_ROW(0x8) TAVORO_ROW(0x9) TAVORO_ROW(0xA) TAVORO_ROW(0xB)
      TAVORO_ROW(0xC) TAVORO_ROW(0xD) TAVORO_ROW(0xE) TAVORO_ROW(0xF)
    }
#undef TAVORO_ROW
#undef TAVORO_OPCODE
    return 0;  // not reached: every value has its case
  }

  // Base cycles; 0 marks an undefined opcode.
  // clang-format off
  static constexpr uint8_t kCycles[256] = {
    //        x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    /* 0x */  7, 6, 0, 8, 3, 3, 5, 5, 3, 2, 2, 2, 4, 4, 6, 6,
    /* 1x */  2, 5, 0, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
    /* 2x */  6, 6, 0, 8, 3, 3, 5, 5, 4, 2, 2, 2, 4, 4, 6, 6,
    /* 3x */  2, 5, 0, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
    /* 4x */  6, 6, 0, 8, 3, 3, 5, 5, 3, 2, 2, 2, 3, 4, 6, 6,
    /* 5x */  2, 5, 0, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
    /* 6x */  6, 6, 0, 8, 3, 3, 5, 5, 4, 2, 2, 2, 5, 4, 6, 6,
    /* 7x */  2, 5, 0, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
    /* 8x */  2, 6, 2, 6, 3, 3, 3, 3, 2, 2, 2, 0, 4, 4, 4, 4,
    /* 9x */  2, 6, 0, 0, 4, 4, 4, 4, 2, 5, 2, 0, 0, 5, 0, 0,
    /* Ax */  2, 6, 2, 6, 3, 3, 3, 3, 2, 2, 2, 0, 4, 4, 4, 4,
    /* Bx */  2, 5, 0, 5, 4, 4, 4, 4, 2, 4, 2, 4, 4, 4, 4, 4,
    /* Cx */  2, 6, 2, 8, 3, 3, 5, 5, 2, 2, 2, 2, 4, 4, 6, 6,
    /* Dx */  2, 5, 0, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
    /* Ex */  2, 6, 2, 8, 3, 3, 5, 5, 2, 2, 2, 2, 4, 4, 6, 6,
    /* Fx */  2, 5, 0, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  };
  // clang-format on
};

// The console's registers.
State consoleRegisters;

using Console = Isa<ConsoleBus>;
using Fast = Isa<FastBus>;
using Plain = Isa<RamBus>;

// The instruction again from its start, on the bus with every check.
[[gnu::noinline]] uint32_t ExecuteChecked() {
  Core<ConsoleBus> c{consoleRegisters, 0, 0, ConsoleBus{}};
  return Console::Execute(c);
}

}  // namespace

uint32_t ExecuteInstruction() {
  Core<FastBus> c{consoleRegisters, 0, 0, FastBus{}};
  const uint32_t cycles = Fast::Execute(c);
  // A jump, not a call, so that the common path needs no stack frame.
  if (c.bus.again) TAVORO_TAIL_CALL return ExecuteChecked();
  return cycles;
}

uint32_t ExecuteInstructions(uint32_t budget) {
  // The registers in locals for the whole run, so that they stay in the
  // processor's registers from one instruction to the next.
  State r = consoleRegisters;
  uint32_t done = 0;
  while (done < budget) {
    Core<FastBus> c{r, 0, 0, FastBus{}};
    const uint32_t cycles = Fast::Execute(c);
    if (c.bus.again) break;
    done += cycles;
  }
  consoleRegisters = r;
  return done;
}

uint32_t ExecuteNmi() {
  Core<ConsoleBus> c{consoleRegisters, 0, 0, ConsoleBus{}};
  Console::Nmi(c);
  return kNmiCycles;
}

uint32_t ExecuteReset() {
  Core<ConsoleBus> c{consoleRegisters, 0, 0, ConsoleBus{}};
  Console::Reset(c);
  return kResetCycles;
}

Registers GetRegisters() { return ToRegisters(consoleRegisters); }
const UndefinedRun& Undefined() { return undefinedRun; }
void SetRegisters(const Registers& registers) { consoleRegisters = FromRegisters(registers); }

uint32_t ExecuteInstruction(Registers& registers, uint8_t* ram) {
  Core<RamBus> c{registers, 0, 0, RamBus{ram}};
  return Plain::Execute(c);
}

uint32_t ExecuteInstructions(Registers& registers, uint8_t* ram, uint32_t budget) {
  Registers r = registers;
  uint32_t done = 0;
  while (done < budget) {
    Core<RamBus> c{r, 0, 0, RamBus{ram}};
    const uint32_t cycles = Plain::Execute(c);
    if (cycles == 0) {
      --r.pc;  // an undefined opcode has only moved PC past itself
      break;
    }
    done += cycles;
  }
  registers = r;
  return done;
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
