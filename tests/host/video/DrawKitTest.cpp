// DrawKit: text over a background and over black, rectangles, the UTF-8
// pairs, PNG reading and writing, the thumbnail.
#include <SDL.h>
#include <png.h>

#include <cstdio>

#include "DrawKit.h"
#include "Font.h"
#include "FrameOutput.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "PngFile.h"
#include "ButtonInput.h"
#include "Platform.h"
#include "Tavoro.h"

using namespace HostTest;

namespace {

class DrawKitTest : public HostFixture {};

// A background whose colour says where a pixel is: red = x, green = y.
uint32_t Coordinates(int x, int y) { return (uint32_t(x & 0xF8) << 16) | (uint32_t(y & 0xFC) << 8) | 0x40; }

// The glyph's set pixels must have fg, the clear ones expected(x, y).
template <typename F>
void ExpectGlyph(int x0, int y0, uint8_t c, uint32_t fg, F expectedClear) {
  for (int r = 0; r < Font::kHeight; ++r)
    for (int col = 0; col < Font::kWidth; ++col) {
      bool set = Font::Row(c, r) & (0x20 >> col);
      uint32_t want = set ? fg : expectedClear(x0 + col, y0 + r);
      ASSERT_EQ(ScreenRgb(x0 + col, y0 + r), want)
          << "glyph " << int(c) << " row " << r << " column " << col;
    }
}

// Writes a PNG with libpng directly, in a form our writer never makes.
bool WriteRawPng(const char* path, int w, int h, int depth, int type,
                 const std::vector<uint8_t>& rows, const png_color* palette = nullptr,
                 int colours = 0) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(png, info, palette, colours);
  png_write_info(png, info);
  const size_t stride = rows.size() / h;
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(&rows[y * stride]));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

TEST_F(DrawKitTest, TextShowsTheBackgroundBetweenStrokesOrBlackWithout) {
  ASSERT_TRUE(WriteRgbPng("menu.png", 400, 240, Coordinates));
  DrawKit::MenuBackground();
  const uint16_t yellow = DrawKit::MapColor(255, 255, 0);
  DrawKit::Text(100, 50, "A", yellow);
  ExpectGlyph(100, 50, 'A', 0xF8FC00, [](int x, int y) { return Coordinates(x, y); });

  DrawKit::ForgetImages();
  ASSERT_EQ(std::remove("menu.png"), 0);
  DrawKit::MenuBackground();  // missing: black, and no background
  DrawKit::FillScreen(DrawKit::MapColor(0, 0, 255));
  DrawKit::Text(100, 50, "A", yellow);
  ExpectGlyph(100, 50, 'A', 0xF8FC00, [](int, int) { return 0u; });
  EXPECT_EQ(ScreenRgb(99, 50), 0x0000F8u);  // outside the glyph: untouched
}

TEST_F(DrawKitTest, TextOpaqueWrapsAtTheRightEdgeAndUtf8PairsAreOneGlyph) {
  const uint16_t white = 0xFFFF;
  // 0xC3 0xA9 is e acute (0xE9), 0xC2 0xB0 the degree sign.
  DrawKit::TextOpaque(0, 0, "\xC3\xA9\xC2\xB0", white, 0);
  ExpectGlyph(0, 0, 0xE9, 0xF8FCF8, [](int, int) { return 0u; });
  ExpectGlyph(6, 0, 0xB0, 0xF8FCF8, [](int, int) { return 0u; });
  EXPECT_EQ(DrawKit::DecodeChar(0xC2, 0xB0), 0xB0);
  EXPECT_EQ(DrawKit::DecodeChar(0xC3, 0xA9), 0xE9);
  EXPECT_FALSE(DrawKit::DecodeChar(0xC4, 0x80));

  // From x = 388 the second glyph would start at 394: it goes to the next line.
  DrawKit::TextOpaque(388, 100, "AB", white, 0);
  ExpectGlyph(388, 100, 'A', 0xF8FCF8, [](int, int) { return 0u; });
  ExpectGlyph(388, 110, 'B', 0xF8FCF8, [](int, int) { return 0u; });
}

TEST_F(DrawKitTest, RectCoversBothEndsAndXorTwiceRestores) {
  DrawKit::Rect(10, 10, 0, 0, 0xFFFF, 0);
  EXPECT_EQ(ScreenPixel(10, 10), 0xFFFF);
  EXPECT_EQ(ScreenPixel(11, 10), 0);
  EXPECT_EQ(ScreenPixel(10, 11), 0);

  DrawKit::Rect(20, 30, 4, 2, 0x1234, 0);
  for (int y = 29; y <= 33; ++y)
    for (int x = 19; x <= 25; ++x)
      EXPECT_EQ(ScreenPixel(x, y), (x >= 20 && x <= 24 && y >= 30 && y <= 32) ? 0x1234 : 0)
          << x << "," << y;

  DrawKit::Rect(18, 28, 10, 10, 0xFFFF, 1);
  EXPECT_EQ(ScreenPixel(20, 30), uint16_t(0x1234 ^ 0xFFFF));
  DrawKit::Rect(18, 28, 10, 10, 0xFFFF, 1);
  EXPECT_EQ(ScreenPixel(20, 30), 0x1234);
  EXPECT_EQ(ScreenPixel(18, 28), 0);
}

SDL_Surface* SurfaceLikeScreen(int w, int h) {
  const SDL_PixelFormat* f = DrawKit::Screen()->format;
  return SDL_CreateRGBSurface(0, w, h, 16, f->Rmask, f->Gmask, f->Bmask, 0);
}

uint32_t Rgb(SDL_Surface* s, int x, int y) {
  uint8_t r, g, b;
  SDL_GetRGB(SurfacePixel(s, x, y), s->format, &r, &g, &b);
  return (uint32_t(r & 0xF8) << 16) | (uint32_t(g & 0xFC) << 8) | (b & 0xF8);
}

TEST_F(DrawKitTest, ReadPngExpandsPaletteAndKeepsHighBytesOfSixteenBits) {
  SDL_Surface* s = SurfaceLikeScreen(16, 16);
  SDL_FillRect(s, nullptr, 0x1111);

  // 2-bit palette image, 4 by 2: indices 0 1 2 3 / 3 2 1 0.
  const png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ASSERT_TRUE(WriteRawPng("pal.png", 4, 2, 2, PNG_COLOR_TYPE_PALETTE, {0x1B, 0xE4}, palette, 4));
  ASSERT_TRUE(DrawKit::ReadPng(s, "pal.png"));
  EXPECT_EQ(Rgb(s, 0, 0), 0xF80000u);
  EXPECT_EQ(Rgb(s, 1, 0), 0x00FC00u);
  EXPECT_EQ(Rgb(s, 2, 0), 0x0000F8u);
  EXPECT_EQ(Rgb(s, 3, 0), 0xF8FCF8u);
  EXPECT_EQ(Rgb(s, 0, 1), 0xF8FCF8u);
  EXPECT_EQ(SurfacePixel(s, 4, 0), 0x1111);  // outside the image: unchanged
  EXPECT_EQ(SurfacePixel(s, 0, 2), 0x1111);

  // 16-bit RGB, one pixel: the high bytes 0x80, 0x40, 0xC0 count.
  ASSERT_TRUE(WriteRawPng("deep.png", 1, 1, 16, PNG_COLOR_TYPE_RGB,
                          {0x80, 0xFF, 0x40, 0x01, 0xC0, 0x7F}));
  ASSERT_TRUE(DrawKit::ReadPng(s, "deep.png"));
  EXPECT_EQ(Rgb(s, 0, 0), 0x8040C0u);

  // Grey with alpha: the grey for all three.
  ASSERT_TRUE(WriteRawPng("grey.png", 1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {0x90, 0x10}));
  ASSERT_TRUE(DrawKit::ReadPng(s, "grey.png"));
  EXPECT_EQ(Rgb(s, 0, 0), 0x909090u);
  SDL_FreeSurface(s);
}

TEST_F(DrawKitTest, ReadPngRefusesLargerImagesAndNonPngFiles) {
  SDL_Surface* s = SurfaceLikeScreen(8, 8);
  SDL_FillRect(s, nullptr, 0x2222);
  ASSERT_TRUE(WriteSolidPng("wide.png", 9, 8, 0xFFFFFF));
  ASSERT_TRUE(WriteSolidPng("tall.png", 8, 9, 0xFFFFFF));
  WriteFile("text.png", "not a picture at all");
  EXPECT_FALSE(DrawKit::ReadPng(s, "wide.png"));
  EXPECT_FALSE(DrawKit::ReadPng(s, "tall.png"));
  EXPECT_FALSE(DrawKit::ReadPng(s, "text.png"));
  EXPECT_FALSE(DrawKit::ReadPng(s, "missing.png"));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(SurfacePixel(s, x, y), 0x2222);
  SDL_FreeSurface(s);
}

TEST_F(DrawKitTest, WritePngGivesEightBitRgbWithTheLowBitsClear) {
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 400; ++x)
      DrawKit::Rect(x, y, 0, 0, uint16_t(x * 163 + y * 7), 0);
  ASSERT_TRUE(DrawKit::WritePng(DrawKit::Screen(), "shot.png"));
  PngFile::Image image;
  ASSERT_TRUE(PngFile::Read("shot.png", 400, 240, image));
  ASSERT_EQ(image.width, 400u);
  ASSERT_EQ(image.height, 240u);
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 400; x += 3) {
      const uint8_t* p = &image.rgb[(y * 400 + x) * 3];
      ASSERT_EQ(p[0] & 7, 0);
      ASSERT_EQ(p[1] & 3, 0);
      ASSERT_EQ(p[2] & 7, 0);
      ASSERT_EQ((uint32_t(p[0]) << 16) | (p[1] << 8) | p[2], ScreenRgb(x, y));
    }
  EXPECT_FALSE(DrawKit::WritePng(DrawKit::Screen(), "no/such/dir/shot.png"));
}

TEST_F(DrawKitTest, ThumbnailIsTheWholePictureReducedByPicking) {
  // Every frame-buffer pixel of the visible area gets an index from its
  // position, so each thumbnail pixel tells which picture pixel it took.
  PaintPicture([](uint32_t c, uint32_t r) { return uint8_t((c / 5) ^ (r * 3)); });
  FrameOutput::BuildPalette();
  // Whatever the screen shows it as: thumbnails are of the unscaled picture.
  HostSettings::Get().renderMode = FrameOutput::kFull;
  SDL_Surface* thumb = SurfaceLikeScreen(128, 89);
  ASSERT_TRUE(DrawKit::SaveThumbnail(thumb, "thumb_out.png"));
  const uint16_t* pal = FrameOutput::Palette16();
  for (int r = 0; r < 89; ++r)
    for (int k = 0; k < 128; ++k) {
      int c = k * 320 / 128, pr = r * 223 / 89;
      ASSERT_EQ(SurfacePixel(thumb, k, r), pal[uint8_t((c / 5) ^ (pr * 3))]) << k << "," << r;
    }
  // The last thumbnail row and column come from near the picture's end.
  EXPECT_EQ(88 * 223 / 89, 220);
  EXPECT_EQ(127 * 320 / 128, 317);
  PngFile::Image image;
  ASSERT_TRUE(PngFile::Read("thumb_out.png", 128, 89, image));
  EXPECT_EQ(image.width, 128u);
  EXPECT_EQ(image.height, 89u);
  SDL_FreeSurface(thumb);
}

TEST_F(DrawKitTest, APalThumbnailShowsTheRowsTheScreenShows) {
  // The middle 240 of the 273 visible rows, 16 to 255, reduced to 89.
  UseStandard(1);
  const Frame::Picture& picture = Frame::Last().picture;
  ASSERT_EQ(picture.height, 273u);
  PaintPicture([](uint32_t, uint32_t r) { return uint8_t(r); });
  SDL_Surface* thumb = SurfaceLikeScreen(128, 89);
  ASSERT_TRUE(DrawKit::SaveThumbnail(thumb, "thumb_pal.png"));
  const uint16_t* pal = FrameOutput::Palette16();
  for (int r = 0; r < 89; ++r)
    ASSERT_EQ(SurfacePixel(thumb, 64, r), pal[uint8_t(16 + r * 240 / 89)]) << r;
  SDL_FreeSurface(thumb);
}

TEST_F(DrawKitTest, SplashEndsAtBAndDrawsTheVersionWithoutAnImage) {
  // Every read takes one tick of the virtual clock.
  DrawKit::FillScreen(DrawKit::MapColor(255, 255, 255));
  uint32_t t0 = Platform::Ticks();
  DrawKit::Splash();
  EXPECT_EQ(Platform::Ticks() - t0, 51u);  // 50 reads without a button

  Platform::ScriptWord(ButtonInput::B);
  t0 = Platform::Ticks();
  DrawKit::Splash();
  EXPECT_EQ(Platform::Ticks() - t0, 2u);  // the first read had B

  // No splash image: "1.1.0" in black over what the screen held.
  ExpectGlyph(180, 224, '1', 0, [](int, int) { return 0xF8FCF8u; });
  ExpectGlyph(186, 224, '.', 0, [](int, int) { return 0xF8FCF8u; });
}

}  // namespace
