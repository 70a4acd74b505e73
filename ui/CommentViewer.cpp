// CommentViewer: the current game's comment file, handed to the editor.
#include "CommentViewer.h"

#include "SaveSlots.h"
#include "TextEditor.h"

namespace CommentViewer {

void Edit() { TextEditor::Edit(SaveSlots::CommentPath()); }

}  // namespace CommentViewer
