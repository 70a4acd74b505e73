#pragma once
// The one writer for every file the program keeps (save states, settings,
// key maps, joystick options, cheats, texts, screenshots, thumbnails). A file
// is written to a new temporary file beside the target, flushed and synced,
// and renamed over the target only when complete, so a write that fails (a
// full card, a write limit, a stop in the middle) leaves the old file whole.
// A symbolic link stays a link: the file it points to is replaced. The new
// file keeps the old one's permission bits where the file system has them
// (FAT has none, and a save there succeeds without), and the folder is synced after
// the rename, so a handheld switched off right after a save has the new
// file. While the temporary file exists, SIGTERM, SIGINT and SIGHUP (where
// they still have their default action) remove it before the process ends,
// and a file size limit fails the write instead of ending the process.
// Only a stop that cannot be caught leaves one behind, and folder listings
// skip those through IsTemporaryName.

#include <cstddef>
#include <functional>
#include <string>

namespace AtomicFile {

// Writes size bytes as the whole new content of fileName. True when the new
// file is in place; on false the old file is untouched and no temporary file
// is left behind.
bool Write(const std::string& fileName, const void* data, std::size_t size);

// For writers that produce a file themselves (zip archives, PNG images):
// fill is called with the temporary file's path, writes it completely and
// returns true on success. The temporary file then replaces fileName as in
// Write. A fill may itself save its file through this writer.
bool WriteWith(const std::string& fileName, const std::function<bool(const std::string&)>& fill);

// True when Write could put a file of that name in place: the name (its
// links followed) is a plain file or nothing yet (no folder, device or
// pipe), and its folder exists and can be written.
// Touches nothing, so a program can refuse an output before long work
// without emptying the file it would replace.
bool CanWrite(const std::string& fileName);

// True for the names of temporary files this writer makes (name.XXXXXX with
// the writer's marker), which folder listings skip.
bool IsTemporaryName(const std::string& name);

}  // namespace AtomicFile
