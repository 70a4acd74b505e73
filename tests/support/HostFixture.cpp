// The host tests' common ground.
#include "HostFixture.h"

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "Cartridge.h"
#include "DrawKit.h"
#include "Frame.h"
#include "FrameOutput.h"
#include "GameLoader.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "Maria.h"
#include "Palette.h"
#include "Platform.h"
#include "PngFile.h"
#include "ProgramSettings.h"
#include "SaveSlots.h"
#include "SettingsFile.h"
#include "Shutdown.h"
#include "Tavoro.h"
#include "TestCartridge.h"
#include "VirtualKeyboard.h"

namespace HostTest {
namespace {

// Made once by StartSdlOnce and shared by the tests of the process; SetUp blanks screen and
// picture and lends the thumbs to the save slots.
SDL_Surface* screen = nullptr;
SDL_Surface* picture = nullptr;
SDL_Surface* thumbs[HostSettings::kSlots] = {};
// Outlives the fixture object: UseStandard sets it on a change to PAL, and TearDown then goes back
// to standard 0 for the next test.
bool palUsed = false;

void StartSdlOnce() {
  if (screen) return;
  // SDL picks its drivers from these variables, so they are set before SDL_Init. The last
  // argument, 0, leaves a driver already named in the environment in force.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    ADD_FAILURE() << "SDL: " << SDL_GetError();
    return;
  }
  screen = SDL_SetVideoMode(400, 240, 16, 0);
  ASSERT_NE(screen, nullptr) << SDL_GetError();
  const SDL_PixelFormat* f = screen->format;
  // Taking the screen's masks gives these surfaces its pixel layout, so a 16-bit value means the
  // same colour on each.
  picture = SDL_CreateRGBSurface(0, 400, 240, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  for (auto& t : thumbs) t = SDL_CreateRGBSurface(0, 128, 89, 16, f->Rmask, f->Gmask, f->Bmask, 0);
}

// The host's tests stand in for the application's folder reader: the
// visible subdirectories, sorted.
int ListSkinFolders(const std::string& directory, int maximum, std::vector<std::string>& names) {
  names.clear();
  // The directory must end in a slash, as entry names are appended to it directly. One that cannot
  // be opened gives an empty list and 0.
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      struct stat st;
      if (entry->d_name[0] != '.' && stat((directory + entry->d_name).c_str(), &st) == 0 &&
          S_ISDIR(st.st_mode))
        names.push_back(std::string(entry->d_name) + "/");
    }
    closedir(dir);
  }
  // readdir promises no order, so the sort comes before the cut: c/, a/, b/ with a maximum of 2
  // gives a/, b/.
  std::sort(names.begin(), names.end());
  if (names.size() > size_t(maximum)) names.resize(maximum);
  return int(names.size());
}

}  // namespace

void HostFixture::SetUp() {
  StartSdlOnce();
  char cwd[4096];
  previousDir_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
  ASSERT_FALSE(dir_.Path().empty());
  // From here on relative paths, such as the "." set as homeDir and the folders MakeRunFolders
  // creates, lie in the scratch folder.
  ASSERT_EQ(chdir(dir_.Path().c_str()), 0);

  Platform::UseVirtualClock();
  // Throwing carries the status up to the test, where a real exit would end the whole test
  // process.
  Platform::SetExitHook([](int status) { throw ExitCalled{status}; });
  HostSettings::Clear();
  HostSettings::Record& s = HostSettings::Get();
  SettingsFile::ResetDefaults();
  std::snprintf(s.homeDir, sizeof s.homeDir, ".");
  std::snprintf(s.gameName, sizeof s.gameName, "default");
  s.appliedClock = 336;
  for (int i = 0; i < HostSettings::kSlots; ++i) s.slots[i].thumbnail = thumbs[i];
  HwControl::Reset();
  HwControl::MapPlainBlocks();  // never /dev/mem in a test, in any build
  HwControl::SetMixerPath(dir_.File("mixer"));
  JoystickOptions::SetDefaults();
  KeyMapping::Reset();
  ProgramSettings::Reset();
  Shutdown::SetStopHook(nullptr);
  ButtonInput::Reset();
  ButtonInput::SetMenuAtStart(false);
  FrameOutput::Reset();
  DrawKit::ForgetImages();
  DrawKit::Attach(screen, picture);
  SDL_FillRect(screen, nullptr, 0);
  SDL_FillRect(picture, nullptr, 0);
  VirtualKeyboard::Reset();
  VirtualKeyboard::SetSkinLister(ListSkinFolders);
  VirtualKeyboard::Attach(screen);
  // 60 frames of 524 samples, two for each of the 262 NTSC lines, make 31440 samples a second.
  AudioOut::OpenRing(44100, 1024, 60 * 524);
  Palette::LoadBuffer(Palette::BuiltIn());  // as a machine reset leaves it
  FrameOutput::BuildPalette();
}

void HostFixture::TearDown() {
  if (palUsed) UseStandard(0);
  palUsed = false;
  Platform::SetExitHook(nullptr);
  Platform::UseRealClock();
  if (chdir(previousDir_.c_str()) != 0) ADD_FAILURE() << "chdir back";
  // Comes after the chdir so that a failure to go back also keeps the scratch folder.
  if (HasFailure()) dir_.Keep();
}

bool WriteRgbPng(const std::string& path, int w, int h, const std::function<uint32_t(int x, int y)>& colour) {
  PngFile::Image image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Colours are 0xRRGGBB and the casts keep one byte each: 0xFF8040 is stored as FF, 80, 40.
      uint32_t c = colour(x, y);
      image.rgb.push_back(uint8_t(c >> 16));
      image.rgb.push_back(uint8_t(c >> 8));
      image.rgb.push_back(uint8_t(c));
    }
  return PngFile::Write(path, image);
}

bool WriteSolidPng(const std::string& path, int w, int h, uint32_t rgb) {
  return WriteRgbPng(path, w, h, [rgb](int, int) { return rgb; });
}

// The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels. Works for
// 16-bit surfaces only, with x and y inside the surface.
uint16_t SurfacePixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

uint16_t ScreenPixel(int x, int y) { return SurfacePixel(DrawKit::Screen(), x, y); }

// The masks fit a 5-6-5 screen, so pure red 0xFF0000 reads back as 0xF80000; expected values need
// the same low bits cleared.
uint32_t ScreenRgb(int x, int y) {
  uint8_t r, g, b;
  SDL_GetRGB(ScreenPixel(x, y), DrawKit::Screen()->format, &r, &g, &b);
  // SDL fills the low bits from the high ones; keep only the stored bits.
  return (uint32_t(r & 0xF8) << 16) | (uint32_t(g & 0xFC) << 8) | (b & 0xF8);
}

uint8_t* FrameBuffer() { return const_cast<uint8_t*>(Maria::FrameBuffer()); }

void PaintPicture(const std::function<uint8_t(uint32_t column, uint32_t row)>& pattern) {
  const Frame::Picture& picture = Frame::Last().picture;
  // The picture's pixels are read-only and point into MARIA's frame buffer; their offset from its
  // start gives the same place through the writable pointer. Rows advance by pitch, which need not
  // equal the width.
  uint8_t* row = FrameBuffer() + (picture.pixels - Maria::FrameBuffer());
  for (uint32_t r = 0; r < picture.height; ++r, row += picture.pitch)
    for (uint32_t c = 0; c < picture.width; ++c) row[c] = pattern(c, r);
}

void MakeRunFolders() {
  // The result of mkdir is ignored, so folders that already exist do no harm.
  for (const char* d : {"set", "kbd", "joy", "cht", "txt", "save", "scr", "roms"}) mkdir(d, 0755);
}

void MakeSkin(const std::string& name) {
  mkdir("graphics", 0755);
  std::string dir = "graphics/" + name;
  mkdir(dir.c_str(), 0755);
  // Each of a group's three images gets its own colour, so a test can tell from one screen pixel
  // which was drawn. Folder and file name are joined without a separator.
  for (const auto& group : VirtualKeyboard::kImageFiles) {
    WriteSolidPng(dir + group[0], 150, 150, 0xFF0000);
    WriteSolidPng(dir + group[1], 150, 150, 0x00FF00);
    WriteSolidPng(dir + group[2], 192, 192, 0x0000FF);
  }
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool LoadProjectCartridge(const std::string& name) {
  const std::string cart = std::string(TAVORO_ROMS_DIR) + "/" + name + ".a78";
  // False means either a missing file or a failed load; the loader is not called for a missing
  // one.
  return FileExists(cart) && GameLoader::LoadGame(cart);
}

void UseStandard(uint8_t tvStandard) {
  // 16 KB of NOPs with the reset vector at 0xC000.
  std::vector<uint8_t> image(0x4000, 0xEA);
  // The image fills 0xC000 to 0xFFFF, so the 6502's reset vector at 0xFFFC lies at offset 0x3FFC,
  // low byte first.
  image[0x3FFC] = 0x00;
  image[0x3FFD] = 0xC0;
  TestCartridge::Header header;
  header.tvStandard = tvStandard;
  const std::vector<uint8_t> cart = TestCartridge::WithHeader(image, header);
  ASSERT_TRUE(Cartridge::LoadBuffer(cart.data(), uint32_t(cart.size())));
  Tavoro::Reset();
  // Only set here, not cleared: a test that goes to PAL and back still gets the reset in TearDown.
  if (tvStandard == Tavoro::kTvStandardPal) palUsed = true;
}

std::string ReadFile(const std::string& path) {
  const std::vector<uint8_t> bytes = TestFiles::ReadFile(path);
  // Built from the byte range, so zero bytes do not cut the text short.
  return std::string(bytes.begin(), bytes.end());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

void WriteGame(const std::string& path, const std::string& title) {
  TestCartridge::Header header;
  header.title = title;
  // The title goes into the header only; the 16 KB behind it are the same for every title.
  const std::vector<uint8_t> image = TestCartridge::WithHeader(TestCartridge::Pattern(0x4000), header);
  WriteFile(path, std::string(image.begin(), image.end()));
}

}  // namespace HostTest
