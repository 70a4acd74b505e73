// Not yet built: no BIOS is ever held.
#include "Bios.h"

namespace Bios {
bool Load(const std::string&) { return false; }
bool IsLoaded() { return false; }
void Release() {}
void Store() {}
bool IsEnabled() { return false; }
void SetEnabled(bool) {}
}  // namespace Bios
