// assetgen: draws the images of the run folder. Everything is computed from
// code (gradients, frames, text in the program's own 6 by 10 font, scaled up
// where it must read from afar), so the same source always gives the same
// bytes.
//
//   assetgen RUN_DIR   writes menu.png, help.png, thumb.png, splash.png and
//                      graphics/default/ (the twelve keyboard skin images)
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Font.h"
#include "KeyboardMaps.h"
#include "PngFile.h"

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

// An RGBA canvas.
struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}

  void Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[(size_t(y) * w + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  void Fill(int x0, int y0, int x1, int y1, Rgba c) {  // x1, y1 exclusive
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, Rgba c) {
    Fill(x0, y0, x1, y0 + 1, c);
    Fill(x0, y1 - 1, x1, y1, c);
    Fill(x0, y0, x0 + 1, y1, c);
    Fill(x1 - 1, y0, x1, y1, c);
  }
  // Vertical gradient from top to bottom colour.
  void Gradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < h; ++y) {
      auto mix = [&](uint8_t a, uint8_t b) { return uint8_t(a + (b - a) * y / (h - 1)); };
      Fill(0, y, w, y + 1, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255});
    }
  }
  void Glyph(int x, int y, uint8_t c, int scale, Rgba colour) {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if (Font::Row(c, r) & (0x20 >> col)) Fill(x + col * scale, y + r * scale,
                                                   x + (col + 1) * scale, y + (r + 1) * scale,
                                                   colour);
  }
  void Text(int x, int y, const char* text, int scale, Rgba colour) {
    for (; *text; ++text, x += Font::kWidth * scale) Glyph(x, y, uint8_t(*text), scale, colour);
  }
  // Text centred on (cx, cy).
  void Centred(int cx, int cy, const char* text, int scale, Rgba colour) {
    int tw = int(std::strlen(text)) * Font::kWidth * scale - scale;  // last column is spacing
    Text(cx - tw / 2, cy - (Font::kHeight - 2) * scale / 2 - scale, text, scale, colour);
  }
  bool Save(const std::string& path, bool alpha) const {
    PngFile::Image image;
    image.width = w;
    image.height = h;
    image.channels = alpha ? 4 : 3;
    image.rgb.reserve(size_t(w) * h * image.channels);
    for (size_t i = 0; i < px.size(); i += 4)
      for (uint32_t k = 0; k < image.channels; ++k) image.rgb.push_back(px[i + k]);
    bool ok = PngFile::Write(path, image);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
  }
};

const Rgba kWhite = {255, 255, 255, 255};
const Rgba kBlack = {0, 0, 0, 255};

// Menu and help: dark, quiet backgrounds that keep the menus' coloured text
// readable, with the name in the free strip at the bottom.
bool Background(const std::string& path, Rgba top, Rgba bottom, Rgba line, const char* title) {
  Canvas c(400, 240);
  c.Gradient(top, bottom);
  c.Frame(2, 2, 398, 238, line);
  c.Text(400 - 8 - int(std::strlen(title)) * 6, 227, title, 1, line);
  return c.Save(path, false);
}

bool Thumb(const std::string& path) {
  Canvas c(128, 89);
  c.Gradient({24, 24, 40, 255}, {8, 8, 16, 255});
  c.Frame(0, 0, 128, 89, {96, 96, 160, 255});
  for (int x = 8; x < 120; x += 8) c.Fill(x, 44, x + 4, 45, {64, 64, 112, 255});
  c.Centred(64, 30, "no", 2, {128, 128, 255, 255});
  c.Centred(64, 62, "picture", 2, {128, 128, 255, 255});
  return c.Save(path, false);
}

// Splash: the name large, and a light band under it where the program writes
// its version in black at (180, 224).
bool Splash(const std::string& path) {
  Canvas c(400, 240);
  c.Gradient({10, 14, 40, 255}, {60, 20, 70, 255});
  for (int i = 0; i < 6; ++i)  // rainbow stripes, the console's heritage
    c.Fill(0, 150 + i * 6, 400, 154 + i * 6,
           Rgba{uint8_t(255 - i * 10), uint8_t(60 + i * 35), uint8_t(40 + i * 10), 255});
  c.Centred(200, 80, "tavoro", 8, {250, 250, 250, 255});
  c.Centred(200, 130, "Atari 7800 emulator", 2, {200, 200, 255, 255});
  c.Fill(0, 218, 400, 240, {220, 220, 230, 255});
  c.Text(8, 226, "press B or START", 1, {60, 60, 90, 255});
  return c.Save(path, false);
}

// One cell of the keyboard: the four characters where the face buttons sit
// (X top, Y left, A right, B bottom); controls by their short label.
void Cell(Canvas& c, int x0, int y0, int size, int map, int column, int row, Rgba ink, int scale) {
  const int mid = size / 2;
  const int d = size * 32 / 100;  // distance of a face from the centre
  struct Spot {
    int face, dx, dy;
  };
  const Spot spots[] = {{KeyboardMaps::FaceX, 0, -d},
                        {KeyboardMaps::FaceY, -d, 0},
                        {KeyboardMaps::FaceA, d, 0},
                        {KeyboardMaps::FaceB, 0, d}};
  for (const Spot& s : spots) {
    uint8_t ch = KeyboardMaps::Character(map, column, row, s.face);
    if (ch == 0) continue;
    const char* label = KeyboardMaps::Label(ch);
    char one[2] = {char(ch), 0};
    // Labels are three letters: drawn at scale 1 so they fit a face's room.
    c.Centred(x0 + mid + s.dx, y0 + mid + s.dy, label ? label : one, label ? 1 : scale, ink);
  }
}

bool Skin(const std::string& dir) {
  const char* const files[KeyboardMaps::kMaps][3] = {
      {"keys.png", "keys_t.png", "keys_s.png"},
      {"keys_c.png", "keys_c_t.png", "keys_s_c.png"},
      {"nums.png", "nums_t.png", "nums_s.png"},
      {"nums_c.png", "nums_c_t.png", "nums_s_c.png"},
  };
  const Rgba tints[KeyboardMaps::kMaps] = {
      {40, 60, 120, 0}, {90, 40, 120, 0}, {30, 100, 70, 0}, {120, 70, 30, 0}};
  bool ok = true;
  for (int m = 0; m < KeyboardMaps::kMaps; ++m) {
    const Rgba tint = tints[m];
    for (int transparent = 0; transparent < 2; ++transparent) {
      Canvas c(150, 150);
      const uint8_t alpha = transparent ? 110 : 235;
      c.Fill(0, 0, 150, 150, {tint.r, tint.g, tint.b, alpha});
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
          c.Frame(column * 50, row * 50, column * 50 + 50, row * 50 + 50,
                  {200, 200, 230, uint8_t(transparent ? 160 : 255)});
          Cell(c, column * 50, row * 50, 50, m, column, row, kWhite, 2);
        }
      ok &= c.Save(dir + files[m][transparent], true);
    }
    // Selection: each cell enlarged to 64 by 64, bright, with dark letters.
    Canvas s(192, 192);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        const int x = column * 64, y = row * 64;
        s.Fill(x, y, x + 64, y + 64, {255, 230, 120, 255});
        s.Frame(x, y, x + 64, y + 64, {40, 30, 0, 255});
        s.Frame(x + 1, y + 1, x + 63, y + 63, {40, 30, 0, 255});
        Cell(s, x, y, 64, m, column, row, kBlack, 2);
      }
    ok &= s.Save(dir + files[m][2], false);
  }
  return ok;
}

void MakeDir(const std::string& path) { mkdir(path.c_str(), 0755); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen RUN_DIR\n");
    return 2;
  }
  const std::string run = argv[1];
  MakeDir(run);
  MakeDir(run + "/graphics");
  MakeDir(run + "/graphics/default");
  bool ok = true;
  ok &= Background(run + "/menu.png", {16, 20, 48, 255}, {4, 4, 12, 255}, {60, 70, 130, 255},
                   "tavoro");
  ok &= Background(run + "/help.png", {12, 32, 28, 255}, {4, 8, 8, 255}, {50, 110, 90, 255},
                   "tavoro help");
  ok &= Thumb(run + "/thumb.png");
  ok &= Splash(run + "/splash.png");
  ok &= Skin(run + "/graphics/default/");
  return ok ? 0 : 1;
}
