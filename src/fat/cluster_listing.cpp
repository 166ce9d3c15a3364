/*
 * Lists the clusters of a FAT chain as runs in a modal dialog and marks them on the volume map.
 * The entry points end in ShowClusterListing, which passes a ListingRun to ListingProcedure;
 * WM_INITDLG adds the cluster lines, and the sectors button walks the chain again for the sector
 * lines. Each walk either follows the FAT copy in editor.fatVolume or, on FAT32, reads entries
 * through ReadFat32Entry. StartClusterAccepted must come before a walk, since the start is then
 * narrowed to USHORT for the FAT copy.
 */
#include "fat/cluster_listing.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fat32_chain.h"
#include "fat/cluster_listing_walk.h"
#include "fat/dir_entry.h"
#include "fat/fat32_volume.h"
#include "fat/volume_map.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/presentation_space.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {


// Lives on the stack of ShowClusterListing and reaches the dialog through mp2 of WM_INITDLG.
struct ListingRun {
  std::string name;
  ULONG start;
};

void AppendLine(HWND dialog, const std::string& line) {
  // The send is synchronous, so the text of a temporary string stays valid until the list box has
  // handled the message.
  WinSendDlgItemMsg(dialog, ID_LISTING_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line.c_str()));
}

// FAT32's clusters are numbered 2 .. count + 1.
ULONG Fat32LastCluster() { return editor.fatVolume.fat32.boot.clusterCount + 1; }

// False, after the message, when the first cluster cannot start a chain.
bool StartClusterAccepted(ULONG start) {
  const bool fat32 = EditingFat32Volume();
  const ULONG count = editor.fatVolume.allocation.cUnit;
  // The 0xFFFF test must precede the cast: a start of 0x10005 would otherwise narrow to 5 and pass
  // as a valid cluster.
  if (fat32 ? start >= 2 && start <= Fat32LastCluster()
            : start <= 0xFFFF && ListableStartCluster(static_cast<USHORT>(start), count)) {
    return true;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Cluster value should be between 2 and %lu",
                fat32 ? static_cast<unsigned long>(Fat32LastCluster())
                      : static_cast<unsigned long>(static_cast<USHORT>(count)));
  ComposedMessage hold;
  SetMessageTitle("Cluster value error !");
  SetMessageBody(text);
  ShowWarning(editor.frameWindow, kComposedMessage);
  return false;
}

// Fits MarkMapCluster to the visitor signature of WalkClusterRuns; the context pointer is not
// needed.
void MarkVisited(USHORT cluster, void*) { MarkMapCluster(cluster); }

// The runs of a FAT32 chain, its entries read through the cache.
std::vector<Fat32Run> Fat32RunsFrom(ULONG start) {
  return WalkFat32Chain(start, editor.fatVolume.fat32.boot.clusterCount, ReadFat32Entry);
}

std::string Fat32ClusterRunLine(const Fat32Run& run) {
  char line[40];
  if (run.first == run.last) {
    std::snprintf(line, sizeof line, "%lu", static_cast<unsigned long>(run.first));
  } else {
    // Two ten-digit numbers, the five-character separator and the final zero take 26 bytes, so the
    // line fits its buffer.
    std::snprintf(line, sizeof line, "%lu  -  %lu", static_cast<unsigned long>(run.first),
                  static_cast<unsigned long>(run.last));
  }
  return line;
}

std::string Fat32SectorRunLine(const Fat32Run& run) {
  // The end is the first sector of the last cluster plus the rest of that cluster: 1000 with 8
  // sectors per cluster gives 1007. The sum is 64-bit so that it cannot wrap near the top of the
  // 32-bit range; a larger result is shown as 0xFFFFFFFF.
  const std::uint64_t last = std::uint64_t{Fat32SectorOf(run.last)} + editor.fatVolume.fat32.boot.sectorsPerCluster - 1;
  char line[40];
  std::snprintf(line, sizeof line, "%lu  -  %lu", static_cast<unsigned long>(Fat32SectorOf(run.first)),
                static_cast<unsigned long>(last > 0xFFFFFFFF ? 0xFFFFFFFF : last));
  return line;
}

// The sector lines, after the separator; false when the listing closes.
bool AppendSectorLines(HWND dialog, ULONG start) {
  AppendLine(dialog, SectorSeparatorLine());
  if (!StartClusterAccepted(start)) return false;
  if (EditingFat32Volume()) {
    for (const Fat32Run& run : Fat32RunsFrom(start)) AppendLine(dialog, Fat32SectorRunLine(run));
    return true;
  }
  // No visitor here: the map was already marked when the cluster lines were added.
  for (const ClusterRun& run : WalkClusterRuns(editor.fatVolume, static_cast<USHORT>(start))) {
    AppendLine(dialog, SectorRunLine(editor.fatVolume.bpb, run));
  }
  return true;
}

// The cluster lines of the listing.
void AppendClusterLines(HWND dialog, ULONG start) {
  if (EditingFat32Volume()) {
    for (const Fat32Run& run : Fat32RunsFrom(start)) {
      MarkMapClusterRun(run.first, run.last);
      AppendLine(dialog, Fat32ClusterRunLine(run));
    }
    return;
  }
  for (const ClusterRun& cells :
       WalkClusterRuns(editor.fatVolume, static_cast<USHORT>(start), MarkVisited, nullptr)) {
    AppendLine(dialog, ClusterRunLine(cells));
  }
}

MRESULT EXPENTRY ListingProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG: {
      const ListingRun* run = static_cast<const ListingRun*>(PVOIDFROMMP(mp2));
      // Later messages do not carry the ListingRun, so the start cluster is kept in the window for
      // the sectors button.
      WinSetWindowULong(dialog, QWL_USER, run->start);
      WinSendMsg(dialog, WM_SETICON, MPFROMLONG(editor.programIcon), MPVOID);
      TrimSystemMenu(dialog, true);
      WinSetDlgItemText(dialog, ID_LISTING_NAME, run->name.c_str());
      WinSetDlgItemText(dialog, ID_LISTING_NOTE, textTable[kTextChainOrderNote]);
      const std::string title = "Cluster listing for " + run->name;
      WinSetWindowText(dialog, title.c_str());
      // Dismissed before the walk, so a refused start leaves neither lines nor marks.
      if (!StartClusterAccepted(run->start)) {
        WinDismissDlg(dialog, 0);
        return MRFROMSHORT(FALSE);
      }
      AppendClusterLines(dialog, run->start);
      ShowPresentationSpace();  // the marks on the map behind
      return MRFROMSHORT(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_LISTING_SECTORS: {
          // Once a dialog: the button disables itself.
          WinEnableWindow(WinWindowFromID(dialog, ID_LISTING_SECTORS), FALSE);
          const ULONG start = WinQueryWindowULong(dialog, QWL_USER);
          if (!AppendSectorLines(dialog, start)) WinDismissDlg(dialog, 0);
          return MRFROMSHORT(TRUE);
        }
        default:
          // Any command but the sectors button closes the listing.
          WinDismissDlg(dialog, 1);
          return MRFROMSHORT(TRUE);
      }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// The 8 name bytes, ".", the 3 extension bytes of an entry.
std::string EntryName(const unsigned char* entry) {
  const DirEntryFields fields = DecodeDirEntry(entry);
  std::string name(fields.name, 8);
  name += '.';
  name.append(fields.extension, 3);
  // Callers pass the name on as a C string, which a zero byte would cut short. Name bytes "AB"
  // followed by zeros become "AB", six blanks, and the dot.
  for (char& c : name) {
    if (c == 0) c = ' ';
  }
  return name;
}

}  // namespace

void ShowClusterListing(const char* name, ULONG startCluster) {
  // Without a FAT copy (it was too large) there is no chain to follow; a
  // FAT32 FAT is read through the cache.
  if (!editor.fatVolume.loaded && !EditingFat32Volume()) {
    ShowWarning(editor.frameWindow, kFatTooLargeWarning);
    return;
  }
  // The address of this local can be handed over because WinDlgBox returns after the dialog has
  // closed. A null name becomes an empty one.
  ListingRun run{name != nullptr ? name : "", startCluster};
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ListingProcedure, NULLHANDLE, IDD_CLUSTER_LISTING, &run);
}

void MapAndListClusters(const char* name, ULONG startCluster) {
  // Taken before the map is drawn and put back after the modal listing ends, so the caller's
  // current sector survives both steps.
  const ULONG saved = editor.volumeSector;
  DrawEmptyMap();
  ShowClusterListing(name, startCluster);
  editor.volumeSector = saved;
}

void ListSelectedEntry() {
  if (editor.activeBuffer == nullptr) return;
  // The remainder keeps the slot inside one sector; with 32-byte entries, slot 3 starts at byte
  // 96.
  const unsigned char* entry = editor.activeBuffer->bytes + kDirEntrySize * (editor.entryIndex % kDirEntriesPerSector);
  MapAndListClusters(EntryName(entry).c_str(),
                     EditingFat32Volume() ? DirEntryStartCluster28(entry) : DirEntryStartCluster(entry));
}

}  // namespace kelvor
