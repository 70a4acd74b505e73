#include "AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace AtomicFile {
namespace {

// Temporary names are the target's name followed by this marker and six
// characters that mkstemp fills in.
constexpr char kMarker[] = ".tavoro-tmp-";
constexpr std::size_t kRandomLength = 6;
// Links followed before a name counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

// The temporary file being written, where a stop signal's handler can reach
// it: a fixed buffer, since the handler may only call async-signal-safe
// functions (unlink, sigaction, raise).
char pending[PATH_MAX];
volatile sig_atomic_t pendingSet = 0;

// Signals whose default action ends the process; a handler is installed for
// them only while they still have that default.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction previousStop[kStopSignalCount];
bool installedStop[kStopSignalCount];

extern "C" void RemovePendingAndStop(int signal) {
  if (pendingSet) unlink(pending);
  for (int i = 0; i < kStopSignalCount; ++i)
    if (kStopSignals[i] == signal) sigaction(signal, &previousStop[i], nullptr);
  // Delivered with the default action as soon as this handler returns.
  raise(signal);
}

// While a temporary file exists: a stop signal removes it before the
// process ends, and a file size limit (SIGXFSZ, which would end the process
// at once) makes the write fail instead, so the failure path removes it.
class StopGuard {
 public:
  StopGuard() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemovePendingAndStop;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kStopSignalCount; ++i) {
      installedStop[i] = false;
      if (sigaction(kStopSignals[i], nullptr, &previousStop[i]) == 0 &&
          previousStop[i].sa_handler == SIG_DFL && !(previousStop[i].sa_flags & SA_SIGINFO))
        installedStop[i] = sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGXFSZ, nullptr, &previousSizeLimit_) == 0 &&
        previousSizeLimit_.sa_handler == SIG_DFL && !(previousSizeLimit_.sa_flags & SA_SIGINFO))
      ignoringSizeLimit_ = sigaction(SIGXFSZ, &ignore, nullptr) == 0;
  }
  ~StopGuard() {
    pendingSet = 0;
    for (int i = 0; i < kStopSignalCount; ++i)
      if (installedStop[i]) sigaction(kStopSignals[i], &previousStop[i], nullptr);
    if (ignoringSizeLimit_) sigaction(SIGXFSZ, &previousSizeLimit_, nullptr);
  }
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;

 private:
  struct sigaction previousSizeLimit_;
  bool ignoringSizeLimit_ = false;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that fileName stands for: symbolic links are followed to the
// file they point to (which need not exist yet), so a link stays a link and
// its target receives the new contents. False for a loop of links.
bool FollowLinks(const std::string& fileName, std::string& target) {
  target = fileName;
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char buffer[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), buffer, sizeof buffer);
    if (length <= 0 || std::size_t(length) >= sizeof buffer) return false;
    std::string next(buffer, std::size_t(length));
    if (next[0] != '/' && target.find('/') != std::string::npos)
      next = FolderOf(target) + "/" + next;
    target = next;
  }
  return false;
}

// The permission bits the new file gets: the old file's, or those a plain
// create would give. False when the target cannot be a file.
bool ModeFor(const std::string& target, mode_t& mode) {
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return false;
    mode = info.st_mode & 07777;
    return true;
  }
  const mode_t mask = umask(0);
  umask(mask);
  mode = 0666 & ~mask;
  return true;
}

// A new file beside the target, named in pending; -1 when none can be made.
int CreatePending(const std::string& target) {
  const std::string pattern = target + kMarker + std::string(kRandomLength, 'X');
  if (pattern.size() >= sizeof pending) return -1;
  std::memcpy(pending, pattern.c_str(), pattern.size() + 1);
  pendingSet = 1;
  const int fd = mkstemp(pending);
  if (fd < 0) pendingSet = 0;
  return fd;
}

void RemovePending() {
  unlink(pending);
  pendingSet = 0;
}

bool SyncPath(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// The completed temporary file takes the target's place, and the folder is
// synced so that the rename itself survives a power cut. The folder's sync
// result does not change the answer: the new file is in place either way.
bool Replace(const std::string& target, mode_t mode) {
  if (chmod(pending, mode) != 0 || std::rename(pending, target.c_str()) != 0) {
    RemovePending();
    return false;
  }
  pendingSet = 0;
  const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

bool Write(const std::string& fileName, const void* data, std::size_t size) {
  if (fileName.empty() || (size > 0 && !data)) return false;
  std::string target;
  mode_t mode;
  if (!FollowLinks(fileName, target) || !ModeFor(target, mode)) return false;
  StopGuard guard;
  const int fd = CreatePending(target);
  if (fd < 0) return false;
  bool written = WriteAll(fd, static_cast<const char*>(data), size);
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written) {
    RemovePending();
    return false;
  }
  return Replace(target, mode);
}

bool WriteWith(const std::string& fileName, const std::function<bool(const std::string&)>& fill) {
  if (fileName.empty() || !fill) return false;
  std::string target;
  mode_t mode;
  if (!FollowLinks(fileName, target) || !ModeFor(target, mode)) return false;
  StopGuard guard;
  const int fd = CreatePending(target);
  if (fd < 0) return false;
  close(fd);
  const std::string temporary = pending;
  if (!fill(temporary) || !SyncPath(temporary)) {
    RemovePending();
    return false;
  }
  return Replace(target, mode);
}

bool CanWrite(const std::string& fileName) {
  std::string target;
  mode_t mode;
  if (fileName.empty() || !FollowLinks(fileName, target) || !ModeFor(target, mode)) return false;
  const std::string folder = FolderOf(target);
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t at = name.rfind(kMarker);
  return at != std::string::npos && at > 0 &&
         name.size() == at + std::strlen(kMarker) + kRandomLength;
}

}  // namespace AtomicFile
