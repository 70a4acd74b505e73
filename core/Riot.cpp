// Not yet built: the ports and timer do nothing.
#include "Riot.h"

namespace Riot {
void SetInput(const uint8_t*) {}
void SetTimer(uint16_t, uint8_t) {}
void UpdateTimer(uint8_t) {}
bool IsTimerRunning() { return false; }
}  // namespace Riot
