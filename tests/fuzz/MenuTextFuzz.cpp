// The text files the menus read, on any bytes: the help text, read and paged
// through by the help viewer; the cheat import list, read and drawn; and a
// game's comment, opened in the text editor, walked through and left
// unchanged. A text the editor can hold must come back exactly as it was
// read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "ButtonInput.h"
#include "CheatEngine.h"
#include "FuzzFrontEnd.h"
#include "HelpViewer.h"
#include "Platform.h"
#include "TextEditor.h"

namespace {

// The viewer reads "./help.txt": the input is that file, in the run folder
// made the working folder for the while.
void WriteText(const std::string& name, const uint8_t* data, size_t size) {
  const int fd = open(FuzzFrontEnd::InRunFolder(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzFrontEnd::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ButtonInput;
  WriteText("help.txt", data, size);
  WriteText("txt/default.txt", data, size);
  WriteText("cheat.txt", data, size);
  FuzzFrontEnd::Reset();
  Platform::SetIdleLimit(1000);  // should a script not leave, a second ends it
  HelpViewer::Reset();
  for (uint32_t word : {RIGHT, RIGHT, DOWN, RIGHT, LEFT, UP, DOWN, SELECT}) Platform::ScriptTap(word);
  const int working = open(".", O_RDONLY | O_DIRECTORY);
  if (working < 0 || chdir(FuzzFrontEnd::runFolder) != 0) std::abort();
  try {
    HelpViewer::Run();
  } catch (const FuzzFrontEnd::Ended&) {
  }
  const int lines = HelpViewer::LineCount();
  if (fchdir(working) != 0) std::abort();
  close(working);
  if (lines < 0 || lines > HelpViewer::kMaxLines) __builtin_trap();
  for (int i = 0; i < lines; ++i)
    if (std::strlen(HelpViewer::Line(i)) > 511) __builtin_trap();  // a line continues on the next

  CheatEngine::ReadImportList();
  CheatEngine::DrawImportList();
  const int imported = CheatEngine::ImportLineCount();
  if (imported < 1 || imported > CheatEngine::kImportLines) __builtin_trap();

  TextEditor::Reset();
  for (uint32_t word : {DOWN, RIGHT, RIGHT, DOWN, DOWN, LEFT, UP, SELECT}) Platform::ScriptTap(word);
  try {
    TextEditor::Edit(FuzzFrontEnd::InRunFolder("txt/default.txt"));
  } catch (const FuzzFrontEnd::Ended&) {
  }
  if (TextEditor::Modified() || TextEditor::Saved()) __builtin_trap();  // nothing was typed
  if (TextEditor::ReadOnly() == TextEditor::kEditable &&
      TextEditor::Contents() != std::string(reinterpret_cast<const char*>(data), size))
    __builtin_trap();
  return 0;
}
