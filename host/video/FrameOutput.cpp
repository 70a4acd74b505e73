// FrameOutput: the host's hot path. One table look-up per pair of pixels:
// the two colour bytes, read as one 16-bit word, index a table of the two
// screen pixels as one 32-bit word (64 K entries, rebuilt with Palette16), so
// a pair costs a load, a look-up and a store. No clipping in the copy, since
// Place cuts a picture taller than the screen to the rows shown.
//
// The speed limit advances its deadline by 1000 / fps milliseconds and
// carries the remainder, so 60 frames take 1000 ms and not 960: the sound
// ring is filled at exactly the rate the device plays it. It sleeps until a
// millisecond before the deadline and reads the clock from there, so the
// frame still starts on the deadline's millisecond while the processor rests
// for the rest of the wait.
#include "FrameOutput.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DrawKit.h"
#include "Font.h"
#include "HostSettings.h"
#include "Palette.h"
#include "Platform.h"
#include "SaveFolders.h"
#include "Tavoro.h"
#include "VirtualKeyboard.h"

namespace FrameOutput {

const char* const kRenderModeNames[kRenderModes] = {"normal", "fit", "full"};

namespace {

constexpr int kKeyboardDx = -10, kKeyboardDy = -65;  // keyboard at (240, 25) during play
constexpr int kNoticeY = kScreenRows - 10;  // the last text line of the screen

// Writes value in decimal, padded on the left with pad to width digits (as
// printf's %03d and %3d do), and returns the end. The counter is drawn every
// frame: this keeps printf, and its floating-point conversions, off the frame.
char* AppendNumber(char* out, int value, int width, char pad) {
  char digits[12];
  int count = 0;
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = count + (value < 0 ? 1 : 0);
  if (pad != '0')
    for (; length < width; ++length) *out++ = pad;
  if (value < 0) *out++ = '-';
  for (; length < width; ++length) *out++ = '0';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// What the frame output draws over the border around the picture (the
// on-screen keyboard, the frame-rate line, a notice) is cleared once it is no longer
// drawn, or drawn smaller, on both video pages.
enum Overlay { kKeyboardOverlay, kFpsOverlay, kNoticeOverlay, kHeldOverlay, kOverlays };

// While fast-forward is held one frame in this many is shown, and ">>" in
// the top right corner says so; "<<" while rewinding.
constexpr int kFastForwardShown = 4;
constexpr int kHeldMarkX = 382, kHeldMarkY = 0;
constexpr int kPages = 2;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct OverlayTrace {
  Box last;        // drawn at the last present; empty when not drawn
  Box stale;       // to be cleared
  int pending = 0;  // presents that still clear it
};

struct State {
  uint16_t palette16[256];
  // Two colour bytes as they lie in memory (one 16-bit word) -> their two
  // pixels as they lie on the screen (one 32-bit word).
  uint32_t pairs[65536];
  uint32_t deadline = 1;       // next frame deadline, ms
  uint32_t deadlineRest = 0;   // carried remainder of 1000 / fps, in 1/fps ms
  uint32_t counter = 0;        // presented frames since the last measurement
  uint32_t nextMeasure = 0;
  int screenshotCountdown = 0;
  int fastFrames = 0;  // frames since the last shown while fast-forwarding
  // The scaled modes' source column of each screen column and source row of
  // each screen row, made again when the sizes change.
  uint32_t scaleKey = 0;
  uint16_t sourceColumn[DrawKit::kScreenWidth];
  uint16_t sourceRow[kScreenRows];
  alignas(4) uint16_t scaleLine[1024];  // a source row through the palette
  const char* notice = nullptr;
  bool noticeFailed = false;
  int noticeFrames = 0;
  OverlayTrace overlays[kOverlays];
};
State state;

void Fill(SDL_Surface* screen, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {int16_t(x), int16_t(y), uint16_t(w), uint16_t(h)};
  SDL_FillRect(screen, &r, 0);
}

// Fills black what of box lies outside the picture's rectangle.
void ClearBorder(SDL_Surface* screen, const Box& b, const Box& picture) {
  const int right = b.x + b.w, bottom = b.y + b.h;
  const int pRight = picture.x + picture.w, pBottom = picture.y + picture.h;
  Fill(screen, b.x, b.y, b.w, std::min(bottom, picture.y) - b.y);                // above
  Fill(screen, b.x, std::max(b.y, pBottom), b.w, bottom - std::max(b.y, pBottom));  // below
  const int top = std::max(b.y, picture.y), low = std::min(bottom, pBottom);
  Fill(screen, b.x, top, std::min(right, picture.x) - b.x, low - top);                // left
  Fill(screen, std::max(b.x, pRight), top, right - std::max(b.x, pRight), low - top);  // right
}

// The overlay is drawn in box this present (an empty box: not drawn): what
// it covered before and no longer does is cleared now and at the next
// present, for the other page.
void Trace(SDL_Surface* screen, Overlay which, const Box& box, const Box& picture) {
  OverlayTrace& t = state.overlays[which];
  if (t.last.w > 0 && !(t.last == box)) {
    t.stale = t.last;
    t.pending = kPages;
  }
  t.last = box;
  if (t.pending > 0) {
    --t.pending;
    if (screen) ClearBorder(screen, t.stale, picture);
  }
}

// Sleeping may end late by some fraction of a millisecond, so the sleep stops
// this much before the deadline and the clock is read from there.
constexpr uint32_t kWakeEarlyMs = 1;

void SpeedLimit(uint32_t now, int32_t speed) {
  const int32_t ahead = static_cast<int32_t>(state.deadline - now);
  if (ahead > static_cast<int32_t>(kWakeEarlyMs)) {
    Platform::Delay(static_cast<uint32_t>(ahead) - kWakeEarlyMs);
    now = Platform::Ticks();
  }
  while (static_cast<int32_t>(now - state.deadline) < 0) now = Platform::Ticks();
  uint32_t step = 1000 / speed;
  state.deadlineRest += 1000 % speed;
  if (state.deadlineRest >= uint32_t(speed)) {
    state.deadlineRest -= speed;
    ++step;
  }
  state.deadline += step;
  if (static_cast<int32_t>(state.deadline - now) < 0) {
    state.deadline = now + 1000 / speed;
    state.deadlineRest = 0;
  }
}

Box NoticeBox() {
  const int width = int(std::strlen(state.notice)) * Font::kWidth;
  return Box{(DrawKit::kScreenWidth - width) / 2, kNoticeY, width, Font::kHeight};
}

[[gnu::noinline]] void DrawNotice() {
  --state.noticeFrames;
  const uint16_t colour = state.noticeFailed ? DrawKit::MapColor(255, 0, 0) : DrawKit::MapColor(255, 255, 0);
  DrawKit::TextOpaque(NoticeBox().x, kNoticeY, state.notice, colour, 0);
  if (state.noticeFrames == 0) state.notice = nullptr;
}

// The screenshot numbers present in the folder, each with its file's time.
struct Shot {
  bool present = false;
  struct timespec time = {};
};

bool Newer(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}
bool Same(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

void BuildPalette() {
  SDL_Surface* screen = DrawKit::Screen();
  const uint8_t* table = Palette::Table();
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = table + 3 * i;
    state.palette16[i] = screen ? uint16_t(SDL_MapRGB(screen->format, rgb[0], rgb[1], rgb[2]))
                                : uint16_t(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) |
                                           (rgb[2] >> 3));
  }
  for (uint32_t pair = 0; pair < 65536; ++pair) {
    uint8_t bytes[2];
    const uint16_t key = static_cast<uint16_t>(pair);
    std::memcpy(bytes, &key, 2);
    const uint16_t pixels[2] = {state.palette16[bytes[0]], state.palette16[bytes[1]]};
    std::memcpy(&state.pairs[pair], pixels, 4);
  }
}

const uint16_t* Palette16() { return state.palette16; }

void CopyPicture(const Frame::Picture& picture, uint16_t* dest, uint32_t pitchPixels) {
  const uint16_t* pal = state.palette16;
  const uint32_t* pairs = state.pairs;
  const uint8_t* row = picture.pixels;
  const uint32_t width = picture.width, height = picture.height, pitch = picture.pitch;
  // The frame buffer's rows start at even addresses; a picture that did not
  // would take the pixels one by one.
  const bool pairAligned = ((reinterpret_cast<uintptr_t>(row) | pitch) & 1) == 0;
  for (uint32_t y = 0; y < height; ++y, row += pitch, dest += pitchPixels) {
    // Screen rows start at a 32-bit boundary (an even column of an even
    // pitch); the width is a multiple of 4.
    uint32_t* out = reinterpret_cast<uint32_t*>(dest);
    const uint8_t* const end = row + width;
    if (!pairAligned) {
      for (const uint8_t* src = row; src != end; src += 2, ++out) {
        const uint16_t pixels[2] = {pal[src[0]], pal[src[1]]};
        std::memcpy(out, pixels, 4);
      }
      continue;
    }
    // Thirty-two pixels a step, then four at a time to the row's end.
    const uint8_t* src = static_cast<const uint8_t*>(__builtin_assume_aligned(row, 2));
    for (const uint8_t* const end32 = row + (width & ~31u); src != end32; src += 32, out += 16) {
      uint16_t k[16];
      for (uint32_t i = 0; i < 16; ++i) std::memcpy(&k[i], src + 2 * i, 2);
      uint32_t p[16];
      for (uint32_t i = 0; i < 16; ++i) p[i] = pairs[k[i]];
      for (uint32_t i = 0; i < 16; ++i) out[i] = p[i];
    }
    for (; src != end; src += 4, out += 2) {
      uint16_t a, b;
      std::memcpy(&a, src, 2);
      std::memcpy(&b, src + 2, 2);
      const uint32_t p0 = pairs[a], p1 = pairs[b];
      out[0] = p0;
      out[1] = p1;
    }
  }
}

Placement Place(const Frame::Picture& picture) {
  Placement p = {picture, kPictureX, kPictureY};
  if (picture.height <= uint32_t(kScreenRows - kPictureY)) return p;
  p.y = 0;
  if (picture.height > uint32_t(kScreenRows)) {
    const uint32_t skip = (picture.height - kScreenRows) / 2;
    p.shown.pixels += skip * picture.pitch;
    p.shown.height = kScreenRows;
  }
  return p;
}

Area ScreenArea(const Frame::Picture& picture, int32_t mode) {
  if (mode == kFull) return {0, 0, DrawKit::kScreenWidth, kScreenRows};
  if (mode == kFit && picture.height > 0) {
    int w = int(picture.width * kScreenRows / picture.height) & ~1;  // even: 32-bit rows
    if (w > DrawKit::kScreenWidth) w = DrawKit::kScreenWidth;
    return {((DrawKit::kScreenWidth - w) / 2) & ~1, 0, w, kScreenRows};
  }
  const Placement p = Place(picture);
  return {p.x, p.y, int(p.shown.width), int(p.shown.height)};
}

void ScalePicture(const Frame::Picture& picture, uint16_t* dest, uint32_t pitchPixels, int w,
                  int h) {
  if (w <= 0 || h <= 0 || w > DrawKit::kScreenWidth || h > kScreenRows || picture.width > 1024 ||
      (picture.width & 3) != 0)
    return;
  const uint32_t key = (picture.width << 20) ^ (picture.height << 10) ^ uint32_t(w << 1) ^
                       uint32_t(h << 12);
  if (key != state.scaleKey) {
    state.scaleKey = key;
    // Kept as byte offsets into the palette-converted row: no scaling per pixel.
    for (int x = 0; x < w; ++x)
      state.sourceColumn[x] = uint16_t(uint32_t(x) * picture.width / w * sizeof(uint16_t));
    for (int y = 0; y < h; ++y) state.sourceRow[y] = uint16_t(uint32_t(y) * picture.height / h);
  }
  const uint16_t* column = state.sourceColumn;
  const uint16_t* previous = nullptr;
  int previousRow = -1;
  // Each source row goes through the palette once, two pixels a look-up, and
  // the screen row picks its pixels from that.
  uint16_t* line = state.scaleLine;
  Frame::Picture one = picture;
  one.height = 1;
  for (int y = 0; y < h; ++y, dest += pitchPixels) {
    const int row = state.sourceRow[y];
    if (row == previousRow) {  // a row shown twice is copied
      std::memcpy(dest, previous, size_t(w) * 2);
      continue;
    }
    one.pixels = picture.pixels + size_t(row) * picture.pitch;
    CopyPicture(one, line, 0);
    uint32_t* out = reinterpret_cast<uint32_t*>(dest);
    const char* base = reinterpret_cast<const char*>(line);
    const uint16_t* offset = column;
    // Two pixels a 32-bit store, the first in the lower half (little-endian).
    for (uint32_t* const end = out + w / 2; out != end; ++out, offset += 2) {
      const uint32_t a = *reinterpret_cast<const uint16_t*>(base + offset[0]);
      const uint32_t b = *reinterpret_cast<const uint16_t*>(base + offset[1]);
      *out = a | b << 16;
    }
    previous = dest;
    previousRow = row;
  }
}

int PacedRate() {
  const int setting = HostSettings::Get().speedLimiter;
  if (setting <= 0 || HostSettings::Get().fastForward) return 0;
  return setting == kConsoleRate ? int(Tavoro::Standard().frequency) : setting;
}

void PresentFrame(const Frame::Picture& picture) {
  HostSettings::Record& s = HostSettings::Get();
  if (s.skipCountdown > 0) {
    --s.skipCountdown;
    return;
  }
  s.skipCountdown = s.skipMaxFrame;
  if (s.fastForward) {
    if (++state.fastFrames < kFastForwardShown) return;
    state.fastFrames = 0;
  }

  SDL_Surface* screen = DrawKit::Screen();
  const Area area = ScreenArea(picture, s.renderMode);
  if (screen) {
    uint16_t* pixels = static_cast<uint16_t*>(screen->pixels);
    const uint32_t pitch = screen->pitch / 2;
    if (s.renderMode == kFit || s.renderMode == kFull) {
      ScalePicture(picture, pixels + area.y * pitch + area.x, pitch, area.w, area.h);
    } else {
      const Placement place = Place(picture);
      CopyPicture(place.shown, pixels + place.y * pitch + place.x, pitch);
    }
  }
  const Box shown = {area.x, area.y, area.w, area.h};

  uint32_t now = Platform::Ticks();
  if (const int rate = PacedRate()) SpeedLimit(now, rate);

  if (s.viewFps) {
    ++state.counter;
    if (static_cast<int32_t>(now - state.nextMeasure) > 0) {
      state.nextMeasure = now + 1000;
      s.frameRate = (s.skipMaxFrame + 1) * state.counter;
      state.counter = 0;
    }
  }

  const bool keyboard = VirtualKeyboard::IsOpen();
  if (keyboard) VirtualKeyboard::Move(kKeyboardDx, kKeyboardDy);
  Trace(screen, kKeyboardOverlay,
        keyboard ? Box{VirtualKeyboard::X(), VirtualKeyboard::Y(), VirtualKeyboard::kSkinSize,
                       VirtualKeyboard::kSkinSize}
                 : Box{},
        shown);
  if (keyboard) VirtualKeyboard::Draw(s.tapboardTrans);

  char text[32];
  int length = 0;
  if (s.viewFps) {
    char* end = AppendNumber(text, s.appliedClock, 3, '0');
    *end++ = ' ';
    end = AppendNumber(end, s.frameRate, 3, ' ');
    *end = '\0';
    length = int(end - text);
  }
  Trace(screen, kFpsOverlay,
        length ? Box{0, 0, length * Font::kWidth, Font::kHeight} : Box{}, shown);
  if (length) DrawKit::TextOpaque(0, 0, text, 0xFFFF, 0);

  // Not on the frame a screenshot takes: the picture is the game's.
  const bool notice = state.noticeFrames > 0 && state.screenshotCountdown != 1;
  Trace(screen, kNoticeOverlay, notice ? NoticeBox() : Box{}, shown);
  if (notice) DrawNotice();

  const char* held = s.fastForward ? ">>" : s.rewinding ? "<<" : nullptr;
  Trace(screen, kHeldOverlay,
        held ? Box{kHeldMarkX, kHeldMarkY, 2 * Font::kWidth, Font::kHeight} : Box{}, shown);
  if (held) DrawKit::TextOpaque(kHeldMarkX, kHeldMarkY, held, 0xFFFF, 0);

  DrawKit::Flip();

  if (state.screenshotCountdown != 0) {
    if (--state.screenshotCountdown <= 0) {
      state.screenshotCountdown = 0;
      const bool saved = SaveScreenshot();
      ShowNotice(saved ? "File saved !" : "Can't save file !", !saved);
    }
  }
}

void RequestScreenshot(int frames) { state.screenshotCountdown = frames; }

// Out of line, so that the frame's code holds none of it: it runs only when a
// screenshot is asked for, and its formatted file name is no per-frame work.
[[gnu::noinline]] bool SaveScreenshot() {
  HostSettings::Record& s = HostSettings::Get();
  char path[HostSettings::kNameSize + 32];
  std::snprintf(path, sizeof path, "%s/scr/screenshot_%d.png", s.homeDir, s.screenshotNumber);
  s.screenshotNumber = (s.screenshotNumber + 1) % kScreenshots;
  return SaveFolders::Ensure(path) && DrawKit::WritePng(DrawKit::Screen(), path);
}

// The newest file's number comes next but one. Files written within one tick
// of the card's clock (FAT keeps two seconds) share a time: of those, the
// newest is the one whose successor is not among them.
void ContinueScreenshots() {
  HostSettings::Record& s = HostSettings::Get();
  Shot shots[kScreenshots];
  int newest = -1;
  for (int n = 0; n < kScreenshots; ++n) {
    char path[HostSettings::kNameSize + 32];
    std::snprintf(path, sizeof path, "%s/scr/screenshot_%d.png", s.homeDir, n);
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) continue;
    shots[n].present = true;
    shots[n].time = info.st_mtim;
    if (newest < 0 || Newer(info.st_mtim, shots[newest].time)) newest = n;
  }
  if (newest < 0) {
    s.screenshotNumber = 0;
    return;
  }
  const struct timespec time = shots[newest].time;
  for (int step = 1; step < kScreenshots; ++step) {
    const int next = (newest + 1) % kScreenshots;
    if (!shots[next].present || !Same(shots[next].time, time)) break;
    newest = next;
  }
  s.screenshotNumber = (newest + 1) % kScreenshots;
}

void ShowNotice(const char* text, bool failed) {
  state.notice = text;
  state.noticeFailed = failed;
  state.noticeFrames = text ? kNoticeFrames : 0;
}

const char* Notice() { return state.notice; }

void Reset() { state = State{}; }

}  // namespace FrameOutput
