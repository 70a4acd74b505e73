#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Maria.h"
#include "MemoryMap.h"
#include "VideoStandard.h"

// Display lists are built straight into memory; the line buffer is observed
// through the frame-buffer row of the line after the one that drew it.
namespace {

constexpr uint16_t kDll = 0x1800;     // display-list list
constexpr uint16_t kList = 0x1900;    // display list under test
constexpr uint16_t kEmpty = 0x1980;   // a list that is only an end header
constexpr uint16_t kGfx = 0x1A00;     // graphics
constexpr uint8_t kBackground = 0x0E;
constexpr uint8_t kDmaOn = 0x40;      // CTRL: DMA on, read mode 0
constexpr uint8_t kKangaroo = 0x04;   // CTRL bit 2
constexpr uint8_t kWideChars = 0x10;  // CTRL bit 4

// Colour of index i: every palette cell gets its own value.
uint8_t Colour(uint8_t index) { return index ? uint8_t(0x80 + index) : kBackground; }

class MariaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryMap::Reset();
    Maria::Reset();
    for (uint8_t i = 1; i < 32; ++i)
      if (i & 3) ram[MemoryMap::BACKGRND + i] = Colour(i);
    ram[MemoryMap::BACKGRND] = kBackground;
    ram[MemoryMap::DPPH] = kDll >> 8;
    ram[MemoryMap::DPPL] = kDll & 0xFF;
    ram[MemoryMap::CTRL] = kDmaOn;
  }

  void Put(uint16_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ram[at++] = b;
  }
  // DLL entry `n`: flags and zone offset in byte 0, then the list address.
  void Entry(int n, uint8_t flags, uint16_t list) {
    Put(uint16_t(kDll + 3 * n), {flags, uint8_t(list >> 8), uint8_t(list & 0xFF)});
  }
  int32_t Render(uint16_t scanline, const Tavoro::VideoStandard& standard = Tavoro::Ntsc()) {
    return Maria::RenderScanline(scanline, standard).dmaCycles;
  }
  const uint8_t* Row(uint16_t scanline) { return Maria::FrameBuffer() + (scanline - 16) * 320; }

  // Line 16 walks kList (as the one line of the first zone); line 26 shows it.
  const uint8_t* Draw(uint8_t ctrl = kDmaOn, uint8_t entryFlags = 0x00) {
    Entry(0, entryFlags, kList);
    ram[MemoryMap::CTRL] = ctrl;
    Render(16);
    Render(26);
    return Row(26);
  }
  // The two colour bytes that line-buffer position x became.
  static void ExpectPixel(const uint8_t* row, int x, uint8_t left, uint8_t right, const char* what = "") {
    EXPECT_EQ(row[2 * x], left) << what << " position " << x;
    EXPECT_EQ(row[2 * x + 1], right) << what << " position " << x;
  }
  static void ExpectPixel(const uint8_t* row, int x, uint8_t colour, const char* what = "") {
    ExpectPixel(row, x, colour, colour, what);
  }

  uint8_t* ram = MemoryMap::Ram();
};

TEST_F(MariaTest, HeaderWidths) {
  // Byte 0xFF is four pixels of value 3, so width w covers 4w positions.
  struct Case { std::initializer_list<uint8_t> header; int width; uint8_t value; } cases[] = {
      {{kGfx & 0xFF, 0x1F, kGfx >> 8, 0}, 1, 0x03},             // palette 0, width 1
      {{kGfx & 0xFF, 0x01, kGfx >> 8, 0}, 31, 0x03},            // width 31
      {{kGfx & 0xFF, 0xA1, kGfx >> 8, 0}, 31, 0x17},            // palette 5
      {{kGfx & 0xFF, 0x40, kGfx >> 8, 0x60, 0}, 32, 0x0F},      // five bytes, w 0: 32
      {{kGfx & 0xFF, 0x40, kGfx >> 8, 0x1E, 0}, 2, 0x03},
  };
  for (const Case& c : cases) {
    MemoryMap::Reset();
    SetUp();
    for (uint32_t a = kGfx; a < kGfx + 64; ++a) ram[a] = 0xFF;
    Put(kList, c.header);
    const uint8_t* row = Draw();
    ExpectPixel(row, 4 * c.width - 1, Colour(c.value));
    ExpectPixel(row, 4 * c.width, kBackground);
  }
}

// DMA time in clock units: the walk starts 12 in and ends in 9, or in 23 on
// a zone's last line (which fetches the next DLL entry); line 16 fetches the
// first entry (14) before it walks. The walk reads each byte in 2 from RAM
// (below 0x4000) and in 3 from the cartridge, and has 417 in all.
constexpr int32_t kStart = 12, kEnd = 9, kZoneEnd = 23, kFirstEntry = 14, kBudget = 417;
constexpr uint16_t kCartGfx = 0x8000;  // graphics in cartridge space
constexpr uint16_t kCartList = 0x9000;

TEST_F(MariaTest, EachReadCostsTheTimeOfItsPlace) {
  for (uint32_t a = 0; a < 64; ++a) ram[kGfx + a] = ram[kCartGfx + a] = ram[0x3FC0 + a] = 0xFF;
  for (uint32_t a = 0; a < 4; ++a) ram[kCartList + 0x80 + a] = ram[kGfx + 0x80 + a] = uint8_t(a);  // codes
  ram[MemoryMap::CHARBASE] = kCartGfx >> 8;
  struct Case {
    const char* what;
    uint16_t list;
    std::initializer_list<uint8_t> header;
    uint8_t ctrl;
    int32_t walk;
  } cases[] = {
      {"4 bytes from RAM, 3 graphics bytes from RAM", kList, {kGfx & 0xFF, 0x1D, kGfx >> 8, 0}, kDmaOn, 8 + 3 * 2},
      {"... graphics from the cartridge", kList, {0x00, 0x1D, kCartGfx >> 8, 0}, kDmaOn, 8 + 3 * 3},
      {"header from the cartridge too", kCartList, {0x00, 0x1D, kCartGfx >> 8, 0}, kDmaOn, 12 + 3 * 3},
      {"5 bytes from RAM, 2 graphics bytes", kList, {0x00, 0x40, kCartGfx >> 8, 0x1E, 0}, kDmaOn, 10 + 2 * 3},
      {"a run from RAM into the cartridge", kList, {0xFE, 0x1D, 0x3F, 0}, kDmaOn, 8 + 2 + 2 + 3},
      {"two characters, pointers in RAM", kList, {0x80, 0x60, kGfx >> 8, 0x1E, 0}, kDmaOn,
       10 + 2 * (2 + 3)},
      {"... two bytes each", kList, {0x80, 0x60, kGfx >> 8, 0x1E, 0}, kDmaOn | kWideChars,
       10 + 2 * (2 + 3 + 3)},
      {"... pointers in the cartridge", kList, {0x80, 0x60, kCartList >> 8, 0x1E, 0}, kDmaOn | kWideChars,
       10 + 2 * (3 + 3 + 3)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> list(c.header);
    list.insert(list.end(), {0, 0});
    for (size_t i = 0; i < list.size(); ++i) ram[c.list + i] = list[i];
    ram[MemoryMap::CTRL] = c.ctrl;
    Entry(0, 0x00, c.list);  // a one-line zone: its offset 0 leaves the addresses as they are
    Maria::Line line = Maria::RenderScanline(16, Tavoro::Ntsc());
    EXPECT_EQ(line.dmaCycles, kStart + kFirstEntry + c.walk + kZoneEnd) << c.what;
    EXPECT_EQ(line.objects, 1) << c.what;
    EXPECT_FALSE(line.overrun) << c.what;
  }
}

TEST_F(MariaTest, LinesCostTheirStartWalkAndEnd) {
  Put(kGfx, {0x11, 0x22, 0x33});
  Put(kList, {kGfx & 0xFF, 0x1D, kGfx >> 8, 0, 0, 0});  // 8 + 3 x 2
  const int32_t walk = 8 + 3 * 2;
  Entry(0, 0x02, kList);  // lines 16-18
  Entry(1, 0x00, kEmpty);  // line 19
  Entry(2, 0x0F, kList);
  EXPECT_EQ(Render(16), kStart + kFirstEntry + walk + kEnd);
  EXPECT_EQ(Render(17), kStart + walk + kEnd);
  EXPECT_EQ(Render(18), kStart + walk + kZoneEnd);
  EXPECT_EQ(Render(19), kStart + kZoneEnd);  // an empty list walks nothing
  // A one-line first zone: line 16 fetches both entries.
  Entry(0, 0x00, kList);
  EXPECT_EQ(Render(16), kStart + kFirstEntry + walk + kZoneEnd);
}

TEST_F(MariaTest, LinesOutsideTheDisplayOrWithDmaOffCostNothing) {
  Put(kGfx, {0xFF});
  Put(kList, {kGfx & 0xFF, 0x1F, kGfx >> 8, 0, 0, 0});
  Entry(0, 0x0F, kList);
  for (uint16_t s : {1, 15, 259, 262}) EXPECT_EQ(Render(s), 0) << s;
  Render(16);
  // The bottom line starts and ends, and draws nothing.
  EXPECT_EQ(Render(258), kStart + kEnd);
  // PAL's display area goes on to line 308.
  Render(16, Tavoro::Pal());
  EXPECT_EQ(Render(258, Tavoro::Pal()), kStart + 8 + 2 + kEnd);
  EXPECT_EQ(Render(308, Tavoro::Pal()), kStart + kEnd);
  for (uint16_t s : {1, 15, 309, 313}) EXPECT_EQ(Render(s, Tavoro::Pal()), 0) << s;
  for (uint8_t ctrl : {0x00, 0x20, 0x60, 0x9F}) {
    ram[MemoryMap::CTRL] = ctrl;
    EXPECT_EQ(Render(30), 0) << int(ctrl);
  }
}

// A line whose list needs more than the walk's time: reading stops at the
// byte that would not end in time, and the headers after it are dropped.
TEST_F(MariaTest, TheWalkStopsWhereItsTimeRunsOut) {
  // Fillers: 4-byte headers in RAM with transparent graphics from the
  // cartridge, 8 + 3w each; then the object under test at position 40, from
  // 0xFF bytes; then two more headers that would draw at 100 and 120.
  for (uint32_t a = 0; a < 64; ++a) ram[kCartGfx + 0x100 + a] = 0xFF;
  for (uint32_t a = 0; a < 4; ++a) ram[kGfx + a] = 0x01;  // character codes: 0x8101
  ram[MemoryMap::CHARBASE] = (kCartGfx >> 8) + 1;
  auto filler = [](uint8_t width) {
    return std::vector<uint8_t>{0x00, uint8_t(32 - width), kCartGfx >> 8, 0};
  };
  const std::vector<uint8_t> tail = {0x00, 0x1F, (kCartGfx >> 8) + 1, 100,
                                     0x00, 0x1F, (kCartGfx >> 8) + 1, 120, 0, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> fillers;  // widths
    std::vector<uint8_t> object;
    uint8_t ctrl;
    int drawn;  // positions from 40 on
    int32_t walk;
    uint16_t objects, dropped;
  } cases[] = {
      // 4 x 101 = 404; the header 412; one byte 415, the next would end at 418.
      {"a direct object cut after its first byte", {31, 31, 31, 31},
       {0x00, 0x1C, (kCartGfx >> 8) + 1, 40}, kDmaOn, 4, 415, 5, 2},
      // 101 x 3 + 98 = 401; the header 411, a pointer 413, a byte 416.
      {"a two-byte character cut after its first byte", {31, 31, 31, 30},
       {kGfx & 0xFF, 0x60, kGfx >> 8, 0x1E, 40}, kDmaOn | kWideChars, 4, 416, 5, 2},
      // 404 + 11 = 415: no time for the next header (8).
      {"a header without time", {31, 31, 31, 31, 1}, {0x00, 0x1F, (kCartGfx >> 8) + 1, 40}, kDmaOn, 0,
       415, 5, 3},
      // The fitting case: 101 x 3 + 8 + 3 x 3 = 320, and 11 for each of the two after it.
      {"everything in time", {31, 31, 31}, {0x00, 0x1D, (kCartGfx >> 8) + 1, 40}, kDmaOn, 12, 320 + 11 + 11,
       6, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> list;
    for (uint8_t w : c.fillers) {
      std::vector<uint8_t> f = filler(w);
      list.insert(list.end(), f.begin(), f.end());
    }
    list.insert(list.end(), c.object.begin(), c.object.end());
    list.insert(list.end(), tail.begin(), tail.end());
    for (size_t i = 0; i < list.size(); ++i) ram[kList + i] = list[i];
    ram[MemoryMap::CTRL] = c.ctrl;
    Entry(0, 0x00, kList);
    const Maria::Line line = Maria::RenderScanline(16, Tavoro::Ntsc());
    EXPECT_EQ(line.dmaCycles, kStart + kFirstEntry + c.walk + kZoneEnd) << c.what;
    EXPECT_LE(c.walk, kBudget);
    EXPECT_EQ(line.objects, c.objects) << c.what;
    EXPECT_EQ(line.dropped, c.dropped) << c.what;
    EXPECT_EQ(line.overrun, c.dropped != 0) << c.what;
    Render(26);
    const uint8_t* row = Row(26);
    for (int x = 36; x < 130; ++x) {
      const bool object = x >= 40 && x < 40 + c.drawn;
      const bool tailObject = c.dropped == 0 && ((x >= 100 && x < 104) || (x >= 120 && x < 124));
      ExpectPixel(row, x, object || tailObject ? Colour(3) : kBackground, c.what);
    }
  }
}

TEST_F(MariaTest, RowsKeepTheirPictureWithDmaOffOrReadMode1) {
  Put(kGfx, {0xFF});
  Put(kList, {kGfx & 0xFF, 0x3F, kGfx >> 8, 0, 0, 0});  // palette 1: value 7
  for (int n = 0; n < 20; ++n) Entry(n, 0x00, kList);
  Render(16);
  Render(26);
  ASSERT_EQ(Row(26)[0], Colour(0x07));
  ram[kGfx] = 0;  // later lines draw nothing
  ram[MemoryMap::CTRL] = 0x00;
  Render(26);
  ram[MemoryMap::CTRL] = kDmaOn | 1;
  Render(26);
  EXPECT_EQ(Row(26)[0], Colour(0x07));
}

TEST_F(MariaTest, ZonesStandStillWhileDmaIsOff) {
  // A two-line zone drawing at position 0, then one drawing at position 1.
  Put(kGfx, {0x40});
  Put(kGfx + 0x100, {0x40});  // the zone's first line reads one page up
  Put(kGfx + 0x10, {0x10});
  Put(kList, {kGfx & 0xFF, 0x1F, kGfx >> 8, 0, 0, 0});
  Put(kList + 0x10, {(kGfx + 0x10) & 0xFF, 0x1F, kGfx >> 8, 0, 0, 0});
  Entry(0, 0x01, kList);
  Entry(1, 0x00, uint16_t(kList + 0x10));
  Render(16);
  ram[MemoryMap::CTRL] = 0x00;
  for (uint16_t s = 17; s <= 25; ++s) Render(s);
  ram[MemoryMap::CTRL] = kDmaOn;
  Render(26);  // the zone's second line
  Render(27);
  EXPECT_EQ(Row(27)[0], Colour(1));
  EXPECT_EQ(Row(27)[2], kBackground);
  Render(28);
  EXPECT_EQ(Row(28)[0], kBackground);
  EXPECT_EQ(Row(28)[2], Colour(1));
}

TEST_F(MariaTest, OnlyVisibleLinesReachTheFrameBuffer) {
  // Rows 10 to 232 are scanlines 26 to 248; PAL's go on to row 282, line 298.
  const struct {
    const Tavoro::VideoStandard& standard;
    uint32_t lastRow;
  } cases[] = {{Tavoro::Ntsc(), 232}, {Tavoro::Pal(), 282}};
  for (const auto& c : cases) {
    SetUp();
    for (int offset = 0; offset < 16; ++offset) ram[kGfx + 0x100 * offset] = 0xFF;
    Put(kList, {kGfx & 0xFF, 0x1F, kGfx >> 8, 0, 0, 0});
    for (int n = 0; n < 20; ++n) Entry(n, 0x0F, kList);  // 16-line zones down the screen
    for (uint16_t s = 1; s <= c.standard.scanlines; ++s) Render(s, c.standard);
    const uint8_t* frame = Maria::FrameBuffer();
    for (uint32_t r = 0; r < Maria::kFrameRows; ++r) {
      const bool visible = r >= 10 && r <= c.lastRow;
      ASSERT_EQ(frame[r * 320], visible ? Colour(3) : 0) << c.standard.name << " row " << r;
      ASSERT_EQ(frame[r * 320 + 319], visible ? kBackground : 0) << c.standard.name << " row " << r;
    }
  }
}

TEST_F(MariaTest, WriteMode0ClipsAtTheRightEdgeAndWraps) {
  // 0xE4: pixels 3, 2, 1, 0. Palette 2 ORs in 0x08.
  Put(kGfx, {0xE4});
  Put(kList, {kGfx & 0xFF, 0x5F, kGfx >> 8, 158, 0, 0});
  const uint8_t* row = Draw();
  ExpectPixel(row, 157, kBackground);
  ExpectPixel(row, 158, Colour(0x0B));
  ExpectPixel(row, 159, Colour(0x0A));
  // Positions 160 and 161 are dropped, not wrapped to the left edge.
  ExpectPixel(row, 0, kBackground);
  ExpectPixel(row, 1, kBackground);

  // At 254 the first two pixels go off the line and the last two wrap to 0, 1.
  Put(kGfx, {0xE7});  // 3, 2, 1, 3
  Put(kList, {kGfx & 0xFF, 0x5F, kGfx >> 8, 254, 0, 0});
  row = Draw();
  ExpectPixel(row, 0, Colour(0x09));
  ExpectPixel(row, 1, Colour(0x0B));
  ExpectPixel(row, 2, kBackground);

  // A wide object from 158 runs on past 255: horizontal is 162 after its first
  // byte, and its 25th byte lands at 254..1.
  for (int i = 0; i < 25; ++i) ram[kGfx + i] = 0xE7;
  Put(kList, {kGfx & 0xFF, 0x5F - 24, kGfx >> 8, 158, 0, 0});
  row = Draw();
  ExpectPixel(row, 158, Colour(0x0B));
  ExpectPixel(row, 159, Colour(0x0A));
  ExpectPixel(row, 0, Colour(0x09));
  ExpectPixel(row, 1, Colour(0x0B));
  ExpectPixel(row, 2, kBackground);
}

TEST_F(MariaTest, WriteMode80DrawsFourBitPixelsUntilTheNextFiveByteHeader) {
  // 0x9C: first pixel (2 | 0x0C) = 0x0E, second (0 << 2 | 1) = 0x01.
  // 0x63: first 0x01, second (3 << 2 | 2) = 0x0E.
  // 0x04: first 0x04, second 0 (transparent).
  Put(kGfx, {0x9C, 0x63, 0x04});
  Put(kList, {
      kGfx & 0xFF, 0xC0, kGfx >> 8, 0xBD, 10,  // write mode 0x80, palette 5, width 3
      kGfx & 0xFF, 0x1F, kGfx >> 8, 30,        // four bytes: write mode stays 0x80
      0, 0});
  ram[MemoryMap::WSYNC] = 0x77;  // a colour cell that must never be read
  const uint8_t* row = Draw();
  // Palette 5 keeps only its high bit, 0x10.
  ExpectPixel(row, 10, Colour(0x1E));
  ExpectPixel(row, 11, Colour(0x11));
  ExpectPixel(row, 12, Colour(0x11));
  ExpectPixel(row, 13, Colour(0x1E));
  // Value 0x14 has no low bits: read mode 0 shows it as background.
  ExpectPixel(row, 14, kBackground);
  ExpectPixel(row, 15, kBackground);
  ExpectPixel(row, 16, kBackground);
  // The four-byte header's byte: palette 0, two pixels.
  ExpectPixel(row, 30, Colour(0x0E));
  ExpectPixel(row, 31, Colour(0x01));
  ExpectPixel(row, 32, kBackground);

  // The mode carries into the next frame, until a five-byte header sets 0.
  Put(kList, {kGfx & 0xFF, 0x1F, kGfx >> 8, 30,
              kGfx & 0xFF, 0x40, kGfx >> 8, 0x1F, 60, 0, 0});
  row = Draw();
  ExpectPixel(row, 30, Colour(0x0E));
  ExpectPixel(row, 31, Colour(0x01));
  // 0x9C in write mode 0: pixels 2, 1, 3, 0.
  ExpectPixel(row, 60, Colour(0x02));
  ExpectPixel(row, 61, Colour(0x01));
  ExpectPixel(row, 62, Colour(0x03));
  ExpectPixel(row, 63, kBackground);
}

TEST_F(MariaTest, TransparentPixelsKeepOrEraseByCtrlBit2) {
  // An object of value 7 behind one whose byte is 0x0F (0, 0, 3, 3), and a
  // hole byte from 0x9000 (with holes8) over positions 8..11.
  Put(kGfx, {0xFF, 0xFF, 0xFF});
  Put(kGfx + 0x10, {0x0F});
  ram[0x9000] = 0xFF;
  Put(kList, {kGfx & 0xFF, 0x3D, kGfx >> 8, 0,             // palette 1, width 3
              (kGfx + 0x10) & 0xFF, 0x9F, kGfx >> 8, 0,    // palette 4
              0x00, 0x9F, 0x90, 8,                         // a hole
              0, 0});
  struct Case { uint8_t ctrl; uint8_t under; } cases[] = {
      {kDmaOn, Colour(0x07)}, {kDmaOn | kKangaroo, kBackground}};
  for (const Case& c : cases) {
    Entry(0, 0x40, kList);
    Entry(1, 0x00, kEmpty);
    ram[MemoryMap::CTRL] = c.ctrl;
    Render(16);
    Render(26);
    const uint8_t* row = Row(26);
    ExpectPixel(row, 0, c.under, "under a transparent pixel");
    ExpectPixel(row, 1, c.under, "under a transparent pixel");
    ExpectPixel(row, 2, Colour(0x13));
    ExpectPixel(row, 3, Colour(0x13));
    ExpectPixel(row, 4, Colour(0x07));
    ExpectPixel(row, 8, c.under, "under a hole");
    ExpectPixel(row, 11, c.under, "under a hole");
  }
}

TEST_F(MariaTest, HolesDependOnTheEntryBitsAndTheAddress) {
  struct Case { uint8_t entry; uint16_t address; bool hole; } cases[] = {
      {0x40, 0x9000, true},  {0x20, 0x9000, false}, {0x60, 0x0900, false},
      {0x20, 0x8800, true},  {0x40, 0x8800, false}, {0x60, 0xF800, true},
      {0x00, 0xF800, false}, {0x60, 0x8000, false}, {0x40, 0x1000, false},
  };
  for (const Case& c : cases) {
    ram[c.address] = 0xFF;
    Put(kList, {uint8_t(c.address & 0xFF), 0x1F, uint8_t(c.address >> 8), 0, 0, 0});
    const uint8_t* row = Draw(kDmaOn, c.entry);
    ram[c.address] = 0;
    EXPECT_EQ(row[0], c.hole ? kBackground : Colour(3))
        << std::hex << "entry " << int(c.entry) << " address " << c.address;
  }
}

TEST_F(MariaTest, GraphicsRunOnAcrossPagesIntoHolesAndRoundTheAddressSpace) {
  // Width 4 from the given address; byte i holds one pixel of value 3 in slot
  // i, so position 4i + i shows whether byte i was read.
  struct Case { uint16_t address; uint8_t entry; bool read[4]; } cases[] = {
      {0x1AFE, 0x00, {true, true, true, true}},    // 0x1AFE-0x1B01
      {0x8FFE, 0x40, {true, true, false, false}},  // into holes at 0x9000
      {0x87FF, 0x20, {true, false, false, false}},
      {0xFFFE, 0x00, {true, true, true, true}},    // on to 0x0000, 0x0001
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) ram[uint16_t(c.address + i)] = uint8_t(0xC0 >> (2 * i));
    Put(kList, {uint8_t(c.address & 0xFF), 0x1C, uint8_t(c.address >> 8), 0, 0, 0});
    const uint8_t* row = Draw(kDmaOn, c.entry);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(row[2 * (5 * i)], c.read[i] ? Colour(3) : kBackground)
          << std::hex << c.address << " byte " << i;
    for (int i = 0; i < 4; ++i) ram[uint16_t(c.address + i)] = 0;
  }
}

TEST_F(MariaTest, CharactersInHolesAcrossPagesAndPastTheEdge) {
  // Two-byte character 0xFF takes its second byte from the next page.
  ram[MemoryMap::CHARBASE] = 0x1C;
  Put(kGfx, {0xFF});
  Put(0x1CFF, {0xC0, 0x03});  // 0x1CFF, 0x1D00
  Put(kList, {kGfx & 0xFF, 0x60, kGfx >> 8, 0x1F, 0, 0, 0});
  const uint8_t* row = Draw(kDmaOn | kWideChars);
  ExpectPixel(row, 0, Colour(3));
  ExpectPixel(row, 7, Colour(3));

  // Characters in holes: nothing drawn, or 0 written with CTRL bit 2.
  ram[MemoryMap::CHARBASE] = 0x90;
  ram[0x90FF] = 0xFF;
  Put(kGfx, {0xFF, 0xFF});
  Put(kGfx + 0x10, {0xFF, 0xFF});
  Put(kList, {kGfx & 0xFF, 0x1E, kGfx >> 8, 0,                  // behind: value 3 at 0-7
              (kGfx + 0x10) & 0xFF, 0x60, kGfx >> 8, 0x1E, 0,   // two characters from holes
              0, 0});
  EXPECT_EQ(Draw(kDmaOn, 0x40)[0], Colour(3));
  EXPECT_EQ(Draw(kDmaOn | kKangaroo, 0x40)[0], kBackground);
  EXPECT_EQ(Draw(kDmaOn | kKangaroo, 0x40)[2 * 7], kBackground);
  EXPECT_EQ(Draw(kDmaOn | kKangaroo, 0x00)[0], Colour(3));

  // A character row from 254 wraps to the left edge.
  ram[MemoryMap::CHARBASE] = 0x1C;
  Put(0x1C10, {0xE7});  // 3, 2, 1, 3
  Put(kGfx, {0x10, 0x10});
  Put(kList, {kGfx & 0xFF, 0x60, kGfx >> 8, 0x1E, 254, 0, 0});
  row = Draw();
  ExpectPixel(row, 0, Colour(1));
  ExpectPixel(row, 1, Colour(3));
  ExpectPixel(row, 2, Colour(3));
  ExpectPixel(row, 5, Colour(3));
  ExpectPixel(row, 6, kBackground);
}

TEST_F(MariaTest, IndirectModeWithOneAndTwoByteCharacters) {
  ram[MemoryMap::CHARBASE] = 0x1C;
  Put(kGfx, {0x10, 0x12});  // character codes
  Put(0x1C10, {0xC0, 0x30, 0x0C, 0x03});  // one pixel of value 3 per byte, moving right
  Put(kList, {kGfx & 0xFF, 0x60, kGfx >> 8, 0x3E, 0, 0, 0});  // palette 1, width 2

  const uint8_t* row = Draw();
  // Characters 0x10 and 0x12: one byte each.
  ExpectPixel(row, 0, Colour(0x07));
  ExpectPixel(row, 1, kBackground);
  ExpectPixel(row, 4, kBackground);
  ExpectPixel(row, 6, Colour(0x07));
  ExpectPixel(row, 8, kBackground);

  row = Draw(kDmaOn | kWideChars);
  // Two bytes each: 0x1C10, 0x1C11, then 0x1C12, 0x1C13.
  ExpectPixel(row, 0, Colour(0x07));
  ExpectPixel(row, 5, Colour(0x07));
  ExpectPixel(row, 10, Colour(0x07));
  ExpectPixel(row, 15, Colour(0x07));
  for (int x : {1, 4, 6, 9, 11, 14, 16}) ExpectPixel(row, x, kBackground);
}

TEST_F(MariaTest, ZonesOffsetGraphicsAndCharacterBase) {
  // Zone A: direct, 3 lines high, graphics page 0x1A plus the offset 2, 1, 0.
  // Zone B: indirect, 2 lines high, CHARBASE 0x1D plus the offset 1, 0.
  // Each page holds a byte whose single pixel names the page.
  ram[0x1A00] = 0x80;  // page 0x1A: value 2 at position 0
  ram[0x1B00] = 0x10;  // 0x1B: value 1 at position 1
  ram[0x1C00] = 0x08;  // 0x1C: value 2 at position 2
  ram[0x1D00] = 0x03;  // 0x1D: value 3 at position 3
  ram[0x1E00] = 0x40;  // 0x1E: value 1 at position 0
  ram[MemoryMap::CHARBASE] = 0x1D;
  Put(kList, {0x00, 0x1F, 0x1A, 0, 0, 0});
  Put(0x1910, {0x00, 0x60, 0x19, 0x1F, 0, 0, 0});  // one character, code ram[0x1900] = 0
  Entry(0, 0x09, kEmpty);  // lines 16-25
  Entry(1, 0x02, kList);   // lines 26-28
  Entry(2, 0x01, 0x1910);  // lines 29-30
  Entry(3, 0x00, kEmpty);
  for (uint16_t s = 16; s <= 31; ++s) Render(s);
  struct Line { uint16_t scanline; int position; uint8_t value; } lines[] = {
      {27, 2, 2}, {28, 1, 1}, {29, 0, 2}, {30, 0, 1}, {31, 3, 3}};
  for (const Line& l : lines) {
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(Row(l.scanline)[2 * x], x == l.position ? Colour(l.value) : kBackground)
          << "scanline " << l.scanline << " position " << x;
  }
}

TEST_F(MariaTest, ReadModesMapLineBytesToColourPairs) {
  // Line bytes by position: 0: 0x1B, 1: 0x0E, 2: 0x01, 3: 0x11, 4: 0x02,
  // 5: 0x08, 6: 0x14. Write mode 0 makes (palette << 2) | pixel; the last two
  // come from write mode 0x80 (0x08 alone, 0x04 with the palette bit 0x10).
  Put(kGfx, {0xC0, 0x80, 0x40, 0x08, 0x04});
  Put(kList, {
      kGfx & 0xFF, 0x40, kGfx >> 8, 0xDF, 0,          // write mode 0, palette 6: 0x1B
      (kGfx + 1) & 0xFF, 0x7F, kGfx >> 8, 1,          // palette 3: 0x0E
      (kGfx + 2) & 0xFF, 0x1F, kGfx >> 8, 2,          // palette 0: 0x01
      (kGfx + 2) & 0xFF, 0x9F, kGfx >> 8, 3,          // palette 4: 0x11
      (kGfx + 1) & 0xFF, 0x1F, kGfx >> 8, 4,          // 0x02
      (kGfx + 3) & 0xFF, 0xC0, kGfx >> 8, 0x1F, 5,    // write mode 0x80: 0x08
      (kGfx + 4) & 0xFF, 0xC0, kGfx >> 8, 0x9F, 6,    // palette 4: 0x14
      (kGfx + 4) & 0xFF, 0x40, kGfx >> 8, 0x1F, 200,  // back to write mode 0, off the line
      0, 0});
  struct Pair { uint8_t left, right; };
  struct Case { uint8_t mode; Pair pairs[7]; } cases[] = {
      // 160A/160B: the byte itself, background when its low two bits are 0.
      {0, {{0x1B, 0x1B}, {0x0E, 0x0E}, {0x01, 0x01}, {0x11, 0x11}, {0x02, 0x02}, {0, 0}, {0, 0}}},
      // 320B/320D: bit 4 stays; left takes bits 1 and 3, right bits 0 and 3.
      {2, {{0x13, 0x13}, {0x03, 0x01}, {0x00, 0x02}, {0x00, 0x12}, {0x02, 0x00}, {0x01, 0x01}, {0, 0}}},
      // 320A/320C: left is bit 1, right bit 0, over palette bits 4-2.
      {3, {{0x1A, 0x1A}, {0x0E, 0x00}, {0x00, 0x02}, {0x00, 0x12}, {0x02, 0x00}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    const uint8_t* row = Draw(kDmaOn | c.mode);
    for (int x = 0; x < 7; ++x) {
      std::string what = "read mode " + std::to_string(c.mode);
      ExpectPixel(row, x, Colour(c.pairs[x].left), Colour(c.pairs[x].right), what.c_str());
    }
    ExpectPixel(row, 7, kBackground);
  }
}

TEST_F(MariaTest, ColourChangesShowOnTheNextRow) {
  // As a display-list interrupt handler would change them between lines.
  Put(kGfx, {0x40});  // value 1 at position 0
  Put(kList, {kGfx & 0xFF, 0x1F, kGfx >> 8, 0, 0, 0});
  for (int n = 0; n < 4; ++n) Entry(n, 0x00, kList);
  Render(16);
  Render(26);
  ram[MemoryMap::BACKGRND + 1] = 0x33;
  Render(27);
  ram[MemoryMap::BACKGRND] = 0x44;
  ram[MemoryMap::WSYNC] = 1;  // not a colour: changes nothing
  Render(28);
  ExpectPixel(Row(26), 0, Colour(1));
  ExpectPixel(Row(27), 0, 0x33);
  ExpectPixel(Row(27), 1, kBackground);
  ExpectPixel(Row(28), 0, 0x33);
  ExpectPixel(Row(28), 1, 0x44);
}

TEST_F(MariaTest, ResetStartsTheChipAfresh) {
  Put(kGfx, {0x9C});
  Put(kList, {kGfx & 0xFF, 0xC0, kGfx >> 8, 0x1F, 0, 0, 0});  // write mode 0x80
  Draw();
  EXPECT_NE(Row(26)[0], 0);
  Maria::Reset();
  for (uint32_t i = 0; i < Maria::kFrameSize; ++i) ASSERT_EQ(Maria::FrameBuffer()[i], 0) << i;
  // A four-byte header now draws in write mode 0: 0x9C is 2, 1, 3, 0.
  Put(kList, {kGfx & 0xFF, 0x1F, kGfx >> 8, 0, 0, 0});
  const uint8_t* row = Draw();
  ExpectPixel(row, 0, Colour(2));
  ExpectPixel(row, 1, Colour(1));
  ExpectPixel(row, 2, Colour(3));
  // Clear empties the frame buffer.
  Maria::Clear();
  EXPECT_EQ(Row(26)[0], 0);
}

TEST_F(MariaTest, ListWithoutAnEndStopsWhenTheWalkTimeRunsOut) {
  // Headers of width 1 from 0x2000 to 0x2FFF, positions 0, 4, ..., 156 again
  // and again; none ends the list. Each costs 8 + 2 of the walk's 417: 41 are
  // drawn, and the 42nd header no longer fits.
  ram[kGfx] = 0xFF;
  for (uint32_t a = 0x2000; a < 0x3000; a += 4)
    Put(uint16_t(a), {kGfx & 0xFF, 0x1F, kGfx >> 8, uint8_t(((a - 0x2000) / 4 % 40) * 4)});
  Entry(0, 0x00, 0x2000);
  const Maria::Line line = Maria::RenderScanline(16, Tavoro::Ntsc());
  EXPECT_EQ(line.dmaCycles, kStart + kFirstEntry + 41 * 10 + kZoneEnd);
  EXPECT_EQ(line.objects, 41);
  EXPECT_EQ(line.dropped, 255);  // counted no further
  EXPECT_TRUE(line.overrun);
  Render(26);
  for (int x : {0, 4, 156}) ExpectPixel(Row(26), x, Colour(3));
}

// Whether a line asks the frame loop for the display-list interrupt.
class MariaInterruptTest : public MariaTest {
 protected:
  bool Interrupted(uint16_t scanline) { return Maria::RenderScanline(scanline, Tavoro::Ntsc()).interrupt; }
};

TEST_F(MariaInterruptTest, FirstEntryInterruptsOnLine16AndSetsAnEightLineZone) {
  Entry(0, 0x87, kEmpty);
  Entry(1, 0x80, kEmpty);
  Entry(2, 0x00, kEmpty);
  Entry(3, 0x80, kEmpty);
  EXPECT_TRUE(Interrupted(16));
  // The next entry's interrupt comes at the DMA point of the zone's last line,
  // 23; entry 1 is one line high, so entry 2 is fetched on 24 and entry 3 on 25.
  for (uint16_t s = 17; s <= 25; ++s) EXPECT_EQ(Interrupted(s), s == 23 || s == 25) << s;
}

TEST_F(MariaInterruptTest, NoInterruptWithoutTheEntryBitOrWithDmaOff) {
  Entry(0, 0x01, kEmpty);
  Entry(1, 0x80, kEmpty);
  EXPECT_FALSE(Interrupted(16));
  ram[MemoryMap::CTRL] = 0x00;
  EXPECT_FALSE(Interrupted(17));
  ram[MemoryMap::CTRL] = kDmaOn;
  EXPECT_FALSE(Interrupted(258));  // the bottom line walks nothing
  EXPECT_TRUE(Interrupted(17));
}

}  // namespace
