// The game database on any text, looked up with the digest of the project's
// default cartridge (whose entry the project's database holds), then the
// machine reset that stores the image by whatever type the entry gave, and
// one frame.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "Cartridge.h"
#include "ConsoleInput.h"
#include "Frame.h"
#include "FuzzFile.h"
#include "GameDatabase.h"
#include "Tavoro.h"

namespace {

std::vector<uint8_t> ReadImage() {
  std::ifstream in(TAVORO_ROMS_DIR "/default.a78", std::ios::binary);
  std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (image.empty()) std::abort();  // the harness needs the assembled cartridge
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> image = ReadImage();
  // A fresh record each time: the database overwrites its fields.
  if (!Cartridge::LoadBuffer(image.data(), uint32_t(image.size()))) std::abort();
  GameDatabase::SetFileName(FuzzFile::Hold(data, size));
  GameDatabase::Load(Cartridge::Info().digest);
  Tavoro::Reset();
  const uint8_t input[ConsoleInput::Count] = {};
  Frame::Run(input);
  return 0;
}
