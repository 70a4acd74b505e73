// CommentViewer: the player's notes on a game, kept in "%s/txt/%s.txt" (home
// directory, current game name) and written in the text editor. The main
// menu offers "View comment" while the file exists and "New comment" when it
// does not; the editor keeps that flag up to date when it saves.
#pragma once

namespace CommentViewer {

// Opens the current game's comment in the text editor; returns when the
// editor returns.
void Edit();

}  // namespace CommentViewer
