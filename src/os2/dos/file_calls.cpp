// DosOpen, DosRead, DosWrite, DosSetFilePtr, DosClose, DosQueryFileInfo.
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "os2/dos/drive_paths.h"
#include "os2/dos/file_status.h"
#include "os2/dos/host_errors.h"
#include "os2/dos/host_file.h"
#include "os2/dos/share_locks.h"
#include "os2/media/media_seams.h"

namespace {

using os2::dos::HostFile;

// These masks cut the access and sharing fields out of the open mode: 0x0042 splits into access 2
// (read and write) and share 0x0040 (deny none).
constexpr ULONG kAccessMask = 0x0007;
constexpr ULONG kShareMask = 0x0070;
// FILE_DIRECTORY is not among them, so DosOpen refuses a request to create a directory.
constexpr ULONG kCreatableAttributes = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

// ifExists and ifNew keep their bits where fsOpenFlags has them, so they compare directly with the
// OPEN_ACTION constants without a shift.
struct OpenRequest {
  bool reads = false;
  bool writes = false;
  ULONG ifExists = 0;
  ULONG ifNew = 0;
  int extraFlags = 0;
};

// After a successful OpenHostFile the caller owns fd and must close it or hand it on. At most one
// of created and replaced is set.
struct HostOpen {
  int fd = -1;
  bool created = false;
  bool replaced = false;
};

// "L:" (a letter and a colon, nothing else) names a drive's whole volume.
bool IsDriveName(const char* name) {
  // The tests stop at the first mismatch, so an empty or one-letter name is never read beyond its
  // NUL.
  return std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '\0';
}

// The handle and the action are written only on success. A volume is never created by opening it,
// so the action is FILE_EXISTED.
APIRET OpenVolume(const char* name, ULONG openMode, HFILE* handle, PULONG action) {
  if (!IsDriveName(name)) return ERROR_INVALID_PARAMETER;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  std::shared_ptr<os2::OpenObject> volume;
  if (APIRET rc = os2::media::OpenDasdVolume(letter, openMode, &volume)) return rc;
  if (!volume) return ERROR_GEN_FAILURE;
  *handle = os2::RegisterHandle(std::move(volume));
  if (action) *action = FILE_EXISTED;
  return NO_ERROR;
}

// Opens or creates the host file as the request says, without truncating it
// yet (that waits until the share modes allow it).
APIRET OpenHostFile(const std::string& path, const OpenRequest& request, HostOpen& result) {
  const int common = O_CLOEXEC | O_NOCTTY | request.extraFlags;
  // Another process can create or delete the file between stat and open. Such a change starts a
  // new round, and the limit of four keeps a name that changes all the time, or a dangling
  // symbolic link, from looping forever.
  for (int attempt = 0; attempt < 4; ++attempt) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) return ERROR_ACCESS_DENIED;
      if (request.ifExists == OPEN_ACTION_FAIL_IF_EXISTS) return ERROR_OPEN_FAILED;
      bool replace = request.ifExists == OPEN_ACTION_REPLACE_IF_EXISTS;
      // Checked by hand because a privileged process could open the file for writing despite its
      // mode. The owner's write bit stands for the read-only attribute.
      bool readOnlyFile = S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0;
      if (readOnlyFile && (request.writes || replace)) return ERROR_ACCESS_DENIED;
      bool hostWrites = request.writes || replace;
      int fd = open(path.c_str(), (hostWrites ? O_RDWR : O_RDONLY) | common);
      // Writing is opened as O_RDWR first. A file that the user may write but not read refuses
      // that, so a write-only request that replaces nothing tries again with O_WRONLY.
      if (fd < 0 && errno == EACCES && hostWrites && !request.reads && !replace)
        fd = open(path.c_str(), O_WRONLY | common);
      if (fd < 0) {
        if (errno == ENOENT) continue;
        return os2::dos::ErrorFromErrno(errno);
      }
      result = {fd, false, replace};
      return NO_ERROR;
    }
    if (errno != ENOENT) return os2::dos::ErrorFromErrno(errno);
    // ENOENT does not say whether the file or its directory is missing. Only a missing file in an
    // existing directory may go on to be created.
    APIRET missing = os2::dos::MissingNameError(path);
    if (missing != ERROR_FILE_NOT_FOUND) return missing;
    if (request.ifNew != OPEN_ACTION_CREATE_IF_NEW) return ERROR_OPEN_FAILED;
    // O_EXCL makes sure that created is true only for a file made by this very call; DosOpen
    // relies on that when it deletes the file after a later failure.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | common, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return os2::dos::ErrorFromErrno(errno);
    }
    result = {fd, true, false};
    return NO_ERROR;
  }
  return ERROR_OPEN_FAILED;
}

// The size and attributes a created or replaced file starts with.
APIRET PrepareNewContents(int fd, ULONG size, ULONG attributes) {
  // Cutting to 0 first drops the old contents, so that the bytes up to the requested size read as
  // zeros. Cutting straight to the size would keep the old beginning.
  if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
    return os2::dos::ErrorFromErrno(errno);
  if (os2::dos::OnFatFileSystem(fd)) {
    __u32 stored = attributes;
    (void)ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &stored);
    return NO_ERROR;
  }
  if ((attributes & FILE_READONLY) != 0) {
    struct stat status {};
    // Takes the write bits from owner, group and others, so 0644 becomes 0444. The open descriptor
    // can still write, since the host checks the mode only at open.
    if (fstat(fd, &status) == 0) (void)fchmod(fd, status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
  }
  return NO_ERROR;
}

}  // namespace

APIRET APIENTRY DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile,
                        ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2) {
  if (pszFileName == nullptr || phf == nullptr) return ERROR_INVALID_PARAMETER;
  ULONG access = fsOpenMode & kAccessMask;
  if (access > OPEN_ACCESS_READWRITE) return ERROR_INVALID_ACCESS;
  ULONG share = fsOpenMode & kShareMask;
  // The valid share values follow each other from deny read-write to deny none, so two comparisons
  // cover them. A mode without a share value is refused.
  if (share < OPEN_SHARE_DENYREADWRITE || share > OPEN_SHARE_DENYNONE) return ERROR_INVALID_PARAMETER;
  if ((fsOpenMode & OPEN_FLAGS_DASD) != 0) return OpenVolume(pszFileName, fsOpenMode, phf, pulAction);

  OpenRequest request;
  request.reads = access != OPEN_ACCESS_WRITEONLY;
  request.writes = access != OPEN_ACCESS_READONLY;
  // The low digit says what to do with an existing file and the next one what to do with a missing
  // one: 0x0012 replaces the first and creates the second. Flags of 0 would fail either way and
  // are refused at once.
  request.ifExists = fsOpenFlags & 0x000F;
  request.ifNew = fsOpenFlags & 0x00F0;
  if (request.ifExists > OPEN_ACTION_REPLACE_IF_EXISTS ||
      (request.ifNew != OPEN_ACTION_FAIL_IF_NEW && request.ifNew != OPEN_ACTION_CREATE_IF_NEW) ||
      (fsOpenFlags & ~0x00FFu) != 0 || fsOpenFlags == 0)
    return ERROR_INVALID_PARAMETER;
  if ((ulAttribute & ~kCreatableAttributes) != 0) return ERROR_INVALID_PARAMETER;
  if ((fsOpenMode & OPEN_FLAGS_WRITE_THROUGH) != 0) request.extraFlags |= O_DSYNC;

  os2::dos::ResolvedName resolved;
  if (APIRET rc = os2::dos::ResolveName(pszFileName, resolved)) return rc;
  if (os2::dos::HasWildcards(resolved.fullName)) return ERROR_INVALID_NAME;
  // The root of a drive is a directory and cannot be opened as a file. The drive must be tested
  // too, because a host path below no drive also has empty components.
  if (resolved.drive != 0 && resolved.components.empty()) return ERROR_ACCESS_DENIED;

  HostOpen opened;
  if (APIRET rc = OpenHostFile(resolved.hostPath, request, opened)) return rc;
  os2::dos::ShareRequest shareRequest;
  shareRequest.reads = request.reads;
  shareRequest.writes = request.writes;
  shareRequest.deniesRead = share == OPEN_SHARE_DENYREAD || share == OPEN_SHARE_DENYREADWRITE;
  shareRequest.deniesWrite = share == OPEN_SHARE_DENYWRITE || share == OPEN_SHARE_DENYREADWRITE;
  // From here each step runs only while rc is still NO_ERROR. The file's contents are touched
  // last, after sharing, use and journal have all agreed.
  APIRET rc = os2::dos::AcquireShare(opened.fd, shareRequest);
  // A file about to be replaced is refused while a file system on it is in
  // use, and its old contents are journaled before it is cut.
  std::uint64_t replacedRecord = 0;
  if (rc == NO_ERROR && opened.replaced) rc = os2::media::RefuseWriteInUse(opened.fd);
  if (rc == NO_ERROR && opened.replaced) rc = os2::dos::JournalReplacement(opened.fd, resolved.hostPath, replacedRecord);
  // A file that is merely opened keeps its size and attributes; cbFile and ulAttribute have no
  // effect on it.
  if (rc == NO_ERROR && (opened.created || opened.replaced))
    rc = PrepareNewContents(opened.fd, cbFile, ulAttribute);
  if (rc != NO_ERROR) {
    close(opened.fd);
    // Only a file made by this call is removed again; one that existed before stays in its
    // directory.
    if (opened.created) unlink(resolved.hostPath.c_str());
    return rc;
  }
  *phf = os2::RegisterHandle(
      std::make_shared<HostFile>(opened.fd, resolved.hostPath, request.reads, request.writes,
                                 opened.created || opened.replaced, replacedRecord));
  if (pulAction)
    *pulAction = opened.created ? FILE_CREATED : opened.replaced ? FILE_TRUNCATED : FILE_EXISTED;
  return NO_ERROR;
}

// Handles 0-2 are the process's standard input, output and error until a
// program opens something else under them (it cannot: the table skips them).
APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (pBuffer == nullptr && cbRead != 0) return ERROR_INVALID_ADDRESS;
  // The handle table is asked first, and the standard descriptors are used only when it has no
  // entry for the number.
  if (auto object = os2::LookupHandle(hFile)) return object->Read(pBuffer, cbRead, pcbActual);
  if (hFile <= 2) return os2::dos::ReadDescriptor(static_cast<int>(hFile), pBuffer, cbRead, pcbActual);
  return ERROR_INVALID_HANDLE;
}

APIRET APIENTRY DosWrite(HFILE hFile, PCVOID pBuffer, ULONG cbWrite, PULONG pcbActual) {
  if (pBuffer == nullptr && cbWrite != 0) return ERROR_INVALID_ADDRESS;
  if (auto object = os2::LookupHandle(hFile)) return object->Write(pBuffer, cbWrite, pcbActual);
  if (hFile <= 2) return os2::dos::WriteDescriptor(static_cast<int>(hFile), pBuffer, cbWrite, pcbActual);
  return ERROR_INVALID_HANDLE;
}

APIRET APIENTRY DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual) {
  if (auto object = os2::LookupHandle(hFile)) return object->Seek(ib, method, ibActual);
  // The standard streams are treated as devices without a position, even when the host has
  // redirected them to a file.
  if (hFile <= 2) return ERROR_SEEK_ON_DEVICE;
  return ERROR_INVALID_HANDLE;
}

APIRET APIENTRY DosClose(HFILE hFile) {
  // Closing a standard handle reports success but leaves the host descriptor open, so later reads
  // and writes on it still work.
  if (hFile <= 2 && !os2::LookupHandle(hFile)) return NO_ERROR;
  return os2::CloseHandle(hFile);
}

APIRET APIENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
  auto object = os2::LookupHandle(hf);
  if (!object) return ERROR_INVALID_HANDLE;
  // Handles can also stand for other objects, such as volumes. Those that are not a HostFile have
  // no file status to give.
  auto* file = dynamic_cast<HostFile*>(object.get());
  if (file == nullptr) return ERROR_NOT_SUPPORTED;
  // Must come before StoreFileStatus, which expects a level and a buffer that have passed this
  // check.
  if (APIRET rc = os2::dos::CheckFileStatusBuffer(ulInfoLevel, pInfo, cbInfoBuf)) return rc;
  os2::dos::HostStatus status;
  if (APIRET rc = os2::dos::QueryHostStatusOfDescriptor(file->Descriptor(), file->HostPath(), status))
    return rc;
  os2::dos::StoreFileStatus(status, ulInfoLevel, pInfo);
  return NO_ERROR;
}
