// TextEditor: not built yet. Edit returns at once, so the menus that open the
// editor work around it.
#include "TextEditor.h"

namespace TextEditor {

void Edit(const std::string&) {}

}  // namespace TextEditor
