// CheatEngine: the cheat menu (search, edit, import) comes with the other
// menus; until then Run returns at once.
#include "CheatEngine.h"

namespace CheatEngine {

void Run() {}

}  // namespace CheatEngine
