// SettingsMenu: the menu itself comes with the other menus; until then Run
// returns at once.
#include "SettingsMenu.h"

namespace SettingsMenu {

void Run() {}

}  // namespace SettingsMenu
