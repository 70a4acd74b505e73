#include "AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The temporary files being written, where a stop signal's handler can
// reach them: fixed buffers, since the handler may only call
// async-signal-safe functions (unlink, sigaction, raise). More than one when
// a fill saves through this writer itself (the PNG writer is atomic on its
// own, and may be handed a temporary file to fill).
constexpr int kMaxNesting = 4;
char pendingName[kMaxNesting][PATH_MAX];
volatile sig_atomic_t pendingSet[kMaxNesting];
int depth = 0;  // writes under way, one inside the other

// Signals whose default action ends the process; a handler is installed for
// them only while they still have that default.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction previousStop[kStopSignalCount];
bool installedStop[kStopSignalCount];
struct sigaction previousSizeLimit;
bool ignoringSizeLimit = false;

extern "C" void RemovePendingAndStop(int signal) {
  for (int i = 0; i < kMaxNesting; ++i)
    if (pendingSet[i]) unlink(pendingName[i]);
  for (int i = 0; i < kStopSignalCount; ++i)
    if (kStopSignals[i] == signal) sigaction(signal, &previousStop[i], nullptr);
  // Delivered with the default action as soon as this handler returns.
  raise(signal);
}

// While a temporary file exists: a stop signal removes it before the
// process ends, and a file size limit (SIGXFSZ, which would end the process
// at once) makes the write fail instead, so the failure path removes it.
void InstallHandlers() {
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
  ignoringSizeLimit = false;
  if (sigaction(SIGXFSZ, nullptr, &previousSizeLimit) == 0 &&
      previousSizeLimit.sa_handler == SIG_DFL && !(previousSizeLimit.sa_flags & SA_SIGINFO))
    ignoringSizeLimit = sigaction(SIGXFSZ, &ignore, nullptr) == 0;
}

void RestoreHandlers() {
  for (int i = 0; i < kStopSignalCount; ++i)
    if (installedStop[i]) sigaction(kStopSignals[i], &previousStop[i], nullptr);
  if (ignoringSizeLimit) sigaction(SIGXFSZ, &previousSizeLimit, nullptr);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// One write's temporary file, from its creation beside the target to its
// rename over it or its removal; the handlers stand while the outermost
// write lasts.
class Pending {
 public:
  Pending() : slot_(depth < kMaxNesting ? depth : -1) {
    if (slot_ < 0) return;
    if (depth++ == 0) InstallHandlers();
  }
  ~Pending() {
    if (slot_ < 0) return;
    pendingSet[slot_] = 0;
    if (--depth == 0) RestoreHandlers();
  }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  const char* Name() const { return pendingName[slot_]; }

  // A new file beside the target; -1 when none can be made. A target name
  // too long to take the marker too (a file system keeps at most NAME_MAX
  // characters of a name) lends only its start to the temporary name.
  int Create(const std::string& target) {
    if (slot_ < 0) return -1;
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = NAME_MAX - (sizeof kMarker - 1) - kRandomLength;
    const std::size_t kept = std::min(target.size() - nameStart, room);
    const std::string pattern =
        target.substr(0, nameStart + kept) + kMarker + std::string(kRandomLength, 'X');
    if (pattern.size() >= PATH_MAX) return -1;
    std::memcpy(pendingName[slot_], pattern.c_str(), pattern.size() + 1);
    pendingSet[slot_] = 1;
    const int fd = mkstemp(pendingName[slot_]);
    if (fd < 0) pendingSet[slot_] = 0;
    return fd;
  }

  void Remove() {
    unlink(Name());
    pendingSet[slot_] = 0;
  }

  // The completed file takes the target's place, and the folder is synced
  // so that the rename itself survives a power cut. The permission bits are
  // a courtesy: FAT, the handheld's card, has none and refuses chmod (EPERM
  // from the kernel's driver, ENOSYS through FUSE), and the file's data is
  // what counts. Nor does the folder's sync change the answer: the new file
  // is in place either way.
  bool Replace(const std::string& target, mode_t mode) {
    (void)chmod(Name(), mode);
    if (std::rename(Name(), target.c_str()) != 0) {
      Remove();
      return false;
    }
    pendingSet[slot_] = 0;
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
    return true;
  }

 private:
  const int slot_;
};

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
// create would give. False when the target is there and no plain file (a
// folder, a device, a pipe), which the rename would replace.
bool ModeFor(const std::string& target, mode_t& mode) {
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return false;
    mode = info.st_mode & 07777;
    return true;
  }
  const mode_t mask = umask(0);
  umask(mask);
  mode = 0666 & ~mask;
  return true;
}

bool SyncPath(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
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
  Pending pending;
  const int fd = pending.Create(target);
  if (fd < 0) return false;
  bool written = WriteAll(fd, static_cast<const char*>(data), size);
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written) {
    pending.Remove();
    return false;
  }
  return pending.Replace(target, mode);
}

bool WriteWith(const std::string& fileName, const std::function<bool(const std::string&)>& fill) {
  if (fileName.empty() || !fill) return false;
  std::string target;
  mode_t mode;
  if (!FollowLinks(fileName, target) || !ModeFor(target, mode)) return false;
  Pending pending;
  const int fd = pending.Create(target);
  if (fd < 0) return false;
  close(fd);
  const std::string temporary = pending.Name();
  if (!fill(temporary) || !SyncPath(temporary)) {
    pending.Remove();
    return false;
  }
  return pending.Replace(target, mode);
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
