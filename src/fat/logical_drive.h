// Logical drives A-Z: the drive survey, the volume survey, opening a volume
// for editing and the one-sector transfers of a volume.
//
// A drive is reached through a direct-access (DASD) handle opened for one
// operation and closed at its end. Transfers use the one-sector track
// packet (category 8); when that fails they fall back to a positioned read or
// write on the handle. The handle starts at the volume's first sector, so the
// fallback is positioned at (volumeSector - hidden sectors) x bytes per
// sector: the very sector the track packet names.
#pragma once

#include "os2.h"

namespace kelvor {

// The drive survey: one line per drive letter in the text window, the drive
// and file-system tables, and the Map > Drive L and Edit > Volume > Drive L
// entries. surveyScope chooses the letters examined ("A": all but B, "B":
// all, "H": C-Z). Also counts the physical disks.
void SurveyDrives();

// The volume survey of the drive in driveSpec, into mapTextLines (outside
// Volume mode) and the parameter block and allocation record of the volume.
// Returns 0 on success, 1 on failure.
int SurveyVolume();

// Opens the volume of driveSpec: menu and button state, the survey, the
// geometry and the clamping of volumeSector, and in Volume mode the read of
// volumeSector into the active buffer.
void OpenVolume();

// Reads volumeSector into the active buffer through the open handle and shows
// it. Only OpenVolume calls it.
void ReadLogicalSector(HFILE handle);

// The volume branch of the write-back, after both confirmations: the active
// buffer to the sector of the transfer packet.
void WriteLogicalSector();

// The drive in driveSpec is a FAT12 or FAT16 volume as far as this program
// goes: its driver is named exactly "FAT", the non-DOS option is off, the FAT
// fields of its parameter block can be used and its sectors fit the buffers.
// Its FAT is held in the FAT copy.
bool IsFat12Or16Volume();
// The drive in driveSpec is a FAT volume as far as this program goes: FAT12
// or FAT16 as above, or the FAT32 volume being edited (its FAT read through
// the cache).
bool IsFatVolume();
// The volume of the parameter block read last has sectors larger than the buffers hold (2048, 4096
// bytes): it is shown by the first 1024 bytes of each sector, and it is
// neither written nor handled as FAT.
bool HasUncarriedSectorSize();
// Says so, naming the volume's sector size.
void WarnOfUncarriedSectorSize(HWND owner);
// The drive is marked as FAT in the file-system table.
bool IsFatDrive(char letter);

// The disk-change rule: when Map > Drive L is enabled, notice 19, and both
// entries of the letter disabled.
void ApplyDiskChangeRule(char letter);

// Opens driveSpec as a DASD handle, read-only or for reading and writing.
APIRET OpenDrive(bool forWriting, HFILE& handle);
// Reads the parameter block of the medium in the drive (command 1) into the
// editor's volume record.
APIRET ReadVolumeBpb(HFILE handle);

// The file-system driver of the drive in driveSpec is named `name` exactly.
bool DriverIsNamed(const char* name);

// What the file-system table holds for a driver name: "F" for a driver named
// exactly "FAT", never "F" for any other (FAT32 among them).
char FileSystemMark(const char* driverName);

}  // namespace kelvor
