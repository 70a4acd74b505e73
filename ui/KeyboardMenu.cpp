// KeyboardMenu: a stand-in until the key mapping menu is built; Run returns
// at once.
#include "KeyboardMenu.h"

namespace KeyboardMenu {

void Run() {}

}  // namespace KeyboardMenu
