// A memory card as the handheld has it: a small FAT file system, made with
// mkfs.vfat in an image file and mounted through fusefat, so that a test
// writes to the file system the player's saves land on (no permission bits,
// no links, names compared without case). Where the machine cannot mount
// one (no /dev/fuse to open, no fusefat or mkfs.vfat) Reason() says why and
// Path() is empty; the test then skips with that reason.
#pragma once
#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "TestFiles.h"

namespace TestFiles {

class FatCard {
 public:
  FatCard() {
    const int fuse = open("/dev/fuse", O_RDWR);
    if (fuse < 0) {
      reason_ = "/dev/fuse cannot be opened here: no FAT card can be mounted";
      return;
    }
    close(fuse);
    if (std::system("command -v fusefat >/dev/null && command -v fusermount >/dev/null && "
                    "{ command -v mkfs.vfat || test -x /usr/sbin/mkfs.vfat || test -x /sbin/mkfs.vfat; } "
                    ">/dev/null") != 0) {
      reason_ = "fusefat, fusermount or mkfs.vfat is missing (packages fusefat, dosfstools)";
      return;
    }
    if (scratch_.Path().empty()) {
      reason_ = "no scratch folder";
      return;
    }
    const std::string image = scratch_.File("card.img");
    const std::string mount = scratch_.File("card");
    mkdir(mount.c_str(), 0777);
    const std::string make = "PATH=$PATH:/usr/sbin:/sbin; truncate -s 8M '" + image +
                             "' && mkfs.vfat '" + image + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
      reason_ = "mkfs.vfat cannot make a FAT image";
      return;
    }
    // rw+ mounts fusefat writable (it mounts read-only by default).
    if (std::system(("fusefat -o rw+ '" + image + "' '" + mount + "' >/dev/null 2>&1").c_str()) != 0) {
      reason_ = "fusefat cannot mount the FAT image";
      return;
    }
    struct statfs info;
    if (statfs(mount.c_str(), &info) != 0 || info.f_type != kFuseMagic) {
      reason_ = "the FAT image did not mount";
      return;
    }
    path_ = mount;
  }
  ~FatCard() {
    if (!path_.empty()) std::system(("fusermount -u '" + path_ + "' >/dev/null 2>&1").c_str());
  }
  FatCard(const FatCard&) = delete;
  FatCard& operator=(const FatCard&) = delete;

  // The mounted card's root; empty when none could be mounted.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Reason() const { return reason_; }

 private:
  static constexpr long kFuseMagic = 0x65735546;
  ScratchDir scratch_;
  std::string path_;
  std::string reason_;
};

}  // namespace TestFiles

// Skips the test when no card could be mounted, with the reason.
#define SKIP_WITHOUT_CARD(card) \
  if ((card).Path().empty()) GTEST_SKIP() << (card).Reason()
