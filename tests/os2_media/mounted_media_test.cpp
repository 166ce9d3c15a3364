// No write reaches a medium that holds a mounted file system anywhere on it.
// The mount table and the sysfs tree are made up for each case, so that every
// run of the tests sees the refusal, whatever this machine has mounted.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/dos/message_texts.h"
#include "os2/media/in_use.h"
#include "os2/media/medium.h"

namespace {

namespace fs = std::filesystem;
using os2::media::HoldsFileSystemInUse;
using os2::media::MediumIdentity;
using os2::media::SystemView;

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so the
// text is written out and closed before the next statement looks at it.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A made-up machine: /sys/block devices with their partitions, loop devices
// with their backing files, holders, and a mount table.
class FakeMachine {
 public:
  // Starts as a machine with nothing mounted and no swap in use. The empty mount table has to
  // exist, because an unreadable one counts as in use where a device is concerned. The root folder
  // itself is created when it is missing.
  explicit FakeMachine(const std::string& root) : root_(root) {
    fs::create_directories(root_ / "sys" / "block");
    fs::create_directories(root_ / "sys" / "dev" / "block");
    WriteText(root_ / "mountinfo", "");
    WriteText(root_ / "swaps", "Filename Type Size Used Priority\n");
  }
  // The strings are matched to the members of SystemView by position, so their order matters. The
  // constructor creates neither proc nor dev; proc appears only once a case adds a process or a
  // namespace.
  SystemView View() const {
    return SystemView{(root_ / "mountinfo").string(), (root_ / "swaps").string(), (root_ / "sys").string(),
                      (root_ / "proc").string(), (root_ / "dev").string()};
  }
  // A whole device (sda, loop0), optionally a loop device over `backing`.
  fs::path AddDevice(const std::string& name, const std::string& number, const std::string& backing = "") {
    // `number` is the "major:minor" text, such as "7:0", that the mount tables also use; it is
    // what ties a mount to a device.
    fs::path folder = root_ / "sys" / "block" / name;
    WriteText(folder / "dev", number + "\n");
    // A device without a loop folder is an ordinary disk. Each loop device gets the same offset of
    // 1048576 bytes, which is 2048 sectors of 512.
    if (!backing.empty()) {
      WriteText(folder / "loop" / "backing_file", backing + "\n");
      WriteText(folder / "loop" / "offset", "1048576\n");
    }
    Link(number, folder);
    return folder;
  }
  fs::path AddPartition(const fs::path& disk, const std::string& name, const std::string& number) {
    // The partition lies inside the folder of its disk, as in sysfs, so the disk can be found from
    // the partition and the other way round. All partitions get the same number, start and size;
    // cases can tell them apart by name and device number only.
    fs::path folder = disk / name;
    WriteText(folder / "dev", number + "\n");
    WriteText(folder / "partition", "1\n");
    WriteText(folder / "start", "2048\n");
    WriteText(folder / "size", "2048\n");
    Link(number, folder);
    return folder;
  }
  // A holder is only a name in the holders folder; no device has to exist under that name.
  void AddHolder(const fs::path& device, const std::string& holder) {
    fs::create_directories(device / "holders" / holder);
  }
  void Mount(const std::string& number, const std::string& source) {
    // Appends, so several mounts can add up. The third field carries the device number, and the
    // "shared:1" before the dash is an optional field that the per-process lines below do not
    // have, so the two forms differ in field count.
    std::ofstream(root_ / "mountinfo", std::ios::app)
        << "36 25 " << number << " / /mnt/x rw,relatime shared:1 - vfat " << source << " rw\n";
  }
  // A process `pid` in the mount namespace `space`, with its own mount table.
  void MountInProcess(const std::string& pid, const std::string& space, const std::string& number) {
    fs::path process = root_ / "proc" / pid;
    // Replaces the whole table of the process, so it holds a single mount. The source is a made-up
    // name; only the device number connects the line to a device.
    WriteText(process / "mountinfo", "40 30 " + number + " / /mnt/y rw - ext2 /dev/fake rw\n");
    fs::create_directories(process / "ns");
    if (!fs::exists(process / "ns" / "mnt")) fs::create_symlink("mnt:[" + space + "]", process / "ns" / "mnt");
  }
  void SetOwnNamespace(const std::string& space) {
    fs::create_directories(root_ / "proc" / "self" / "ns");
    // The link's target is mere text naming the namespace, such as "mnt:[4026531840]", and leads
    // to no file. Creating the link a second time would throw, so call this once per machine.
    fs::create_symlink("mnt:[" + space + "]", root_ / "proc" / "self" / "ns" / "mnt");
  }

 private:
  // Makes the device reachable by number under dev/block and by name under class/block. The folder
  // must be an absolute path for the links to resolve, and a number or name that is already taken
  // throws.
  void Link(const std::string& number, const fs::path& folder) {
    fs::create_directory_symlink(folder, root_ / "sys" / "dev" / "block" / number);
    fs::create_directories(root_ / "sys" / "class" / "block");
    fs::create_directory_symlink(folder, root_ / "sys" / "class" / "block" / folder.filename());
  }
  fs::path root_;
};

// A file is identified by its device and inode, so the path spelling used by a loop device's
// backing file need not match the one used here.
MediumIdentity ImageIdentity(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return MediumIdentity{false, status.st_dev, status.st_ino};
}

// sda (8:0) with partitions sda1 (8:1) and sda2 (8:2).
fs::path MakeDisk(FakeMachine& machine) {
  // The disk's folder is returned so that a case can reach a partition below it, as in MakeDisk(m)
  // / "sda2".
  fs::path sda = machine.AddDevice("sda", "8:0");
  machine.AddPartition(sda, "sda1", "8:1");
  machine.AddPartition(sda, "sda2", "8:2");
  return sda;
}

// A block device is identified by its own number alone, so the inode stays 0.
MediumIdentity Device(unsigned major, unsigned minor) { return MediumIdentity{true, makedev(major, minor), 0}; }

// Gives each test two image files and takes back the substituted system view afterwards. The view
// is shared by the whole process, so one left behind would change the answers in later tests.
class MountedMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = scratch_.File("disk.img");
    other_ = scratch_.File("other.img");
    // Both files must exist because ImageIdentity asks for their inodes. truncate makes them 4 MiB
    // long without writing data.
    ASSERT_EQ(media_test::RunCommand("truncate -s 4M " + image_ + " " + other_), 0);
  }
  // gtest runs this even after a failed ASSERT in the test body, so the view is reset on that path
  // too.
  void TearDown() override { os2::media::SetSystemViewForTesting(std::nullopt); }

  media_test::ScratchFolder scratch_;
  std::string image_;
  std::string other_;
};

TEST_F(MountedMedia, AnImageIsInUseWhenAnyLoopDeviceOverItHasAFileSystemMounted) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture anything; the image paths reach them
    // as arguments.
    void (*build)(FakeMachine& machine, const std::string& image, const std::string& other);
    bool inUse;
  };
  const Case cases[] = {
      {"no loop device", [](FakeMachine&, const std::string&, const std::string&) {}, false},
      {"a loop device, nothing mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) { m.AddDevice("loop0", "7:0", image); },
       false},
      {"the loop device itself mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         m.AddDevice("loop0", "7:0", image);
         m.Mount("7:0", "/dev/loop0");
       },
       true},
      {"a partition of the loop device mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // The mount names 259:0, not the loop device's 7:0, so the answer depends on looking at
         // the partitions below the device.
         fs::path loop = m.AddDevice("loop0", "7:0", image);
         m.AddPartition(loop, "loop0p1", "259:0");
         m.Mount("259:0", "/dev/loop0p1");
       },
       true},
      {"a second loop device over the same file, at another offset, mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // loop0 also lies over the file but is not mounted, so a search that stopped at the first
         // match would give the wrong answer.
         m.AddDevice("loop0", "7:0", image);
         m.AddDevice("loop1", "7:1", image);
         m.Mount("7:1", "/dev/loop1");
       },
       true},
      {"a device-mapper holder of the loop device",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // Nothing is mounted here; a holder alone is enough to count as use.
         fs::path loop = m.AddDevice("loop0", "7:0", image);
         m.AddHolder(loop, "dm-0");
       },
       true},
      {"a holder of a partition of the loop device",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // The holder sits on the partition and not on the loop device, so the holders of both
         // levels have to be looked at.
         fs::path loop = m.AddDevice("loop0", "7:0", image);
         fs::path partition = m.AddPartition(loop, "loop0p1", "259:0");
         m.AddHolder(partition, "dm-1");
       },
       true},
      {"a loop device over a loop device over the file, the outer one mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // loop5 names only loop4 as its backing, so its tie to the image shows up only through
         // loop4.
         m.AddDevice("loop5", "7:5", "/dev/loop4");  // listed before the one it lies over
         m.AddDevice("loop4", "7:4", image);
         m.Mount("7:5", "/dev/loop5");
       },
       true},
      {"three loop devices deep, a partition of the outermost mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // The chain runs from 259:3 over loop2, loop1 and loop0 to the image, which takes both
         // the repeated backing step and the partition step.
         m.AddDevice("loop0", "7:0", image);
         m.AddDevice("loop1", "7:1", "/dev/loop0");
         fs::path outer = m.AddDevice("loop2", "7:2", "/dev/loop1");
         m.AddPartition(outer, "loop2p1", "259:3");
         m.Mount("259:3", "/dev/loop2p1");
       },
       true},
      {"a loop device over a partition of a loop device over the file, mounted",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // The backing file of loop1 is a partition's device name, so partitions must also count
         // as devices that something can lie over.
         fs::path loop = m.AddDevice("loop0", "7:0", image);
         m.AddPartition(loop, "loop0p1", "259:0");
         m.AddDevice("loop1", "7:1", "/dev/loop0p1");
         m.Mount("7:1", "/dev/loop1");
       },
       true},
      {"the loop device mounted only in another process's mount namespace",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // The machine's main mount table stays empty. Process 1 shares the test's own namespace
         // and mounts an unrelated device, so only the table of process 4242, in another
         // namespace, can give the answer.
         m.AddDevice("loop0", "7:0", image);
         m.SetOwnNamespace("4026531840");
         m.MountInProcess("1", "4026531840", "8:0");
         m.MountInProcess("4242", "4026532999", "7:0");
       },
       true},
      {"other namespaces mount other devices",
       [](FakeMachine& m, const std::string& image, const std::string&) {
         // The counterpart of the case before: 7:9 is mounted elsewhere, but the device over the
         // image is 7:0.
         m.AddDevice("loop0", "7:0", image);
         m.MountInProcess("4242", "4026532999", "7:9");
       },
       false},
      {"a loop device over another file mounted",
       [](FakeMachine& m, const std::string&, const std::string& other) {
         // The mounted device lies over the other file while the question is about image_, so a
         // mounted loop device by itself must not be enough.
         m.AddDevice("loop0", "7:0", other);
         m.Mount("7:0", "/dev/loop0");
       },
       false},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // A fresh folder for each case keeps devices and mounts of one case out of the next.
    media_test::ScratchFolder root;
    FakeMachine machine(root.Path());
    item.build(machine, image_, other_);
    // The view is passed in directly, so this test does not touch the process-wide one.
    EXPECT_EQ(HoldsFileSystemInUse(ImageIdentity(image_), machine.View()), item.inUse);
  }
}

TEST_F(MountedMedia, ABlockDeviceIsInUseWhenItOrAPartitionOrItsDiskIsMountedOrHeld) {
  struct Case {
    const char* name;
    MediumIdentity medium;
    void (*build)(FakeMachine& machine);
    bool inUse;
  };
  const Case cases[] = {
      {"nothing mounted", Device(8, 0), [](FakeMachine& m) { MakeDisk(m); }, false},
      {"partition 1 mounted: the whole disk, partition table included", Device(8, 0),
       [](FakeMachine& m) {
         // Use spreads upwards: a mount on 8:1 makes the whole disk 8:0 count as in use.
         MakeDisk(m);
         m.Mount("8:1", "/dev/sda1");
       },
       true},
      {"the disk itself mounted (no partition table)", Device(8, 0),
       [](FakeMachine& m) {
         MakeDisk(m);
         m.Mount("8:0", "/dev/sda");
       },
       true},
      {"a partition held by device mapper", Device(8, 0),
       [](FakeMachine& m) { m.AddHolder(MakeDisk(m) / "sda2", "dm-0"); }, true},
      {"partition 2 written while partition 1 is mounted", Device(8, 2),
       [](FakeMachine& m) {
         // Use does not spread sideways: with 8:1 mounted, its neighbour 8:2 stays writable.
         MakeDisk(m);
         m.Mount("8:1", "/dev/sda1");
       },
       false},
      {"a partition of a disk mounted whole", Device(8, 1),
       [](FakeMachine& m) {
         // Use spreads downwards too: a disk mounted whole covers the sectors of 8:1.
         MakeDisk(m);
         m.Mount("8:0", "/dev/sda");
       },
       true},
      {"a device sysfs does not show cannot be ruled out", Device(8, 16), [](FakeMachine& m) { MakeDisk(m); },
       true},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    media_test::ScratchFolder root;
    FakeMachine machine(root.Path());
    item.build(machine);
    EXPECT_EQ(HoldsFileSystemInUse(item.medium, machine.View()), item.inUse);
  }
}

TEST_F(MountedMedia, AnUnreadableMountTableCountsAsInUseWhereADeviceIsConcerned) {
  media_test::ScratchFolder root;
  FakeMachine machine(root.Path());
  machine.AddDevice("loop0", "7:0", image_);
  SystemView view = machine.View();
  // Only the main mount table is missing; the sysfs tree still shows loop0 over image_. The two
  // checks below therefore differ only in whether a device lies over the file asked about.
  view.mountInfo = root.File("no-such-mountinfo");
  EXPECT_TRUE(HoldsFileSystemInUse(ImageIdentity(image_), view));
  EXPECT_FALSE(HoldsFileSystemInUse(ImageIdentity(other_), view));  // no device over it: nothing to ask
}

TEST_F(MountedMedia, NoByteIsWrittenAndNoLockTakenAndTheRefusalSaysWhy) {
  media_test::ScratchFolder root;
  FakeMachine machine(root.Path());
  fs::path loop = machine.AddDevice("loop0", "7:0", image_);
  machine.AddPartition(loop, "loop0p1", "259:0");
  machine.Mount("259:0", "/dev/loop0p1");
  // Medium and MediumLock take no view as an argument, so the made-up machine has to be installed
  // for the whole process.
  os2::media::SetSystemViewForTesting(machine.View());

  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  // Opening succeeds although the image is in use; the refusal comes with the write or the lock.
  ASSERT_EQ(os2::media::Medium::Open(image_, {}, medium, message), NO_ERROR) << message;
  const std::vector<std::uint8_t> before = media_test::ReadFileBytes(image_, 0, 4 << 20);
  std::vector<std::uint8_t> sector(512, 0xA5);
  // Sector 3 lies in the partition-table area, before the loop device's
  // offset and its partition: the medium holds a mounted file system all the same.
  for (std::uint64_t at : {std::uint64_t{3 * 512}, std::uint64_t{1 << 20}, std::uint64_t{(4 << 20) - 512}}) {
    // The offsets are 1536, 1048576 and 4193792, the last being the final 512 bytes of the 4 MiB
    // image.
    EXPECT_EQ(medium->Write(at, sector.data(), sector.size()), ERROR_DRIVE_LOCKED) << at;
    // The text for this one error code changes with the reason for the latest refusal, so it is
    // fetched right after the write it explains.
    const char* text = os2::dos::SystemMessageText(ERROR_DRIVE_LOCKED);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("mounted file system"), std::string::npos) << text;
  }
  EXPECT_EQ(media_test::ReadFileBytes(image_, 0, 4 << 20), before);
  os2::media::MediumLock lock;
  EXPECT_EQ(lock.Acquire(*medium), ERROR_DRIVE_LOCKED);
  EXPECT_FALSE(lock.Held());

  // Once nothing is mounted, the same write goes through, and 108 means a lock again.
  os2::media::SetSystemViewForTesting(FakeMachine(scratch_.File("clean")).View());
  EXPECT_EQ(medium->Write(3 * 512, sector.data(), sector.size()), NO_ERROR);
  EXPECT_EQ(media_test::ReadFileBytes(image_, 3 * 512, 512), sector);
  EXPECT_EQ(lock.Acquire(*medium), NO_ERROR);
  std::shared_ptr<os2::media::Medium> second;
  ASSERT_EQ(os2::media::Medium::Open(image_, {}, second, message), NO_ERROR);
  // The lock held through the first medium now refuses the write of the second, with the same
  // error code as a mount.
  EXPECT_EQ(second->Write(0, sector.data(), sector.size()), ERROR_DRIVE_LOCKED);
  // With a lock as the reason, the text must no longer speak of a mount.
  EXPECT_EQ(std::string(os2::dos::SystemMessageText(ERROR_DRIVE_LOCKED)).find("mounted"), std::string::npos);
}

// Through the calls the program makes: with a partition of a loop device over
// the disk image mounted, the partition-table area of the disk, the volume's
// sectors and the volume's lock are all refused, and the image keeps every byte.
TEST_F(MountedMedia, DiskAndVolumeCallsRefuseAMediumWithAMountedFileSystem) {
  // Works on a copy, because the fixture is shared and serves as the reference for the comparison
  // at the end.
  const std::string image = scratch_.CopyOf("disk.img", "mounted.img");
  media_test::ScratchFolder root;
  FakeMachine machine(root.Path());
  fs::path loop = machine.AddDevice("loop3", "7:3", image);
  machine.AddPartition(loop, "loop3p2", "259:7");
  machine.Mount("259:7", "/dev/loop3p2");
  os2::media::SetSystemViewForTesting(machine.View());
  media_test::ScopedMedia media("disk 0=" + image);
  USHORT count = 0, disk = 0;
  ASSERT_EQ(DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0), NO_ERROR);
  char unit[3] = "1:";
  ASSERT_EQ(DosPhysicalDisk(INFO_GETIOCTLHANDLE, &disk, sizeof disk, unit, sizeof unit), NO_ERROR);
  std::vector<std::uint8_t> data(1025, 0x33);
  // Index 2 selects the sector numbered 3, which is absolute sector 2 at byte offset 1024.
  std::vector<std::uint8_t> packet = media_test::TrackPacket(0, 0, 2, 1, 63);  // sector 3
  EXPECT_EQ(media_test::TrackIOCtl(disk, IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, packet, data), ERROR_DRIVE_LOCKED);
  // The same packet is used for reading, which stays allowed: only writes and locks are refused.
  EXPECT_EQ(media_test::TrackIOCtl(disk, IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet, data), NO_ERROR);
  BYTE parameter = 0, answer = 0;
  ULONG parameterLength = 1, dataLength = 1;
  EXPECT_EQ(DosDevIOCtl(disk, IOCTL_PHYSICALDISK, PDSK_LOCKPHYSDRIVE, &parameter, 1, &parameterLength, &answer, 1,
                        &dataLength),
            ERROR_DRIVE_LOCKED);
  DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &disk, sizeof disk);

  unsigned long volume = 0;
  // The volume opens even for reading and writing; the refusal is expected from the lock and the
  // write that follow.
  ASSERT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READWRITE, volume), NO_ERROR);
  EXPECT_EQ(DosDevIOCtl(static_cast<HFILE>(volume), IOCTL_DISK, DSK_LOCKDRIVE, &parameter, 1, &parameterLength,
                        &answer, 1, &dataLength),
            ERROR_DRIVE_LOCKED);
  ULONG written = 0;
  EXPECT_EQ(DosWrite(static_cast<HFILE>(volume), data.data(), 512, &written), ERROR_DRIVE_LOCKED);
  EXPECT_EQ(written, 0u);
  DosClose(static_cast<HFILE>(volume));
  // Compares the whole copy with the untouched fixture, so a stray write anywhere in the image
  // would show.
  EXPECT_TRUE(media_test::DifferingBytes(image, media_test::FixturePath("disk.img")).empty());
}

// Through the file calls: replacing the image (Save Buffer as, Print to File)
// and writing into it (Write File element) are refused while a file system
// on it is mounted, however deep; the image keeps every byte.
TEST_F(MountedMedia, FileCallsRefuseToReplaceOrWriteAnImageWithAMountedFileSystem) {
  const std::string image = scratch_.CopyOf("disk.img", "mounted.img");
  // The first 1 MiB covers the range at offset 1024 that the refused write aims at.
  const std::vector<std::uint8_t> before = media_test::ReadFileBytes(image, 0, 1 << 20);
  media_test::ScratchFolder root;
  FakeMachine machine(root.Path());
  machine.AddDevice("loop0", "7:0", image);
  // The mounted loop1 names only /dev/loop0, so the file calls must follow the chain down to the
  // image.
  machine.AddDevice("loop1", "7:1", "/dev/loop0");
  machine.Mount("7:1", "/dev/loop1");

  HFILE writing = NULLHANDLE;
  ULONG action = 0;
  const ULONG writeOnly = OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY;
  // Opened before the mount: the handle's later writes are refused all the same.
  ASSERT_EQ(DosOpen(image.c_str(), &writing, &action, 0, FILE_NORMAL, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                    writeOnly, nullptr),
            NO_ERROR);
  os2::media::SetSystemViewForTesting(machine.View());
  HFILE replacing = NULLHANDLE;
  // The requested size is 1 byte, so a replacement that went through would shrink the image; the
  // size check further down would catch it.
  EXPECT_EQ(DosOpen(image.c_str(), &replacing, &action, 1, FILE_NORMAL,
                    OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                    OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY,
                    nullptr),
            ERROR_DRIVE_LOCKED);
  std::vector<std::uint8_t> element(512, 0xE5);
  // `written` starts at 99 so that the later check for 0 shows that the refused call really set
  // it.
  ULONG position = 0, written = 99;
  ASSERT_EQ(DosSetFilePtr(writing, 1024, FILE_BEGIN, &position), NO_ERROR);
  EXPECT_EQ(DosWrite(writing, element.data(), 512, &written), ERROR_DRIVE_LOCKED);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(media_test::ReadFileBytes(image, 0, 1 << 20), before);
  EXPECT_EQ(std::filesystem::file_size(image), std::filesystem::file_size(media_test::FixturePath("disk.img")));

  os2::media::SetSystemViewForTesting(FakeMachine(scratch_.File("clean")).View());
  // There is no new seek, so this write lands at offset 1024 only if the refused one left the file
  // pointer where it was; the read below checks that.
  EXPECT_EQ(DosWrite(writing, element.data(), 512, &written), NO_ERROR);
  EXPECT_EQ(written, 512u);
  EXPECT_EQ(media_test::ReadFileBytes(image, 1024, 512), element);
  DosClose(writing);
}

}  // namespace
