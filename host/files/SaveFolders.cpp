/*
 * Makes a missing save folder just before a file is written into it, and sweeps leftover temporary
 * files out of the home directory and the folders below it. Both jobs work from kFolders: Ensure
 * creates a folder only if its last path part is listed there, and the sweep visits each listed
 * name under home. No state is kept between calls.
 */
#include "SaveFolders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

#include "AtomicFile.h"

namespace SaveFolders {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int RemoveTemporariesIn(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  // Names are gathered first and unlinked after closedir, so the folder does not change while
  // readdir walks it.
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir))
    if (AtomicFile::IsTemporaryName(entry->d_name)) stale.push_back(folder + "/" + entry->d_name);
  closedir(dir);
  int removed = 0;
  for (const std::string& path : stale) {
    struct stat info;
    // lstat does not follow links, so a symbolic link with a temporary's name is left alone.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0)
      ++removed;
  }
  return removed;
}

}  // namespace

bool Ensure(const std::string& filePath) {
  const std::size_t slash = filePath.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;  // the working folder, or "/"
  const std::string folder = filePath.substr(0, slash);
  if (IsFolder(folder)) return true;
  const std::string name = folder.substr(folder.rfind('/') + 1);
  if (std::find(std::begin(kFolders), std::end(kFolders), name) == std::end(kFolders)) return false;
  // EEXIST may mean that another process made the folder first or that a plain file has its name;
  // the second IsFolder tells them apart.
  return (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) && IsFolder(folder);
}

int RemoveStaleTemporaries(const std::string& home) {
  int removed = RemoveTemporariesIn(home);
  for (const char* folder : kFolders) removed += RemoveTemporariesIn(home + "/" + folder);
  return removed;
}

}  // namespace SaveFolders
