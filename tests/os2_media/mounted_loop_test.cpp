// The refusal on this machine's own kernel: an image under a loop device
// under a loop device, the outer one mounted in a mount namespace of its own,
// is in use, both by the mount tables of other processes and by the kernel's
// claim on the device, and the file calls leave it untouched. Skipped where
// loop devices cannot be attached or an ext2 volume cannot be mounted.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "media_test_support.h"
#include "os2/media/in_use.h"
#include "os2/media/medium.h"

namespace {

namespace fs = std::filesystem;
using os2::media::HoldsFileSystemInUse;
using os2::media::MediumIdentity;
using os2::media::SystemView;

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class LoopDevices {
 public:
  ~LoopDevices() {
    if (holder_ > 0) {
      kill(holder_, SIGKILL);
      waitpid(holder_, nullptr, 0);
    }
    for (auto device = attached_.rbegin(); device != attached_.rend(); ++device) {
      media_test::RunCommand("losetup -d " + *device + " 2>/dev/null");
    }
  }
  // Attaches a loop device over `backing`; empty when none can be.
  std::string Attach(const std::string& backing) {
    std::string output;
    if (media_test::RunCommand("losetup -f --show '" + backing + "' 2>/dev/null", &output) != 0) return {};
    attached_.push_back(Trimmed(output));
    return attached_.back();
  }
  // Mounts `device` on `folder` in a new mount namespace that a waiting
  // process keeps; false when it cannot be mounted.
  bool MountElsewhere(const std::string& device, const std::string& folder, const std::string& ready) {
    holder_ = fork();
    if (holder_ == 0) {
      const std::string command = "mount -t ext2 '" + device + "' '" + folder + "' && : >'" + ready + "' && exec sleep 600";
      execlp("unshare", "unshare", "--mount", "--propagation", "private", "sh", "-c", command.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int tries = 0; tries < 200; ++tries) {
      if (fs::exists(ready)) return true;
      if (waitpid(holder_, nullptr, WNOHANG) == holder_) {
        holder_ = 0;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  std::vector<std::string> attached_;
  pid_t holder_ = 0;
};

MediumIdentity IdentityOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0);
  return MediumIdentity{false, status.st_dev, status.st_ino};
}

TEST(MountedLoopDevices, AnImageMountedTwoLoopDevicesDeepInAnotherNamespaceIsInUse) {
  if (geteuid() != 0) GTEST_SKIP() << "attaching loop devices and mounting needs root";
  media_test::ScratchFolder scratch;
  const std::string image = scratch.File("volume.img");
  if (media_test::RunCommand("truncate -s 8M '" + image + "' && mkfs.ext2 -q -F '" + image + "' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "mkfs.ext2 cannot make a volume here";
  }
  LoopDevices loops;
  const std::string inner = loops.Attach(image);
  if (inner.empty()) GTEST_SKIP() << "no loop device can be attached on this machine";
  const std::string outer = loops.Attach(inner);
  if (outer.empty()) GTEST_SKIP() << "no second loop device can be attached on this machine";
  EXPECT_FALSE(HoldsFileSystemInUse(IdentityOf(image), os2::media::CurrentSystemView()));
  const std::string folder = scratch.File("mounted");
  fs::create_directories(folder);
  if (!loops.MountElsewhere(outer, folder, scratch.File("ready"))) {
    GTEST_SKIP() << "an ext2 volume cannot be mounted in a new mount namespace here";
  }
  const std::vector<std::uint8_t> before = media_test::ReadFileBytes(image, 0, 8 << 20);

  // Seen through the mount tables of other processes...
  EXPECT_TRUE(HoldsFileSystemInUse(IdentityOf(image), os2::media::CurrentSystemView()));
  // ... and, with no other process in sight, through the kernel's claim.
  SystemView kernelOnly;
  kernelOnly.procRoot = scratch.File("no-processes");
  fs::create_directories(kernelOnly.procRoot);
  EXPECT_TRUE(HoldsFileSystemInUse(IdentityOf(image), kernelOnly));

  HFILE file = NULLHANDLE;
  ULONG action = 0;
  EXPECT_EQ(DosOpen(image.c_str(), &file, &action, 1, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                    OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_WRITEONLY,
                    nullptr),
            ERROR_DRIVE_LOCKED);
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  ASSERT_EQ(os2::media::Medium::Open(image, {}, medium, message), NO_ERROR) << message;
  std::vector<std::uint8_t> sector(512, 0x42);
  EXPECT_EQ(medium->Write(0, sector.data(), sector.size()), ERROR_DRIVE_LOCKED);
  EXPECT_EQ(media_test::ReadFileBytes(image, 0, 8 << 20), before);
}

}  // namespace
