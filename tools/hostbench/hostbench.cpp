// tavoro-hostbench: plays the default cartridge through the program's own
// start-up and game-loop passes, without the main menu and the speed limit,
// and reports the speed and the memory. Run it in a staged run folder, with
// SDL's dummy drivers for a headless figure:
//
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy tavoro-hostbench [FRAMES] [paced]
//
// "paced" keeps the speed limit of 60 frames per second and reports what the
// sound ring saw against the real audio thread: samples written, played,
// dropped (writer too far ahead) and played as silence (ring empty).
//
// Under callgrind, --toggle-collect=HostMain::Pass counts the passes only.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "HostMain.h"
#include "HostSettings.h"
#include "Shutdown.h"

namespace {

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, std::strlen(key)) == 0) kb = std::atol(line + std::strlen(key));
  std::fclose(f);
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 600;
  const bool paced = argc > 2 && std::strcmp(argv[2], "paced") == 0;
  if (!HostMain::Start() || !HostMain::LoadDefaultGame()) {
    std::fprintf(stderr, "tavoro-hostbench: cannot start (run it in the run folder)\n");
    return 1;
  }
  ButtonInput::SetMenuAtStart(false);
  if (!paced) HostSettings::Get().speedLimiter = 0;
  const AudioOut::Stats before = AudioOut::Statistics();
  const uint32_t start = SDL_GetTicks();
  for (long i = 0; i < frames; ++i) HostMain::Pass();
  const uint32_t ms = SDL_GetTicks() - start;
  std::printf("frames: %ld\nms: %u\nframes/s: %.0f\nVmRSS kB: %ld\nVmHWM kB: %ld\n", frames, ms,
              ms ? frames * 1000.0 / ms : 0.0, StatusKb("VmRSS:"), StatusKb("VmHWM:"));
  if (paced) {
    const AudioOut::Stats after = AudioOut::Statistics();
    std::printf("sound written: %llu\nsound played: %llu\nsound dropped: %llu\n"
                "sound silence: %llu\n",
                (unsigned long long)(after.written - before.written),
                (unsigned long long)(after.played - before.played),
                (unsigned long long)(after.dropped - before.dropped),
                (unsigned long long)(after.silenced - before.silenced));
  }
  std::fflush(stdout);
  Shutdown::ReleaseHardware();
  return 0;
}
