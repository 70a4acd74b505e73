#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace AtomicFile {
namespace {

// Temporary names are the target's name followed by this marker and six
// characters that mkstemp fills in.
constexpr char kMarker[] = ".tavoro-tmp-";

// A new file beside the target with the permissions a plain create would
// give; its name is written into temporary. -1 when none can be made.
int CreateTemporary(const std::string& fileName, std::string& temporary) {
  std::string pattern = fileName + kMarker + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return -1;
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  temporary = name.data();
  return fd;
}

bool SyncPath(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

bool Replace(const std::string& temporary, const std::string& fileName) {
  if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool Write(const std::string& fileName, const void* data, std::size_t size) {
  if (fileName.empty()) return false;
  std::string temporary;
  int fd = CreateTemporary(fileName, temporary);
  if (fd < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  bool written = true;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written) {
    std::remove(temporary.c_str());
    return false;
  }
  return Replace(temporary, fileName);
}

bool WriteWith(const std::string& fileName, const std::function<bool(const std::string&)>& fill) {
  if (fileName.empty()) return false;
  std::string temporary;
  int fd = CreateTemporary(fileName, temporary);
  if (fd < 0) return false;
  close(fd);
  if (!fill(temporary) || !SyncPath(temporary)) {
    std::remove(temporary.c_str());
    return false;
  }
  return Replace(temporary, fileName);
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t at = name.rfind(kMarker);
  return at != std::string::npos && name.size() == at + std::strlen(kMarker) + 6;
}

}  // namespace AtomicFile
