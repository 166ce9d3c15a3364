#include "fat/cluster_listing.h"

#include <cstdio>
#include <string>
#include <vector>

#include "fat/cluster_listing_walk.h"
#include "fat/dir_entry.h"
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


struct ListingRun {
  std::string name;
  USHORT start;
};

void AppendLine(HWND dialog, const std::string& line) {
  WinSendDlgItemMsg(dialog, ID_LISTING_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line.c_str()));
}

// False, after the message, when the first cluster cannot start a chain.
bool StartClusterAccepted(USHORT start) {
  const ULONG count = editor.fatVolume.allocation.cUnit;
  if (ListableStartCluster(start, count)) return true;
  char text[64];
  std::snprintf(text, sizeof text, "Cluster value should be between 2 and %u",
                static_cast<unsigned>(static_cast<USHORT>(count)));
  ComposedMessage hold;
  SetMessageTitle("Cluster value error !");
  SetMessageBody(text);
  ShowWarning(editor.frameWindow, kComposedMessage);
  return false;
}

void MarkVisited(USHORT cluster, void*) { MarkMapCluster(cluster); }

// The sector lines, after the separator; false when the listing closes.
bool AppendSectorLines(HWND dialog, USHORT start) {
  AppendLine(dialog, SectorSeparatorLine());
  if (!StartClusterAccepted(start)) return false;
  for (const ClusterRun& run : WalkClusterRuns(editor.fatVolume, start)) {
    AppendLine(dialog, SectorRunLine(editor.fatVolume.bpb, run));
  }
  return true;
}

MRESULT EXPENTRY ListingProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG: {
      const ListingRun* run = static_cast<const ListingRun*>(PVOIDFROMMP(mp2));
      WinSetWindowULong(dialog, QWL_USER, static_cast<ULONG>(run->start));
      WinSendMsg(dialog, WM_SETICON, MPFROMLONG(editor.programIcon), MPVOID);
      TrimSystemMenu(dialog, true);
      WinSetDlgItemText(dialog, ID_LISTING_NAME, run->name.c_str());
      WinSetDlgItemText(dialog, ID_LISTING_NOTE, textTable[kTextChainOrderNote]);
      const std::string title = "Cluster listing for " + run->name;
      WinSetWindowText(dialog, title.c_str());
      if (!StartClusterAccepted(run->start)) {
        WinDismissDlg(dialog, 0);
        return MRFROMSHORT(FALSE);
      }
      for (const ClusterRun& cells : WalkClusterRuns(editor.fatVolume, run->start, MarkVisited, nullptr)) {
        AppendLine(dialog, ClusterRunLine(cells));
      }
      ShowPresentationSpace();  // the marks on the map behind
      return MRFROMSHORT(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_LISTING_SECTORS: {
          // Once a dialog: the button disables itself.
          WinEnableWindow(WinWindowFromID(dialog, ID_LISTING_SECTORS), FALSE);
          const USHORT start = static_cast<USHORT>(WinQueryWindowULong(dialog, QWL_USER));
          if (!AppendSectorLines(dialog, start)) WinDismissDlg(dialog, 0);
          return MRFROMSHORT(TRUE);
        }
        default:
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
  for (char& c : name) {
    if (c == 0) c = ' ';
  }
  return name;
}

}  // namespace

void ShowClusterListing(const char* name, USHORT startCluster) {
  // Without a FAT copy (it was too large) there is no chain to follow.
  if (!editor.fatVolume.loaded) {
    ShowWarning(editor.frameWindow, kFatTooLargeWarning);
    return;
  }
  ListingRun run{name != nullptr ? name : "", startCluster};
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ListingProcedure, NULLHANDLE, IDD_CLUSTER_LISTING, &run);
}

void MapAndListClusters(const char* name, USHORT startCluster) {
  const ULONG saved = editor.volumeSector;
  DrawEmptyMap();
  ShowClusterListing(name, startCluster);
  editor.volumeSector = saved;
}

void ListSelectedEntry() {
  if (editor.activeBuffer == nullptr) return;
  const unsigned char* entry = editor.activeBuffer->bytes + kDirEntrySize * (editor.entryIndex % kDirEntriesPerSector);
  MapAndListClusters(EntryName(entry).c_str(), DirEntryStartCluster(entry));
}

}  // namespace kelvor
