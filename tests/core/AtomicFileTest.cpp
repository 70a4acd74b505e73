// The one writer of kept files: the old file stays whole whatever goes wrong,
// links and permission bits survive a save, and a process stopped in the
// middle of a save leaves no temporary file behind.
#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FatCard.h"
#include "TestFiles.h"

namespace {

// Every folder synced while a test watches a file: the folder, and the
// watched file's contents at that moment (what a power cut would keep).
struct FolderSync {
  dev_t device;
  ino_t inode;
  std::vector<uint8_t> watchedContents;
};
std::string watched;
std::vector<FolderSync> folderSyncs;
// While set, chmod fails with this error as a FAT file system makes it fail
// (EPERM from the kernel's driver, ENOSYS through a FUSE one).
int chmodError = 0;

}  // namespace

extern "C" int chmod(const char* path, mode_t mode) {
  if (chmodError) {
    errno = chmodError;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fchmodat, AT_FDCWD, path, mode));
}

// The suite's own fsync (the library's is a plain system call too), so that
// a test sees which folders the writer syncs and when.
extern "C" int fsync(int fd) {
  struct stat info;
  if (!watched.empty() && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    folderSyncs.push_back({info.st_dev, info.st_ino, TestFiles::ReadFile(watched)});
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

using TestFiles::ReadFile;
using TestFiles::Listing;
using TestFiles::ScratchDir;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

bool WriteText(const std::string& path, const std::string& text) {
  return AtomicFile::Write(path, text.data(), text.size());
}

mode_t Mode(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNothingElse) {
  ScratchDir dir;
  const std::string file = dir.Write("game.set", Bytes("old contents, longer than the new"));
  ASSERT_TRUE(WriteText(file, "new"));
  EXPECT_EQ(ReadFile(file), Bytes("new"));
  ASSERT_TRUE(AtomicFile::Write(file, nullptr, 0));
  EXPECT_TRUE(ReadFile(file).empty());
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"game.set"});
}

TEST(AtomicFileTest, TheFolderIsSyncedOnceTheNewFileIsInPlace) {
  ScratchDir dir;
  const std::string file = dir.Write("game.joy", Bytes("old options"));
  watched = file;
  folderSyncs.clear();
  const bool written = WriteText(file, "new options");
  watched.clear();
  ASSERT_TRUE(written);
  struct stat folder;
  ASSERT_EQ(stat(dir.Path().c_str(), &folder), 0);
  bool synced = false;
  for (const FolderSync& sync : folderSyncs)
    synced = synced || (sync.device == folder.st_dev && sync.inode == folder.st_ino &&
                        sync.watchedContents == Bytes("new options"));
  EXPECT_TRUE(synced);
}

TEST(AtomicFileTest, AFailedFillKeepsTheOldFileAndRemovesTheTemporaryOne) {
  ScratchDir dir;
  const std::string file = dir.Write("sav.sta", Bytes("the old state"));
  std::string seen;
  const bool written = AtomicFile::WriteWith(file, [&](const std::string& temporary) {
    seen = temporary;
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    std::fputs("half a st", out);
    std::fclose(out);
    return false;
  });
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(file), Bytes("the old state"));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"sav.sta"});
  // The temporary file sat beside the target under a name listings skip.
  EXPECT_EQ(seen.compare(0, file.size(), file), 0);
  EXPECT_TRUE(AtomicFile::IsTemporaryName(seen.substr(seen.rfind('/') + 1)));
}

TEST(AtomicFileTest, TemporaryNamesAreTheWritersOwnOnly) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {"default.set.tavoro-tmp-a1B2c3", true},
      {"sav_default_1.sta.tavoro-tmp-XyZ09q", true},
      {"default.set", false},
      {"default.set.tavoro-tmp-a1B2c", false},     // one character short
      {"default.set.tavoro-tmp-a1B2c3d", false},   // one too many
      {"default.set.tmp-a1B2c3", false},
      {".tavoro-tmp-a1B2c3", false},               // no target name before it
  };
  for (const Case& c : cases) EXPECT_EQ(AtomicFile::IsTemporaryName(c.name), c.temporary) << c.name;
}

TEST(AtomicFileTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.File("card").c_str(), 0755), 0);
  const std::string target = dir.Write("card/game.kbd", Bytes("old map"));
  // A relative link, resolved from the link's own folder.
  ASSERT_EQ(symlink("card/game.kbd", dir.File("game.kbd").c_str()), 0);
  ASSERT_TRUE(WriteText(dir.File("game.kbd"), "new map"));
  struct stat info;
  ASSERT_EQ(lstat(dir.File("game.kbd").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadFile(target), Bytes("new map"));
  EXPECT_EQ(Listing(dir.File("card")), std::vector<std::string>{"game.kbd"});

  // A link to a file that does not exist yet creates that file.
  ASSERT_EQ(symlink("card/new.joy", dir.File("new.joy").c_str()), 0);
  ASSERT_TRUE(WriteText(dir.File("new.joy"), "joystick"));
  ASSERT_EQ(lstat(dir.File("new.joy").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadFile(dir.File("card/new.joy")), Bytes("joystick"));

  // A loop of links is no file to write.
  ASSERT_EQ(symlink("loop.b", dir.File("loop.a").c_str()), 0);
  ASSERT_EQ(symlink("loop.a", dir.File("loop.b").c_str()), 0);
  EXPECT_FALSE(WriteText(dir.File("loop.a"), "x"));
}

TEST(AtomicFileTest, TheOldFilesPermissionBitsAreKept) {
  ScratchDir dir;
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0444)}) {
    const std::string file = dir.Write("kept", Bytes("old"));
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(WriteText(file, "new")) << std::oct << mode;
    EXPECT_EQ(Mode(file), mode) << std::oct << mode;
    EXPECT_EQ(ReadFile(file), Bytes("new"));
    unlink(file.c_str());
  }
  // A new file gets what a plain create gives under the umask.
  const mode_t mask = umask(027);
  const bool written = WriteText(dir.File("fresh"), "new");
  umask(mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(Mode(dir.File("fresh")), mode_t(0640));
}

// A file system without permission bits refuses chmod; the data is what the
// player saves, so the save stands.
TEST(AtomicFileTest, AFileSystemThatRefusesPermissionBitsStillTakesTheSave) {
  ScratchDir dir;
  for (int error : {EPERM, ENOSYS}) {
    const std::string old = dir.Write("old.set", Bytes("old"));
    chmodError = error;
    const bool replaced = WriteText(old, "new");
    const bool created = WriteText(dir.File("new.set"), "fresh");
    const bool filled = AtomicFile::WriteWith(dir.File("new.png"), [](const std::string& temporary) {
      return WriteText(temporary, "picture");
    });
    chmodError = 0;
    EXPECT_TRUE(replaced && created && filled) << std::strerror(error);
    EXPECT_EQ(ReadFile(old), Bytes("new"));
    EXPECT_EQ(ReadFile(dir.File("new.set")), Bytes("fresh"));
    EXPECT_EQ(ReadFile(dir.File("new.png")), Bytes("picture"));
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"new.png", "new.set", "old.set"}));
    for (const char* name : {"old.set", "new.set", "new.png"}) unlink(dir.File(name).c_str());
  }
}

// The handheld's card: FAT through a FUSE driver. New files, files replaced,
// files a fill writes, and nothing left beside them.
TEST(AtomicFileTest, SavesLandOnAFatCard) {
  TestFiles::FatCard card;
  SKIP_WITHOUT_CARD(card);
  ASSERT_TRUE(WriteText(card.File("game.set"), "first"));
  ASSERT_TRUE(WriteText(card.File("game.set"), "second, longer than the first"));
  EXPECT_EQ(ReadFile(card.File("game.set")), Bytes("second, longer than the first"));
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(AtomicFile::WriteWith(card.File("sav_game_0.sta"), [i](const std::string& temporary) {
      return WriteText(temporary, i ? "state 1" : "state 0");
    }));
  EXPECT_EQ(ReadFile(card.File("sav_game_0.sta")), Bytes("state 1"));
  EXPECT_TRUE(AtomicFile::CanWrite(card.File("screenshot_0.png")));
  EXPECT_EQ(Listing(card.Path()), (std::vector<std::string>{"game.set", "sav_game_0.sta"}));
}

// FAT keeps names of at most 255 characters, and so does Linux: a target
// whose name leaves no room for the temporary name's marker is still
// written, through a shortened temporary name.
TEST(AtomicFileTest, ANameAtTheLengthLimitIsWrittenToo) {
  ScratchDir dir;
  const std::string name = std::string(240, 'n') + ".set";
  ASSERT_TRUE(WriteText(dir.File(name), "settings"));
  EXPECT_EQ(ReadFile(dir.File(name)), Bytes("settings"));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{name});
}

TEST(AtomicFileTest, AFolderIsNoFileToReplace) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.File("save").c_str(), 0755), 0);
  EXPECT_FALSE(WriteText(dir.File("save"), "state"));
  struct stat info;
  ASSERT_EQ(stat(dir.File("save").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"save"});
  EXPECT_FALSE(WriteText("", "state"));
}

// A rename would put a plain file in the place of a device or a pipe (an
// output named /dev/full, say): such a name is refused and left as it is.
TEST(AtomicFileTest, ADeviceOrPipeIsNoFileToReplace) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
  EXPECT_FALSE(AtomicFile::CanWrite(dir.File("pipe")));
  EXPECT_FALSE(WriteText(dir.File("pipe"), "state"));
  struct stat info;
  ASSERT_EQ(lstat(dir.File("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"pipe"});
}

TEST(AtomicFileTest, CanWriteTellsWithoutTouchingAnything) {
  ScratchDir dir;
  const std::string file = dir.Write("run.sta", Bytes("a state to keep"));
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("folder/linked.wav", dir.File("link.wav").c_str()), 0);
  ASSERT_EQ(symlink("folder", dir.File("folder-link").c_str()), 0);
  struct Case {
    std::string name;
    bool writable;
  } cases[] = {
      {file, true},
      {dir.File("new.png"), true},
      {dir.File("link.wav"), true},             // the link's target, in folder/
      {dir.File("folder"), false},
      {dir.File("folder-link"), false},         // a link to a folder
      {dir.File("no-folder/new.png"), false},
      {dir.File("run.sta/new.png"), false},     // a file is no folder
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AtomicFile::CanWrite(c.name), c.writable) << c.name;
  EXPECT_EQ(ReadFile(file), Bytes("a state to keep"));
  EXPECT_EQ(Listing(dir.Path()),
            (std::vector<std::string>{"folder", "folder-link", "link.wav", "run.sta"}));
  EXPECT_TRUE(Listing(dir.File("folder")).empty());
  if (geteuid() != 0) {  // the superuser writes into any folder
    ASSERT_EQ(chmod(dir.File("folder").c_str(), 0555), 0);
    EXPECT_FALSE(AtomicFile::CanWrite(dir.File("folder/new.png")));
    chmod(dir.File("folder").c_str(), 0755);
  }
}

// Runs body in a child process and returns its wait status.
template <typename Body>
int InChild(Body body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(AtomicFileTest, AStopSignalInTheMiddleRemovesTheTemporaryFile) {
  for (int stop : {SIGTERM, SIGINT, SIGHUP}) {
    ScratchDir dir;
    const std::string file = dir.Write("game.cht", Bytes("old cheats"));
    const int status = InChild([&] {
      signal(stop, SIG_DFL);
      AtomicFile::WriteWith(file, [&](const std::string& temporary) {
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        std::fputs("half of the new", out);
        std::fflush(out);
        raise(stop);
        std::fclose(out);
        return true;
      });
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << stop;
    EXPECT_EQ(WTERMSIG(status), stop);
    EXPECT_EQ(ReadFile(file), Bytes("old cheats"));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"game.cht"}) << stop;
  }
}

// A fill that saves through the writer itself (as the PNG writer does) is
// atomic as a whole, and a stop inside it removes both temporary files.
TEST(AtomicFileTest, AWriteInsideAFillIsAtomicToo) {
  ScratchDir dir;
  const std::string file = dir.Write("shot.png", Bytes("old picture"));
  auto nested = [&](bool stop) {
    return AtomicFile::WriteWith(file, [&](const std::string& temporary) {
      return AtomicFile::WriteWith(temporary, [&](const std::string& inner) {
        std::FILE* out = std::fopen(inner.c_str(), "wb");
        std::fputs("new picture", out);
        std::fflush(out);
        if (stop) raise(SIGTERM);
        return std::fclose(out) == 0;
      });
    });
  };
  ASSERT_TRUE(nested(false));
  EXPECT_EQ(ReadFile(file), Bytes("new picture"));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"shot.png"});

  const int status = InChild([&] {
    signal(SIGTERM, SIG_DFL);
    nested(true);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFile(file), Bytes("new picture"));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"shot.png"});
}

TEST(AtomicFileTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  ScratchDir dir;
  const std::string file = dir.Write("sav.sta", Bytes("old state"));
  const std::vector<char> big(64 * 1024, 'x');
  const int status = InChild([&] {
    signal(SIGXFSZ, SIG_DFL);
    const struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool plain = AtomicFile::Write(file, big.data(), big.size());
    const bool filled = AtomicFile::WriteWith(file, [&](const std::string& temporary) {
      std::FILE* out = std::fopen(temporary.c_str(), "wb");
      const bool all = std::fwrite(big.data(), 1, big.size(), out) == big.size();
      return std::fclose(out) == 0 && all;
    });
    // The default action is back once the writer is done.
    struct sigaction now;
    sigaction(SIGXFSZ, nullptr, &now);
    return (plain ? 1 : 0) | (filled ? 2 : 0) | (now.sa_handler == SIG_DFL ? 0 : 4);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(file), Bytes("old state"));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"sav.sta"});
}

TEST(AtomicFileTest, HandlersOfTheProgramsOwnAreLeftAlone) {
  static volatile sig_atomic_t handled = 0;
  ScratchDir dir;
  const std::string file = dir.Write("game.set", Bytes("old"));
  struct sigaction own, before;
  std::memset(&own, 0, sizeof own);
  own.sa_handler = [](int) { handled = 1; };
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(sigaction(SIGHUP, &own, &before), 0);
  const bool written = AtomicFile::WriteWith(file, [&](const std::string& temporary) {
    raise(SIGHUP);  // handled by the program, which carries on
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    std::fputs("new", out);
    return std::fclose(out) == 0;
  });
  struct sigaction after;
  sigaction(SIGHUP, &before, &after);
  EXPECT_TRUE(written);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(after.sa_handler, own.sa_handler);
  EXPECT_EQ(ReadFile(file), Bytes("new"));
}

}  // namespace
