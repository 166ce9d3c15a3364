#include "partition/gpt_viewer.h"

#include <cstring>
#include <vector>

#include "core/editor_state.h"
#include "core/trim_system_menu.h"
#include "disk/physical_disk.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "partition/gpt_fields.h"
#include "partition/gpt_table.h"
#include "partition/partition_viewer.h"
#include "resources/gpt_ids.h"

namespace kelvor {

namespace {

struct GptView {
  GptTable table;
  std::size_t firstShown = 0;  // the index of the first entry shown
  // The labels of an entry's lines as the template gives them, so that a
  // place without an entry shows neither labels nor values.
  char labels[kGptEntryLines][kGptFieldRoom] = {};
};

// The view that runs (one modal view at a time).
GptView* runningView = nullptr;

// The disk's sectors as the device reports them; beyond the 32-bit sector
// numbers (the count is then cut to 0xFFFFFFFF) its end is not known.
std::uint64_t DiskSectors() {
  USHORT handle = 0;
  if (RequestDiskHandle(handle) != NO_ERROR) return kLastReachableSector + 1;
  BYTE command = 0;
  ULONG parameterLength = sizeof command;
  DEVICEPARAMETERBLOCK device = {};
  ULONG dataLength = sizeof device;
  const APIRET rc = DosDevIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_GETPHYSDEVICEPARAMS, &command, sizeof command,
                                &parameterLength, &device, sizeof device, &dataLength);
  ReleaseDiskHandle(handle);
  if (rc != NO_ERROR || device.cTotalSectors >= kLastReachableSector) return kLastReachableSector + 1;
  return DiskTotalSectors(device);
}

// Reads a sector that may lie beyond 32-bit sector numbers; false when it
// does, or when it could not be read.
bool ReadSector(unsigned disk, std::uint64_t sector, unsigned char* into) {
  if (sector > kLastReachableSector) return false;
  const unsigned char* bytes = ReadPartitionSector(disk, static_cast<ULONG>(sector));
  if (bytes == nullptr) return false;
  std::memcpy(into, bytes, kGptSectorSize);
  return true;
}

GptTable ReadGptTable(unsigned disk) {
  unsigned char header[kGptSectorSize] = {};
  unsigned char backup[kGptSectorSize] = {};
  std::vector<unsigned char> entries;
  GptSectors sectors = {};
  sectors.header = header;
  sectors.headerLength = ReadSector(disk, kGptPrimaryHeaderSector, header) ? kGptSectorSize : 0;
  editor.diskSpec[0] = static_cast<char>('1' + (disk & 3));
  sectors.diskSectors = DiskSectors();
  const GptHeader primary = DecodeGptHeader(header, sectors.headerLength);
  // The entries are read where a signed header says they are, sector by
  // sector up to the first that cannot be read (an array that starts beyond
  // 32-bit sector numbers is not read, and no sector number wraps).
  if (primary.signatureValid && primary.entriesLba <= kLastReachableSector) {
    const std::size_t wanted = GptEntryArrayBytes(primary);
    entries.resize((wanted + kGptSectorSize - 1) / kGptSectorSize * kGptSectorSize);
    std::size_t read = 0;
    while (read < wanted && ReadSector(disk, primary.entriesLba + read / kGptSectorSize, entries.data() + read)) {
      read += kGptSectorSize;
    }
    sectors.entries = entries.data();
    sectors.entriesLength = read < wanted ? read : wanted;
  }
  sectors.backupSector = GptBackupSector(primary, sectors.diskSectors);
  sectors.backup = backup;
  sectors.backupLength = ReadSector(disk, sectors.backupSector, backup) ? kGptSectorSize : 0;
  // The dialogs of the partition viewer leave the disk at its first sector.
  editor.diskSector = 0;
  return DecodeGptTable(sectors);
}

void FillHeader(HWND dialog, const GptTable& table) {
  char fields[kGptHeaderFieldCount][kGptFieldRoom];
  FormatGptHeaderFields(table, fields);
  for (unsigned field = 0; field < kGptHeaderFieldCount; ++field) {
    WinSetDlgItemText(dialog, static_cast<ULONG>(ID_GPT_HEADER_VALUE + field), fields[field]);
  }
}

void FillFindings(HWND dialog, const GptTable& table) {
  const HWND list = WinWindowFromID(dialog, ID_GPT_FINDINGS);
  WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
  if (table.findings.empty()) {
    WinInsertLboxItem(list, LIT_END, "No faults were found.");
    return;
  }
  char line[kGptFieldRoom * 2];
  for (const GptFinding& finding : table.findings) {
    FormatGptFinding(finding, line, sizeof line);
    WinInsertLboxItem(list, LIT_END, line);
  }
}

void FillPage(HWND dialog, const GptView& view) {
  const std::vector<GptEntry>& entries = view.table.entries;
  std::size_t shown = 0;
  for (unsigned slot = 0; slot < kGptEntriesShown; ++slot) {
    const std::size_t index = view.firstShown + slot;
    char fields[kGptEntryFieldCount][kGptFieldRoom] = {};
    if (index < entries.size()) {
      FormatGptEntryFields(entries[index], fields);
      ++shown;
    }
    const bool used = index < entries.size();
    for (unsigned line = 0; line < kGptEntryLines; ++line) {
      WinSetDlgItemText(dialog, GptEntryValueId(slot, line), fields[line]);
      if (line > 0) WinSetDlgItemText(dialog, GptEntryLabelId(slot, line), used ? view.labels[line] : "");
    }
  }
  char note[kGptFieldRoom];
  FormatGptPage(view.firstShown, shown, entries.size(), note, sizeof note);
  WinSetDlgItemText(dialog, ID_GPT_PAGE, note);
  WinEnableControl(dialog, ID_GPT_PREVIOUS, view.firstShown > 0);
  WinEnableControl(dialog, ID_GPT_NEXT, view.firstShown + kGptEntriesShown < entries.size());
}

MRESULT EXPENTRY GptViewProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  GptView* view = runningView;
  if (message == WM_INITDLG) {
    TrimSystemMenu(dialog, false);
    for (unsigned line = 1; line < kGptEntryLines; ++line) {
      WinQueryDlgItemText(dialog, GptEntryLabelId(0, line), kGptFieldRoom, view->labels[line]);
    }
    FillHeader(dialog, view->table);
    FillFindings(dialog, view->table);
    FillPage(dialog, *view);
    if (!view->table.findings.empty()) ShowWarning(dialog, kGptFaultsWarning);
    return MRFROMSHORT(FALSE);
  }
  if (message == WM_COMMAND) {
    switch (SHORT1FROMMP(mp1)) {
      case ID_GPT_NEXT:
        if (view->firstShown + kGptEntriesShown < view->table.entries.size()) {
          view->firstShown += kGptEntriesShown;
          FillPage(dialog, *view);
        }
        return MRFROMSHORT(TRUE);
      case ID_GPT_PREVIOUS:
        if (view->firstShown > 0) {
          view->firstShown -= kGptEntriesShown;
          FillPage(dialog, *view);
        }
        return MRFROMSHORT(TRUE);
      case DID_CANCEL:
        WinDismissDlg(dialog, DID_CANCEL);
        return MRFROMSHORT(TRUE);
      default:
        return MRFROMSHORT(TRUE);
    }
  }
  return WinDefDlgProc(dialog, message, mp1, mp2);
}

}  // namespace

void ShowGptView(HWND owner, unsigned disk) {
  GptView view;
  view.table = ReadGptTable(disk);
  runningView = &view;
  WinDlgBox(HWND_DESKTOP, owner, GptViewProcedure, NULLHANDLE, IDD_GPT_VIEW, nullptr);
  runningView = nullptr;
}

}  // namespace kelvor
