// DrawKit: drawing into the 16-bit screen surface. Background images are
// converted to the screen's format once when loaded, so restoring the pixels
// around a glyph is a plain copy.
#include "DrawKit.h"

#include <SDL.h>
#include <SDL_image.h>

#include "ButtonInput.h"
#include "Font.h"
#include "Frame.h"
#include "FrameOutput.h"
#include "PngFile.h"

namespace DrawKit {
namespace {

const char* const kMenuImage = "./menu.png";
const char* const kHelpImage = "./help.png";
const char* const kThumbImage = "./thumb.png";
const char* const kSplashImage = "./splash.png";
constexpr int kSplashReads = 50;
constexpr int kVersionX = 180, kVersionY = 224;
constexpr int kTextBottom = 230;  // last row a line of text may start on

struct State {
  SDL_Surface* screen = nullptr;
  SDL_Surface* picture = nullptr;
  SDL_Surface* menu = nullptr;
  SDL_Surface* help = nullptr;
  SDL_Surface* thumb = nullptr;
  SDL_Surface* splash = nullptr;
  // One attempt only, so a missing file is not looked for again at each redraw until ForgetImages
  // clears the flag.
  bool menuTried = false;
  bool splashTried = false;
  // Borrowed: it points at the menu or help image, or is null, and must not be freed through this
  // pointer.
  SDL_Surface* background = nullptr;  // current background, in the screen's format
};
State state;

// The pitch is in bytes and may exceed the visible width, so the row is found in bytes before the
// cast to pixels.
uint16_t* PixelRow(SDL_Surface* s, int y) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// An image file in the screen's pixel format, or null.
SDL_Surface* LoadImage(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) return nullptr;
  // With no screen attached there is no format to convert to, and the image stays in its file's
  // own format.
  if (!state.screen) return loaded;
  SDL_Surface* converted = SDL_ConvertSurface(loaded, state.screen->format, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

void FreeImage(SDL_Surface*& s) {
  if (s) SDL_FreeSurface(s);
  s = nullptr;
}

// Gives 0 where there is no background, beyond its right or lower edge, or when it is not 16-bit.
// Negative coordinates are not checked; the callers clip to the screen first.
uint16_t BackgroundPixel(int x, int y) {
  SDL_Surface* bg = state.background;
  if (!bg || x >= bg->w || y >= bg->h || bg->format->BytesPerPixel != 2) return 0;
  return PixelRow(bg, y)[x];
}

// Set bits take fg; clear bits take *bg, or the background image's pixel at the same place when bg
// is null. Either group can be left untouched through its flag. Clipping is per pixel, so a glyph
// may hang over any edge, but the screen must exist.
void DrawGlyph(int x, int y, uint8_t c, uint16_t fg, const uint16_t* bg, bool drawSet,
               bool drawClear) {
  SDL_Surface* s = state.screen;
  for (int r = 0; r < Font::kHeight; ++r) {
    int py = y + r;
    if (py < 0 || py >= s->h) continue;
    uint16_t* row = PixelRow(s, py);
    uint8_t bits = Font::Row(c, r);
    for (int col = 0; col < Font::kWidth; ++col) {
      int px = x + col;
      if (px < 0 || px >= s->w) continue;
      // Bit 5 is the leftmost column: a row of 0x21 sets columns 0 and 5.
      if (bits & (0x20 >> col)) {
        if (drawSet) row[px] = fg;
      } else if (drawClear) {
        row[px] = bg ? *bg : BackgroundPixel(px, py);
      }
    }
  }
}

// Both text operations: bg null takes the current background.
void DrawText(int x, int y, const char* text, uint16_t fg, const uint16_t* bg, bool drawSet,
              bool drawClear) {
  if (!state.screen || !text) return;
  const int startX = x;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  while (*p && y <= kTextBottom) {
    uint8_t c = *p++;
    // Two-byte UTF-8 characters are folded into one glyph code. The test of *p keeps a lead byte
    // at the very end of the text from stepping over the terminator.
    if ((c == 0xC2 || c == 0xC3) && *p) c = DecodeChar(c, *p++);
    DrawGlyph(x, y, c, fg, bg, drawSet, drawClear);
    x += Font::kWidth;
    // Wraps to the column the text began in, not to the screen's edge; the loop then ends once y
    // has passed the last permitted row.
    if (x >= kScreenWidth - Font::kWidth) {
      x = startX;
      y += Font::kHeight;
    }
  }
}


// The row source for PngFile::Write, with the surface as context. The shifts suit a 5-6-5 format:
// full red 31 becomes 248 and full green 63 becomes 252. ReadPng shifts the same low bits away, so
// pixels survive a save and reload unchanged.
void SurfaceRow(void* context, uint32_t y, uint8_t* rgb) {
  SDL_Surface* s = static_cast<SDL_Surface*>(context);
  const SDL_PixelFormat* f = s->format;
  const uint16_t* row = PixelRow(s, y);
  for (int x = 0; x < s->w; ++x) {
    uint32_t p = row[x];
    rgb[3 * x + 0] = uint8_t(((p & f->Rmask) >> f->Rshift) << 3);
    rgb[3 * x + 1] = uint8_t(((p & f->Gmask) >> f->Gshift) << 2);
    rgb[3 * x + 2] = uint8_t(((p & f->Bmask) >> f->Bshift) << 3);
  }
}

}  // namespace

// Both surfaces stay the caller's. Images loaded earlier keep the format they were converted to;
// ForgetImages makes them load anew for a different screen.
void Attach(SDL_Surface* screen, SDL_Surface* picture) {
  state.screen = screen;
  state.picture = picture;
}

SDL_Surface* Screen() { return state.screen; }
SDL_Surface* Picture() { return state.picture; }

void ForgetImages() {
  FreeImage(state.menu);
  FreeImage(state.help);
  FreeImage(state.thumb);
  FreeImage(state.splash);
  state.menuTried = state.splashTried = false;
  // It may point at a surface just freed above.
  state.background = nullptr;
}

uint16_t MapColor(uint8_t red, uint8_t green, uint8_t blue) {
  if (!state.screen) return 0;
  return uint16_t(SDL_MapRGB(state.screen->format, red, green, blue));
}

void FillScreen(uint16_t pixel) {
  if (state.screen) SDL_FillRect(state.screen, nullptr, pixel);
}

void FillPicture(uint16_t pixel) {
  if (state.picture) SDL_FillRect(state.picture, nullptr, pixel);
}

void Flip() {
  if (state.screen) SDL_Flip(state.screen);
}

void ClearPages() {
  // Twice, because with a double-buffered screen each flip brings up the other page, which would
  // still show its old contents.
  for (int page = 0; page < 2; ++page) {
    FillScreen(MapColor(0, 0, 0));
    Flip();
  }
}

void Blit(int x, int y, SDL_Surface* surface) {
  if (!state.screen || !surface) return;
  SDL_Rect dest = {int16_t(x), int16_t(y), uint16_t(surface->w), uint16_t(surface->h)};
  SDL_BlitSurface(surface, nullptr, state.screen, &dest);
}

// The default thumbnail is loaded here too, so DefaultThumbnail returns null until this has run.
// The background is recorded for later text and RestoreRect calls, which take their pixels from
// it.
void MenuBackground() {
  if (!state.menuTried) {
    state.menuTried = true;
    state.menu = LoadImage(kMenuImage);
    state.thumb = LoadImage(kThumbImage);
  }
  if (state.menu) {
    Blit(0, 0, state.menu);
    state.background = state.menu;
  } else {
    FillScreen(MapColor(0, 0, 0));
    state.background = nullptr;
  }
}

void HelpBackground() {
  // Unlike the menu image, a help image that failed to load is tried again on each call.
  if (!state.help) state.help = LoadImage(kHelpImage);
  state.background = state.help;
  if (state.help)
    Blit(0, 0, state.help);
  else
    FillScreen(MapColor(0, 0, 0));
}

SDL_Surface* DefaultThumbnail() { return state.thumb; }

// The clear pixels of each cell are restored from the background image, so new text replaces old
// text in the same cells without a box around it.
void Text(int x, int y, const char* text, uint16_t pixel) {
  DrawText(x, y, text, pixel, nullptr, true, true);
}

void TextOpaque(int x, int y, const char* text, uint16_t foreground, uint16_t background) {
  DrawText(x, y, text, foreground, &background, true, true);
}

void Glyph(int x, int y, uint16_t foreground, uint16_t background, uint8_t character,
           bool drawSet, bool drawClear) {
  if (state.screen) DrawGlyph(x, y, character, foreground, &background, drawSet, drawClear);
}

// Both ends are included: x 10 with w 5 covers columns 10 to 15, six of them. Mode 1 XORs, so the
// same call made twice brings back the old pixels; other modes overwrite.
void Rect(int x, int y, int w, int h, uint16_t pixel, int mode) {
  SDL_Surface* s = state.screen;
  if (!s) return;
  for (int py = y; py <= y + h; ++py) {
    if (py < 0 || py >= s->h) continue;
    uint16_t* row = PixelRow(s, py);
    for (int px = x; px <= x + w; ++px) {
      if (px < 0 || px >= s->w) continue;
      row[px] = mode == 1 ? uint16_t(row[px] ^ pixel) : pixel;
    }
  }
}

// Covers the same inclusive area as Rect, so equal arguments remove what Rect drew and show the
// background again.
void RestoreRect(int x, int y, int w, int h) {
  SDL_Surface* s = state.screen;
  if (!s) return;
  for (int py = y; py <= y + h; ++py) {
    if (py < 0 || py >= s->h) continue;
    uint16_t* row = PixelRow(s, py);
    for (int px = x; px <= x + w; ++px)
      if (px >= 0 && px < s->w) row[px] = BackgroundPixel(px, py);
  }
}

// Covers U+0080 to U+00FF: 0xC2 0xA9 gives 0xA9, and 0xC3 0xA9 gives 0xE9 by adding bit 6. Another
// lead byte gives 0.
uint8_t DecodeChar(uint8_t lead, uint8_t next) {
  if (lead == 0xC2) return next;
  if (lead == 0xC3) return next | 0x40;
  return 0;
}

bool ReadPng(SDL_Surface* surface, const std::string& path) {
  if (!surface || surface->format->BytesPerPixel != 2) return false;
  PngFile::Image image;
  if (!PngFile::Read(path, surface->w, surface->h, image)) return false;
  const SDL_PixelFormat* f = surface->format;
  // The loops follow the image's size, so it must not exceed the surface's, which was handed to
  // Read. On a failed read the surface is left as it was.
  for (uint32_t y = 0; y < image.height; ++y) {
    uint16_t* row = PixelRow(surface, y);
    const uint8_t* rgb = image.rgb.data() + size_t(y) * image.width * 3;
    for (uint32_t x = 0; x < image.width; ++x, rgb += 3) {
      uint32_t p = (((uint32_t(rgb[0]) >> 3) << f->Rshift) & f->Rmask) |
                   (((uint32_t(rgb[1]) >> 2) << f->Gshift) & f->Gmask) |
                   (((uint32_t(rgb[2]) >> 3) << f->Bshift) & f->Bmask);
      row[x] = uint16_t(p);
    }
  }
  return true;
}

bool WritePng(SDL_Surface* surface, const std::string& path) {
  if (!surface || surface->format->BytesPerPixel != 2) return false;
  return PngFile::Write(path, surface->w, surface->h, SurfaceRow, surface);
}

namespace {

// Draws the rows shown of the current picture into the picture surface and
// returns what it drew.
Frame::Picture Render(SDL_Surface* p) {
  const Frame::Picture shown = FrameOutput::Place(Frame::Last().picture).shown;
  // CopyPicture is given the row length in 16-bit pixels, hence half the byte pitch.
  FrameOutput::CopyPicture(shown, PixelRow(p, 0), p->pitch / 2);
  return shown;
}

}  // namespace

void RenderPicture() {
  if (state.picture) Render(state.picture);
}

// Draws the current picture afresh into the picture surface, overwriting it, then shrinks it by
// picking the nearest source pixel with no blending. The thumbnail surface holds the new picture
// even when writing the file fails.
bool SaveThumbnail(SDL_Surface* thumbnail, const std::string& path) {
  if (!thumbnail || !state.picture) return false;
  const Frame::Picture picture = Render(state.picture);
  const int w = int(picture.width), h = int(picture.height);
  for (int r = 0; r < kThumbHeight && r < thumbnail->h; ++r) {
    // Multiplying before dividing keeps the fraction: with 178 rows shrunk to 89, row 88 reads row
    // 176. As r stays below kThumbHeight, the result stays below h.
    const uint16_t* src = PixelRow(state.picture, r * h / kThumbHeight);
    uint16_t* dst = PixelRow(thumbnail, r);
    for (int k = 0; k < kThumbWidth && k < thumbnail->w; ++k) dst[k] = src[k * w / kThumbWidth];
  }
  return WritePng(thumbnail, path);
}

void Splash() {
  if (!state.splashTried) {
    state.splashTried = true;
    state.splash = LoadImage(kSplashImage);
  }
  // Both pages get the same content, so a later flip does not bring up an older one. Blit ignores
  // a null image, which leaves the version text alone.
  for (int page = 0; page < 2; ++page) {
    Blit(0, 0, state.splash);
    // Clear pixels are not drawn: the current background is not the splash image, and restoring
    // from it would punch boxes into the picture.
    DrawText(kVersionX, kVersionY, kVersion, MapColor(0, 0, 0), nullptr, true, false);
    Flip();
  }
  ButtonInput::ButtonState buttons;
  // The wait is counted in reads, not in time, and B or START ends it early.
  for (int i = 0; i < kSplashReads; ++i) {
    ButtonInput::Read(buttons);
    if (buttons.buttons & (ButtonInput::B | ButtonInput::START)) return;
  }
}

}  // namespace DrawKit
