// The text files the menus read, on any bytes: the help text, read and paged
// through by the help viewer (a screen on, a line down, back, up), then left.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "ButtonInput.h"
#include "FuzzFrontEnd.h"
#include "HelpViewer.h"
#include "Platform.h"

namespace {

// The viewer reads "./help.txt": the input is that file, in the run folder
// made the working folder for the while.
void WriteHelp(const uint8_t* data, size_t size) {
  const int fd = open(FuzzFrontEnd::InRunFolder("help.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
  WriteHelp(data, size);
  FuzzFrontEnd::Reset();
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
  return 0;
}
