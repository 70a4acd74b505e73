// TextEditor: the full-screen editor of the per-game comments and of the
// cheat import list, driven by the buttons and the on-screen keyboard.
#pragma once
#include <string>

namespace TextEditor {

// Edits the file at path; returns when the player leaves the editor (after
// saving a changed text).
void Edit(const std::string& path);

}  // namespace TextEditor
