// DosFindFirst, DosFindNext, DosFindClose. A search takes its snapshot of the
// directory at DosFindFirst and hands it out in buffer-sized portions.
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>

#include "os2/dos/directory_search.h"
#include "os2/dos/file_status.h"

namespace {

// next is the index of the first entry not yet handed out. The level given to DosFindFirst stays
// with the search, since DosFindNext has no parameter for it.
struct Search {
  std::vector<os2::dos::FoundEntry> entries;
  std::size_t next = 0;
  ULONG level = FIL_STANDARD;
};

struct SearchTable {
  std::mutex lock;
  std::map<HDIR, Search> searches;
  HDIR nextHandle = 0x100;
};

SearchTable& Searches() {
  static SearchTable table;
  return table;
}

// Rounds up to a multiple of 4: 37 becomes 40 and 40 stays 40.
ULONG AlignedUp(ULONG offset) { return (offset + 3u) & ~3u; }

// One FILEFINDBUF3 or FILEFINDBUF4 entry, as many bytes as its name needs.
ULONG EntrySize(const os2::dos::FoundEntry& entry, ULONG level) {
  // Counts the fields before the name, the name and its terminator, not the whole achName array.
  std::size_t fixed = level == FIL_STANDARD ? offsetof(FILEFINDBUF3, achName) : offsetof(FILEFINDBUF4, achName);
  return static_cast<ULONG>(fixed + entry.name.size() + 1);
}

// Builds a full record locally and copies only its used part, because the space left in the
// caller's buffer may be smaller than the whole structure.
void StoreEntry(const os2::dos::FoundEntry& entry, ULONG level, unsigned char* at) {
  FILESTATUS3 status {};
  os2::dos::FillFileStatus3(entry.status, status);
  auto fill = [&](auto& record) {
    // The zeros also supply the name's terminator and a next-entry offset of 0, which marks the
    // last entry unless FillBuffer links another one.
    std::memset(&record, 0, sizeof record);
    os2::dos::CopyStatusFields(status, record);
    record.cchName = static_cast<UCHAR>(entry.name.size());
    std::memcpy(record.achName, entry.name.data(), entry.name.size());
  };
  if (level == FIL_STANDARD) {
    FILEFINDBUF3 record;
    fill(record);
    std::memcpy(at, &record, EntrySize(entry, level));
  } else {
    FILEFINDBUF4 record;
    fill(record);
    record.cbList = 4;
    std::memcpy(at, &record, EntrySize(entry, level));
  }
}

// Fills the buffer with the next entries, at most *pcount of them.
APIRET FillBuffer(Search& search, PVOID buffer, ULONG cbBuffer, PULONG pcount) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  ULONG wanted = *pcount;
  ULONG count = 0;
  ULONG offset = 0;
  ULONG previous = 0;
  while (count < wanted && search.next < search.entries.size()) {
    const os2::dos::FoundEntry& entry = search.entries[search.next];
    ULONG size = EntrySize(entry, search.level);
    // Rounding can push offset past the end: in a 38-byte buffer a 37-byte entry moves it to 40.
    // Without the first test the unsigned subtraction would wrap and let the entry through.
    if (offset > cbBuffer || size > cbBuffer - offset) break;
    StoreEntry(entry, search.level, bytes + offset);
    if (count > 0) {
      // The distance to an entry is known only once that entry has been stored, so it is patched
      // into the start of the one before. memcpy allows for a caller's buffer that is not aligned.
      ULONG link = offset - previous;
      std::memcpy(bytes + previous, &link, sizeof link);
    }
    previous = offset;
    offset = AlignedUp(offset + size);
    ++count;
    // Moves on only after storing, so an entry that did not fit comes first in the next call.
    ++search.next;
  }
  if (count == 0) {
    *pcount = 0;
    // Nothing stored means either that the snapshot is used up or that the buffer is too small for
    // even one entry.
    return search.next >= search.entries.size() ? ERROR_NO_MORE_FILES : ERROR_BUFFER_OVERFLOW;
  }
  *pcount = count;
  return NO_ERROR;
}

}  // namespace

APIRET APIENTRY DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf,
                             ULONG cbBuf, PULONG pcFileNames, ULONG ulInfoLevel) {
  if (phdir == nullptr || pfindbuf == nullptr || pcFileNames == nullptr || *pcFileNames == 0)
    return ERROR_INVALID_PARAMETER;
  if (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_QUERYEASIZE) return ERROR_INVALID_LEVEL;
  SearchTable& table = Searches();
  {
    std::lock_guard<std::mutex> guard(table.lock);
    HDIR requested = *phdir;
    if (requested != HDIR_CREATE && requested != HDIR_SYSTEM) {
      if (table.searches.count(requested) == 0) return ERROR_INVALID_HANDLE;
    }
    // The old search under a reused handle ends here, before the new listing is tried, and is not
    // restored if that fails. HDIR_SYSTEM is accepted even when it has no search yet.
    if (requested != HDIR_CREATE) table.searches.erase(requested);
  }
  // The listing and first fill work on a local search without the table lock, so a slow directory
  // does not hold up other searches.
  Search search;
  search.level = ulInfoLevel;
  std::string directory;
  if (APIRET rc = os2::dos::ListMatches(pszFileSpec, flAttribute, directory, search.entries)) {
    *pcFileNames = 0;
    return rc;
  }
  if (search.entries.empty()) {
    *pcFileNames = 0;
    return ERROR_NO_MORE_FILES;
  }
  // A failed first fill returns before anything is registered, so there is no handle to close.
  if (APIRET rc = FillBuffer(search, pfindbuf, cbBuf, pcFileNames)) return rc;
  std::lock_guard<std::mutex> guard(table.lock);
  HDIR handle = *phdir;
  if (handle == HDIR_CREATE) {
    // Skips handles in use and the value that asks for a new handle, which could not be told apart
    // from a request.
    while (table.searches.count(table.nextHandle) != 0 || table.nextHandle == HDIR_CREATE)
      ++table.nextHandle;
    handle = table.nextHandle++;
  }
  // The position moves along with the entries, so DosFindNext continues after those already
  // returned.
  table.searches[handle] = std::move(search);
  *phdir = handle;
  return NO_ERROR;
}

APIRET APIENTRY DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames) {
  if (pfindbuf == nullptr || pcFilenames == nullptr || *pcFilenames == 0) return ERROR_INVALID_PARAMETER;
  SearchTable& table = Searches();
  // Held through the fill, which advances the stored search; otherwise a DosFindClose in another
  // thread could destroy it midway.
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.searches.find(hDir);
  if (found == table.searches.end()) return ERROR_INVALID_HANDLE;
  return FillBuffer(found->second, pfindbuf, cbfindbuf, pcFilenames);
}

APIRET APIENTRY DosFindClose(HDIR hDir) {
  SearchTable& table = Searches();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.searches.erase(hDir) == 0 ? ERROR_INVALID_HANDLE : NO_ERROR;
}
