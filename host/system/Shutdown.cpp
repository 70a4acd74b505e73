// Shutdown: the stop and the exit clean-up.
#include "Shutdown.h"

#include <unistd.h>

#include <cstdio>

#include "AudioOut.h"
#include "DeviceFiles.h"
#include "HwControl.h"
#include "Platform.h"

namespace Shutdown {
namespace {
constexpr uint32_t kStopPauseMs = 1000;
StopHook stopHook = nullptr;
}

void SetStopHook(StopHook hook) { stopHook = hook; }

void Stop(int status) {
  // Once only: a stop from within the hook goes straight on.
  if (StopHook hook = stopHook) {
    stopHook = nullptr;
    hook(status);
  }
  // What the save devices hold goes to their files before anything stops.
  DeviceFiles::Flush();
  AudioOut::Close();
  Platform::QuitSdl();
  Platform::Delay(kStopPauseMs);
  Platform::Exit(status);
}

void ReleaseHardware() {
  HwControl::RestoreClock();
  HwControl::Unmap();
}

void ExitCleanup() {
  std::fclose(stdout);
  std::fclose(stderr);
  ReleaseHardware();
  sync();
}

}  // namespace Shutdown
