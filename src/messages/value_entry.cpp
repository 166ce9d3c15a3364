/*
 * Lets the user type one number in a modal dialog and turns it into a new position of the editor.
 * An Enter call reads the editor's state, builds a ValueOffer from it and hands that to
 * RunValueDialog, whose dialog procedure takes only a number inside the offer. The accepted number
 * goes back through SectorAfterEntry, or directly for clusters and file pointers, into a field of
 * the shared editor state. The offer and conversion functions work on the frame or numbers passed
 * to them and don't touch the editor, so the frame has to be taken before the dialog runs.
 */
#include "messages/value_entry.h"

#include <cstdio>

#include "core/sector_location.h"
#include "messages/check_range.h"
#include "messages/entry_numbers.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

constexpr ULONG kMaxValue = 0xFFFFFFFFu;
// One less than the buffer in AcceptValue, so that the longest text the field takes still leaves
// room for the terminating zero.
constexpr USHORT kEntryTextLimit = kEntryTextRoom - 1;

// One run of the dialog: what it offers and, after OK, the value read.
struct ValueDialogRun {
  ValueKind kind;
  ValueOffer offer;
  // Set by AcceptValue once the number has passed its checks; a failed try leaves it as it was.
  ULONG value;
};

// Three places depend on this answer and have to agree: the extra check in AcceptValue, the
// hexadecimal note of the dialog and the reader that ReadValueText picks.
bool DecimalOnly(ValueKind kind) { return kind == ValueKind::Head || kind == ValueKind::Cylinder; }

// The cast widens before the product is formed: 65535 x 65535 fits in an unsigned 32-bit number
// but not in the signed int that two USHORTs would be multiplied as. A zero result means that the
// geometry is unusable, and callers test it before they divide.
ULONG SectorsPerCylinder(const PositionFrame& frame) {
  return static_cast<ULONG>(frame.heads) * frame.sectorsPerTrack;
}

// Takes the offset inside the cylinder and divides it by the track length. With 16 heads and 63
// sectors per track a cylinder has 1008 sectors, so sector 2000 has offset 992 and lies on head
// 15. The sector counts as it stands, with no hidden sectors taken off, unlike in CylinderOf.
ULONG HeadOf(const PositionFrame& frame) {
  const ULONG perCylinder = SectorsPerCylinder(frame);
  return perCylinder == 0 ? 0 : (frame.sector % perCylinder) / frame.sectorsPerTrack;
}

// On a volume the hidden sectors come off first, so cylinder 0 starts at the volume: with 63
// hidden and 1008 sectors per cylinder, sector 2079 gives 2016 / 1008 = 2. A sector before the
// volume's start counts as 0 instead of wrapping round.
ULONG CylinderOf(const PositionFrame& frame, bool volume) {
  const ULONG perCylinder = SectorsPerCylinder(frame);
  if (perCylinder == 0) return 0;
  const ULONG sector = volume ? (frame.sector >= frame.hidden ? frame.sector - frame.hidden : 0) : frame.sector;
  return sector / perCylinder;
}

// The highest head the current sector's cylinder holds: every head, but on
// a partial last cylinder only those up to the medium's last sector.
ULONG LastHeadOf(const PositionFrame& frame, bool volume) {
  // Needs a non-zero geometry and total, which SectorOffer checks before it calls. The sums are 64
  // bits wide because hidden plus total can pass 32 bits.
  const unsigned long long perCylinder = SectorsPerCylinder(frame);
  const unsigned long long last = (volume ? static_cast<unsigned long long>(frame.hidden) : 0ull) + frame.total - 1;
  const unsigned long long cylinderStart = frame.sector / perCylinder * perCylinder;
  // The current sector lies in a cylinder beyond the end of the medium. The unsigned subtraction
  // below would wrap, so all heads are offered.
  if (last < cylinderStart) return frame.heads - 1u;
  // Counts the tracks begun in this cylinder. For a disk of 2100 sectors with 16 heads and 63
  // sectors per track, sector 2050 is in the cylinder that starts at 2016; (2099 - 2016) / 63 + 1
  // = 2 heads, so the highest is 1.
  const unsigned long long heads = (last - cylinderStart) / frame.sectorsPerTrack + 1;
  return heads < frame.heads ? static_cast<ULONG>(heads - 1) : frame.heads - 1u;
}

ULONG CylindersOfFrame(const PositionFrame& frame) {
  return CylindersHolding(frame.total, frame.heads, frame.sectorsPerTrack, frame.cylinders);
}

// Takes a signed 64-bit value so that a result below zero or above 32 bits is still visible here:
// -5 becomes 0 and 4294967296 becomes 0xFFFFFFFF.
ULONG Clamp32(long long value) {
  if (value < 0) return 0;
  if (value > static_cast<long long>(kMaxValue)) return kMaxValue;
  return static_cast<ULONG>(value);
}

ValueOffer Range(ULONG first, ULONG low, ULONG high, bool empty) { return {first, low, high, empty}; }

void SetFirstValue(HWND dialog, const ValueDialogRun& run) {
  char text[16];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(run.offer.first));
  WinSetDlgItemText(dialog, ID_VALUE_FIELD, text);
}

// "~Ok": true when the text holds a number of the range; run.value is then
// that number. Otherwise the range message has been shown.
bool AcceptValue(HWND dialog, ValueDialogRun& run) {
  const ValueOffer& offer = run.offer;
  // Head and cylinder must pass CheckRange on the field first, and then the same reading and
  // comparison as the other kinds.
  if (DecimalOnly(run.kind) && !CheckRange(dialog, ID_VALUE_FIELD, offer.low, offer.high)) return false;
  char text[kEntryTextRoom];
  ReadEntryText(dialog, ID_VALUE_FIELD, text);
  ULONG value = 0;
  // The range is compared only after a successful read, since value means nothing before that.
  if (!ReadValueText(run.kind, text, value) || value < offer.low || value > offer.high) {
    ShowRangeMessage(dialog, ID_VALUE_FIELD, offer.low, offer.high);
    return false;
  }
  run.value = value;
  return true;
}

// The run arrives in mp2 of WM_INITDLG and is kept in the window's QWL_USER word for the later
// messages. Messages that come earlier find a null pointer there, hence the null tests. The run
// lives on the stack of RunValueDialog, which is enough because WinDlgBox returns only when the
// dialog has ended.
MRESULT EXPENTRY ValueEntryProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  ValueDialogRun* run = static_cast<ValueDialogRun*>(WinQueryWindowPtr(dialog, QWL_USER));
  switch (message) {
    case WM_INITDLG: {
      run = static_cast<ValueDialogRun*>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(dialog, QWL_USER, run);
      if (run != nullptr) {
        // ValueKind starts at 1, so kind 3 takes its title from offset 4 and its prompt from
        // offset 5 after kTextGoToClusterTitle. Renumbering the kinds or moving these texts in the
        // table would mix up the dialogs.
        const int k = static_cast<int>(run->kind);
        // Kinds 1-6 have a title and a prompt each, in kind order.
        WinSetWindowText(dialog, textTable[kTextGoToClusterTitle + 2 * (k - 1)]);
        WinSetDlgItemText(dialog, ID_VALUE_PROMPT, textTable[kTextGoToClusterTitle + 2 * (k - 1) + 1]);
        WinSendDlgItemMsg(dialog, ID_VALUE_FIELD, EM_SETTEXTLIMIT, MPFROMSHORT(kEntryTextLimit), MPVOID);
        SetFirstValue(dialog, *run);
        // Head and cylinder are read as decimal numbers only.
        if (DecimalOnly(run->kind)) WinSetDlgItemText(dialog, ID_VALUE_HEX_NOTE, "");
      }
      TrimSystemMenu(dialog, false);
      // FALSE reports that the focus was not moved here, so the window system places it itself.
      return MRFROMSHORT(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_VALUE_OK:
          // After a refused number the dialog stays open, so the user can correct the entry.
          if (run != nullptr && AcceptValue(dialog, *run)) WinDismissDlg(dialog, kValueAccepted);
          return MRFROMSHORT(TRUE);
        case ID_VALUE_CANCEL:
          WinDismissDlg(dialog, kValueCancelled);
          return MRFROMSHORT(TRUE);
        default:
          return WinDefDlgProc(dialog, message, mp1, mp2);
      }
    case WM_CLOSE:
      WinDismissDlg(dialog, kValueCancelled);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// Runs the dialog; true after an accepted OK, with the value in `value`.
bool RunValueDialog(HWND owner, ValueKind kind, const ValueOffer& offer, ULONG& value) {
  if (offer.empty) {
    DosBeep(300, 100);
    return false;
  }
  ValueDialogRun run = {kind, offer, 0};
  const ULONG result = WinDlgBox(HWND_DESKTOP, owner, ValueEntryProcedure, NULLHANDLE, IDD_VALUE_ENTRY, &run);
  // kValueAccepted is 0, so every other result, including the DID_ERROR of a dialog that could not
  // be opened, leaves the editor and value alone.
  if (result != kValueAccepted) return false;
  editor.secondHalfShown = 0;
  value = run.value;
  return true;
}

bool InVolume() { return editor.mode == EditorMode::Volume; }

// Gives a reference, so that EnterSector stores into the same field that CurrentPositionFrame
// reads for the mode.
ULONG& CurrentSector() { return InVolume() ? editor.volumeSector : editor.diskSector; }

// Kinds 2-5: the offer of the current frame, then the new current sector.
ULONG EnterSector(HWND owner, ValueKind kind) {
  // One copy of the frame serves both the offer and the conversion. A head step is therefore
  // measured from the head that the dialog showed first.
  const PositionFrame frame = CurrentPositionFrame();
  ULONG value = 0;
  if (!RunValueDialog(owner, kind, SectorOffer(kind, frame, InVolume()), value)) return kValueCancelled;
  const ULONG sector = SectorAfterEntry(kind, frame, value);
  // A relative sector counts from a volume's start, so it goes to volumeSector whatever the mode.
  if (kind == ValueKind::RelativeSector) {
    editor.volumeSector = sector;
  } else {
    CurrentSector() = sector;
  }
  return kValueAccepted;
}

}  // namespace

PositionFrame CurrentPositionFrame() {
  if (InVolume()) {
    const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
    // Both returns fill PositionFrame by position, so the order here has to follow its fields.
    return {editor.volumeSector, bpb.cHiddenSectors, editor.volumeSize, bpb.cHeads, bpb.usSectorsPerTrack,
            bpb.cCylinders};
  }
  const DiskGeometry& g = editor.diskGeometry;
  return {editor.diskSector, 0, g.totalSectors, g.heads, g.sectorsPerTrack, g.cylinders};
}

// The upper limit is worked out only when the offer is not empty; otherwise total - 1 would wrap
// to a huge limit, and a missing geometry would lead to a division by zero.
ValueOffer SectorOffer(ValueKind kind, const PositionFrame& frame, bool volume) {
  const bool noTracks = SectorsPerCylinder(frame) == 0;
  switch (kind) {
    case ValueKind::Head: {
      const bool empty = noTracks || frame.total == 0;
      return Range(HeadOf(frame), 0, empty ? 0 : LastHeadOf(frame, volume), empty);
    }
    case ValueKind::RelativeSector: {
      const ULONG relative = frame.sector >= frame.hidden ? frame.sector - frame.hidden : 0;
      return Range(relative, 0, frame.total == 0 ? 0 : frame.total - 1, frame.total == 0);
    }
    case ValueKind::AbsoluteSector:
      return Range(frame.sector, 0, frame.total == 0 ? 0 : frame.total - 1, frame.total == 0);
    case ValueKind::Cylinder: {
      // The test of noTracks comes first so that CylindersOfFrame is not called without a usable
      // geometry.
      const bool empty = noTracks || CylindersOfFrame(frame) == 0;
      return Range(CylinderOf(frame, volume), 0, empty ? 0 : CylindersOfFrame(frame) - 1u, empty);
    }
    // Clusters and file pointers have offer functions of their own; here they get an empty offer,
    // which RunValueDialog refuses.
    default:
      return Range(0, 0, 0, true);
  }
}

ValueOffer ClusterOffer(ULONG firstCluster, ULONG units) {
  // Cluster numbers start at 2, so 100 units give the range 2 to 101. The cap keeps units + 1 from
  // wrapping to 0 for the largest count.
  const ULONG high = units >= kMaxValue - 1 ? kMaxValue : units + 1;
  return Range(firstCluster, 2, high, units == 0);
}

ValueOffer FilePointerOffer(ULONG fileOffset, ULONG lastBlockOffset) {
  return Range(fileOffset, 0, lastBlockOffset, false);
}

ULONG SectorAfterEntry(ValueKind kind, const PositionFrame& frame, ULONG value) {
  switch (kind) {
    case ValueKind::Head: {
      // The step can be negative, hence the signed 64-bit arithmetic. With 63 sectors per track
      // and 16 heads, going from sector 2000 on head 15 to head 3 is a step of -12 x 63 = -756 and
      // leads to 1244, at the same place in its track.
      const long long step =
          (static_cast<long long>(value) - static_cast<long long>(HeadOf(frame))) * frame.sectorsPerTrack;
      return Clamp32(static_cast<long long>(frame.sector) + step);
    }
    case ValueKind::Cylinder:
      return Clamp32(static_cast<long long>(SectorsPerCylinder(frame)) * value);
    default:
      return value;
  }
}

bool ReadValueText(ValueKind kind, const char* text, ULONG& value) {
  return DecimalOnly(kind) ? ReadDecimalEntry(text, value) : ReadZeroXEntry(text, value);
}

ULONG EnterCluster(HWND owner, ULONG firstCluster, ULONG units) {
  ULONG value = 0;
  if (!RunValueDialog(owner, ValueKind::Cluster, ClusterOffer(firstCluster, units), value)) return kValueCancelled;
  // From here until the caller converts it, volumeSector holds a cluster number, and
  // CurrentPositionFrame would take it for a sector.
  editor.volumeSector = value;
  return kValueAccepted;
}

ULONG EnterHead(HWND owner) { return EnterSector(owner, ValueKind::Head); }
ULONG EnterRelativeSector(HWND owner) { return EnterSector(owner, ValueKind::RelativeSector); }
ULONG EnterAbsoluteSector(HWND owner) { return EnterSector(owner, ValueKind::AbsoluteSector); }
ULONG EnterCylinder(HWND owner) { return EnterSector(owner, ValueKind::Cylinder); }

ULONG EnterFilePointer(HWND owner) {
  ULONG value = 0;
  if (!RunValueDialog(owner, ValueKind::FilePointer, FilePointerOffer(editor.fileOffset, editor.lastBlockOffset),
                      value)) {
    return kValueCancelled;
  }
  editor.fileOffset = value;
  return kValueAccepted;
}

}  // namespace kelvor
