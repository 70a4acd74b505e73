// KeyboardMenu: the key mapping menu.
#pragma once

namespace KeyboardMenu {

// The keyboard menu; returns when the user leaves it.
void Run();

}  // namespace KeyboardMenu
