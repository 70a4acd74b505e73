// CheatEngine: the cheat menu, in which the user searches the console's
// memory and edits and imports cheats (the table, its file and the per-pass
// poke: CheatTable).
#pragma once

namespace CheatEngine {

// The cheat menu; returns when the user leaves it.
void Run();

}  // namespace CheatEngine
