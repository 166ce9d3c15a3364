// The value-entry dialog (template 4727): the user types one number, which is
// checked against the range of the dialog's kind and then moves a position of
// the editor. Six Select-menu commands use it, one kind each.
//
// The "current sector" of a kind is volumeSector with the volume's geometry
// (volumeBpb, volumeSize) in Volume mode, and diskSector with diskGeometry in
// every other mode.
#pragma once

#include <cstdint>

#include "os2.h"

namespace kelvor {

enum class ValueKind : std::uint8_t {
  Cluster = 1,         // Select > ~DOS/CP Cluster(FAT)
  Head = 2,            // Select > ~Head...
  RelativeSector = 3,  // Select > D~OS/CP Relative sector
  AbsoluteSector = 4,  // Select > absolute ~Sector...
  Cylinder = 5,        // Select > absolute ~Cylinder...
  FilePointer = 6,     // Select > ~File pointer...
};

// What the dialogs return.
inline constexpr ULONG kValueAccepted = 0;   // OK: the position has changed
inline constexpr ULONG kValueCancelled = 1;  // Cancel: nothing has changed

// The sector and geometry a kind works on.
struct PositionFrame {
  ULONG sector;   // volumeSector (disk-absolute) or diskSector
  ULONG hidden;   // the volume's hidden sectors; 0 for a physical disk
  ULONG total;    // volumeSize, or the disk's total sectors
  USHORT heads;
  USHORT sectorsPerTrack;
  USHORT cylinders;
};

// The frame of the current mode, from EditorState.
PositionFrame CurrentPositionFrame();

// What a dialog offers: the number shown first and the range it accepts.
// `empty` is set when no number can be accepted (a medium without sectors,
// no heads or sectors per track, no clusters): the dialog is then not shown.
struct ValueOffer {
  ULONG first;
  ULONG low;
  ULONG high;
  bool empty;
};

// The offer of kinds 2-5 for a frame (kind 3 counts from the volume start, as
// does kind 5 on a volume).
ValueOffer SectorOffer(ValueKind kind, const PositionFrame& frame, bool volume);
// Kind 1: the cluster shown first and the range 2 ... units + 1.
ValueOffer ClusterOffer(ULONG firstCluster, ULONG units);
// Kind 6: fileOffset, within 0 ... lastBlockOffset.
ValueOffer FilePointerOffer(ULONG fileOffset, ULONG lastBlockOffset);

// The sector a value of kinds 2-5 leads to:
//   kind 2: the same cylinder, the typed head (sector + (new - old head) x T);
//   kind 3: the value itself, relative to the volume;
//   kind 4: the value itself;
//   kind 5: the cylinder's first sector, H x T x value (relative to the
//           volume on a volume).
// Beyond 32 bits it stays at 0xFFFFFFFF, which the reads clamp to the last
// sector.
ULONG SectorAfterEntry(ValueKind kind, const PositionFrame& frame, ULONG value);

// How a typed text reads for a kind: kinds 2 and 5 as signed decimal only,
// the others by the 0X rule (decimal, or hexadecimal after 0X; leading
// zeros never octal). False when the number does not fit in 32 bits.
bool ReadValueText(ValueKind kind, const char* text, ULONG& value);

// The dialogs. Each runs modally, owned by `owner`, and returns kValueAccepted
// after OK, with the change described, or kValueCancelled after Cancel, with
// nothing changed. An accepted OK also clears secondHalfShown, so that the
// view shows the first half of a sector again. When the offer is empty the
// dialog is not shown: a beep (300 Hz, 100 ms) and kValueCancelled.

// Kind 1: shows firstCluster (the cluster of volumeSector), accepts 2 ...
// units + 1 (units: the allocation record's unit count). Stores the cluster
// number itself in volumeSector; the caller turns it into a sector.
ULONG EnterCluster(HWND owner, ULONG firstCluster, ULONG units);
// Kind 2: shows the head of the current sector, accepts 0 ... heads - 1;
// moves the current sector to that head of the same cylinder.
ULONG EnterHead(HWND owner);
// Kind 3: shows volumeSector - hidden, accepts 0 ... volumeSize - 1; stores
// the relative sector in volumeSector; the caller adds the hidden sectors.
ULONG EnterRelativeSector(HWND owner);
// Kind 4: shows the current sector, accepts 0 ... total - 1; stores it.
ULONG EnterAbsoluteSector(HWND owner);
// Kind 5: shows the cylinder of the current sector (counted from the volume
// start on a volume), accepts 0 ... cylinders - 1; stores the cylinder's
// first sector in the current sector; on a volume the caller adds the hidden
// sectors.
ULONG EnterCylinder(HWND owner);
// Kind 6: shows fileOffset, accepts 0 ... lastBlockOffset; stores it in
// fileOffset.
ULONG EnterFilePointer(HWND owner);

}  // namespace kelvor
