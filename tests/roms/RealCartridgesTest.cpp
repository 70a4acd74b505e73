// The real cartridges of the external test data (its carts/README.md): each
// runs for a few hundred frames, watched for undefined opcodes, on
// defined opcodes only and shows a picture; the colour demo's background
// follows the joystick.
#include <gtest/gtest.h>

#include <map>

#include "CartridgeRun.h"
#include "Cartridge.h"

namespace {

// The joystick stays released for the first third, 100 frames, and is held for the other 200.
constexpr uint32_t kFrames = 300;

// The colour most of the picture shows.
uint8_t Dominant() {
  std::map<uint8_t, uint32_t> counts;
  for (uint32_t y = 0; y < CartridgeRun::kHeight; ++y)
    for (uint32_t x = 0; x < CartridgeRun::kWidth; ++x) ++counts[CartridgeRun::Pixel(x, y)];
  uint8_t best = 0;
  // counts[best] adds colour 0 with a count of zero when the picture has none, which a std::map
  // allows in mid-loop without upsetting the iteration. Colours come in ascending order and only a
  // greater count replaces best, so a tie goes to the lower colour.
  for (const auto& entry : counts)
    if (entry.second > counts[best]) best = entry.first;
  return best;
}

class RealCartridges : public ::testing::TestWithParam<const char*> {};

TEST_P(RealCartridges, RunsOnDefinedInstructionsAndShowsAPicture) {
  const std::string path = CartridgeRun::Real(GetParam());
  if (path.empty()) GTEST_SKIP() << "no " << GetParam() << " in " << TAVORO_TESTDATA "/carts";
  ASSERT_TRUE(CartridgeRun::Load(path));
  // Still for a while, then the joystick held down and right, which moves
  // what the programs let the player move.
  uint8_t moving[ConsoleInput::Count] = {};
  moving[ConsoleInput::J1Down] = moving[ConsoleInput::J1Right] = 1;
  std::vector<CartridgeRun::Undefined> undefined = CartridgeRun::RunWatched(kFrames / 3);
  // Checked between the two runs, so the picture must have more than one colour before the
  // joystick is touched.
  EXPECT_GT(CartridgeRun::Colours(), 1u) << "the picture is one flat colour";
  // The second run's frame numbers are shifted by the 100 frames already run: its frame 5 is
  // reported as 105.
  for (const CartridgeRun::Undefined& u : CartridgeRun::RunWatched(kFrames - kFrames / 3, moving))
    undefined.push_back({u.pc, u.opcode, u.frame + kFrames / 3});
  for (const CartridgeRun::Undefined& u : undefined)
    ADD_FAILURE() << "frame " << u.frame << ": undefined opcode 0x" << std::hex << int(u.opcode)
                  << " at 0x" << u.pc;
}

INSTANTIATE_TEST_SUITE_P(Carts, RealCartridges,
                         ::testing::Values("20010804_color.a78", "20010804_color.bin",
                                           "20241130_color.a78", "20241130_color.bin",
                                           "simple.bas.a78", "simple.bas.bin",
                                           "a78-devcartbios.BIN"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so simple.bas.a78 becomes simple_bas_a78. Keeping the extension keeps
                           // the .a78 and .bin tests apart, as the names must be unique.
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(RealCartridges, HeaderAndPlainImageHaveOneDigest) {
  for (const char* name : {"20010804_color", "20241130_color", "simple.bas"}) {
    const std::string a78 = CartridgeRun::Real(std::string(name) + ".a78");
    const std::string bin = CartridgeRun::Real(std::string(name) + ".bin");
    if (a78.empty() || bin.empty()) GTEST_SKIP() << "no " << name << " in the test data";
    ASSERT_TRUE(CartridgeRun::Load(a78));
    // A copy, since the second Load replaces what Info() describes.
    const std::string digest = Cartridge::Info().digest;
    ASSERT_TRUE(CartridgeRun::Load(bin));
    EXPECT_EQ(Cartridge::Info().digest, digest) << name;
  }
}

TEST(RealCartridges, ColourDemoBackgroundFollowsTheJoystick) {
  for (const char* name : {"20010804_color.a78", "20241130_color.a78"}) {
    const std::string path = CartridgeRun::Real(name);
    if (path.empty()) GTEST_SKIP() << "no " << name << " in the test data";
    ASSERT_TRUE(CartridgeRun::Load(path));
    CartridgeRun::Run(120);
    const uint8_t still = Dominant();
    CartridgeRun::Run(60);
    // The control for the last check: a background that changes by itself between frames 120 and
    // 180 fails here and cannot pass for one moved by the joystick.
    EXPECT_EQ(Dominant(), still) << name << ": changed with the joystick released";
    uint8_t right[ConsoleInput::Count] = {};
    right[ConsoleInput::J1Right] = 1;
    CartridgeRun::Run(60, right);
    EXPECT_NE(Dominant(), still) << name << ": J1 RIGHT held for a second";
  }
}

}  // namespace
