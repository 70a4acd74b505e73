// The host tests' common ground: a fresh working directory per test, SDL with
// its dummy drivers and a 400x240x16 screen, every front-end module back at
// its start-up state, the virtual clock, and an exit hook that throws
// instead of ending the test program.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"

struct SDL_Surface;

namespace HostTest {

// Thrown by the exit hook: a test sees Shutdown::Stop and friends here.
struct ExitCalled {
  int status;
};

// Writes an image of w x h RGB pixels produced by colour(x, y) as a PNG.
bool WriteRgbPng(const std::string& path, int w, int h,
                 const std::function<uint32_t(int x, int y)>& colour);
// Writes a solid-colour RGB PNG.
bool WriteSolidPng(const std::string& path, int w, int h, uint32_t rgb);
// Pixel of the screen as 8-bit components 0xRRGGBB (low bits 0).
uint32_t ScreenRgb(int x, int y);
uint16_t ScreenPixel(int x, int y);
uint16_t SurfacePixel(SDL_Surface* s, int x, int y);
// The console's frame buffer, writable for tests.
uint8_t* FrameBuffer();
// Writes pattern(column, row) into every pixel of the picture the frame
// interface hands over (Frame::Last), in the console's frame buffer.
void PaintPicture(const std::function<uint8_t(uint32_t column, uint32_t row)>& pattern);
// Makes the per-game folders of a run folder in the working directory.
void MakeRunFolders();
// A 12-image skin in graphics/<name>/, solid colours: normal 0xFF0000,
// transparent 0x00FF00, selection 0x0000FF.
void MakeSkin(const std::string& name);
bool FileExists(const std::string& path);
// Loads the project's cartridge roms/<name>.a78 through the game loader; false
// when it is not built or does not load.
bool LoadProjectCartridge(const std::string& name);
// Loads a small cartridge whose header names the TV standard (0 NTSC, 1 PAL)
// and resets the machine, so that the frame interface hands over that
// standard's picture and sound. The fixture goes back to NTSC after a test
// that asked for PAL.
void UseStandard(uint8_t tvStandard);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// A 16 KB cartridge with a header of that title, written to path: a game
// for the requester and the game loader to find.
void WriteGame(const std::string& path, const std::string& title);

// Runs body, expecting it to end the program; returns the status or -1 when
// it returned normally.
template <typename F>
int ExitStatusOf(F body) {
  try {
    body();
  } catch (const ExitCalled& e) {
    return e.status;
  }
  return -1;
}

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TestFiles::ScratchDir dir_;  // the working directory; kept when the test fails
  std::string previousDir_;
};

}  // namespace HostTest
