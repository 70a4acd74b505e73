// KeyboardMenu: not built yet; Run returns at once.
#include "KeyboardMenu.h"

namespace KeyboardMenu {

void Run() {}

}  // namespace KeyboardMenu
