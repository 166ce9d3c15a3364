// Disks and file systems: device IOCtls (categories 8 and 9), physical disks,
// file-system queries, and their packets and parameter blocks.
//
// Every structure here is byte-packed and has its OS/2 size, checked below, so
// that packets can be built and read at the offsets OS/2 documents.
#pragma once

#include "os2/base.h"
#include "os2/dos.h"  // FDATE, FTIME

#pragma pack(push, 1)

// ---- DosDevIOCtl ----

// Categories.
#define IOCTL_ASYNC 0x0001
#define IOCTL_SCR_AND_PTRDRAW 0x0003
#define IOCTL_KEYBOARD 0x0004
#define IOCTL_PRINTER 0x0005
#define IOCTL_LIGHTPEN 0x0006
#define IOCTL_POINTINGDEVICE 0x0007
#define IOCTL_DISK 0x0008
#define IOCTL_PHYSICALDISK 0x0009
#define IOCTL_MONITOR 0x000A
#define IOCTL_GENERAL 0x000B

// Category 8 (logical disk) functions.
#define DSK_LOCKDRIVE 0x0000
#define DSK_UNLOCKDRIVE 0x0001
#define DSK_REDETERMINEMEDIA 0x0002
#define DSK_SETLOGICALMAP 0x0003
#define DSK_BLOCKREMOVABLE 0x0020
#define DSK_GETLOGICALMAP 0x0021
#define DSK_SETDEVICEPARAMS 0x0043
#define DSK_WRITETRACK 0x0044
#define DSK_FORMATVERIFY 0x0045
#define DSK_GETDEVICEPARAMS 0x0063
#define DSK_READTRACK 0x0064
#define DSK_VERIFYTRACK 0x0065

// Category 9 (physical disk) functions.
#define PDSK_LOCKPHYSDRIVE 0x0000
#define PDSK_UNLOCKPHYSDRIVE 0x0001
#define PDSK_WRITEPHYSTRACK 0x0044
#define PDSK_GETPHYSDEVICEPARAMS 0x0063
#define PDSK_READPHYSTRACK 0x0064
#define PDSK_VERIFYPHYSTRACK 0x0065

// Command byte of DSK_GETDEVICEPARAMS: the recommended parameter block of the
// drive, or that of the medium now in it.
#define BUILD_BPB_FROM_DRIVE 0x00
#define BUILD_BPB_FROM_MEDIUM 0x01

// Command byte of a track layout: bit 0 set when the table starts with sector
// 1 and runs consecutively (a hint; the table is honoured either way).
#define TRACKLAYOUT_CONSECUTIVE 0x01

// bDeviceType of a parameter block.
#define DEVTYPE_48TPI 0x0000    // 5.25" 160K/180K/320K/360K
#define DEVTYPE_96TPI 0x0001    // 5.25" 1.2M
#define DEVTYPE_35 0x0002       // 3.5" 720K
#define DEVTYPE_8SD 0x0003      // 8" single density
#define DEVTYPE_8DD 0x0004      // 8" double density
#define DEVTYPE_FIXED 0x0005    // fixed disk
#define DEVTYPE_TAPE 0x0006     // tape
#define DEVTYPE_UNKNOWN 0x0007  // other, including the 3.5" 1.44M diskette
#define DEVTYPE_RWOPTICAL 0x0008  // read/write optical
#define DEVTYPE_35_288M 0x0009    // 3.5" 2.88M

// fsDeviceAttr bits of a parameter block.
#define DEVATTR_NONREMOVABLE 0x0001  // clear for removable media
#define DEVATTR_CHANGELINE 0x0002    // the drive detects a media change
#define DEVATTR_GREATER16MB 0x0004   // the driver addresses memory above 16 MB

// One entry of a track table.
typedef struct _TRACKLAYOUTENTRY {
  USHORT usSectorNumber;  // 1-based sector number within the track
  USHORT usSectorSize;    // bytes
} TRACKLAYOUTENTRY, *PTRACKLAYOUTENTRY;

// The parameter packet of DSK_READTRACK / DSK_WRITETRACK and the physical
// equivalents: a 9-byte header, then one entry per sector of the track.
// usFirstSector is the 0-based index into TrackTable of the first sector to
// transfer; cSectors sectors follow it in table order.
typedef struct _TRACKLAYOUT {
  BYTE bCommand;
  USHORT usHead;
  USHORT usCylinder;
  USHORT usFirstSector;
  USHORT cSectors;
  TRACKLAYOUTENTRY TrackTable[1];
} TRACKLAYOUT, *PTRACKLAYOUT;

#define TRACKLAYOUT_HEADER_SIZE 9

// The BIOS parameter block as DSK_GETDEVICEPARAMS returns it.
typedef struct _BIOSPARAMETERBLOCK {
  USHORT usBytesPerSector;
  BYTE bSectorsPerCluster;
  USHORT usReservedSectors;
  BYTE cFATs;
  USHORT cRootEntries;
  USHORT cSectors;  // total sectors, 0 when cLargeSectors holds it
  BYTE bMedia;
  USHORT usSectorsPerFAT;
  USHORT usSectorsPerTrack;
  USHORT cHeads;
  ULONG cHiddenSectors;  // the volume's first sector on its disk
  ULONG cLargeSectors;
  BYTE abReserved[6];
  USHORT cCylinders;
  BYTE bDeviceType;
  USHORT fsDeviceAttr;
} BIOSPARAMETERBLOCK, *PBIOSPARAMETERBLOCK;

// The physical geometry PDSK_GETPHYSDEVICEPARAMS returns. cTotalSectors
// stands where OS/2 keeps two reserved words: this layer fills it with the
// disk's real sector count, which is below cylinders x heads x sectors per
// track when the last cylinder is partial. 0 (as OS/2 leaves it) means the
// product is the total.
typedef struct _DEVICEPARAMETERBLOCK {
  USHORT reserved1;
  USHORT cCylinders;
  USHORT cHeads;
  USHORT cSectorsPerTrack;
  ULONG cTotalSectors;
  USHORT reserved4;
  USHORT reserved5;
} DEVICEPARAMETERBLOCK, *PDEVICEPARAMETERBLOCK;

APIRET APIENTRY DosDevIOCtl(HFILE hDevice, ULONG category, ULONG function, PVOID pParams,
                            ULONG cbParmLenMax, PULONG pcbParmLen, PVOID pData,
                            ULONG cbDataLenMax, PULONG pcbDataLen);

// ---- DosPhysicalDisk ----

#define INFO_COUNT_PARTITIONABLE_DISKS 1  // pBuf: USHORT count (2 bytes)
#define INFO_GETIOCTLHANDLE 2   // pBuf: USHORT handle; pParams: "1:".."4:" with NUL (3 bytes)
#define INFO_FREEIOCTLHANDLE 3  // pParams: USHORT handle (2 bytes)

APIRET APIENTRY DosPhysicalDisk(ULONG function, PVOID pBuf, ULONG cbBuf, PVOID pParams,
                                ULONG cbParams);

// ---- File-system queries ----

#define FSIL_ALLOC 1   // FSALLOCATE
#define FSIL_VOLSER 2  // FSINFO

// Level 1: the allocation record. The system fills its first 18 bytes; the
// structure keeps OS/2's natural 4-byte alignment (20 bytes).
#pragma pack(push, 4)
typedef struct _FSALLOCATE {
  ULONG idFileSystem;
  ULONG cSectorUnit;  // sectors per allocation unit
  ULONG cUnit;        // allocation units
  ULONG cUnitAvail;   // free allocation units
  USHORT cbSector;    // bytes per sector
} FSALLOCATE, *PFSALLOCATE;
#pragma pack(pop)

#define FSALLOCATE_FILLED_SIZE 18

typedef struct _VOLUMELABEL {
  BYTE cch;              // length of the label, without the NUL
  CHAR szVolLabel[12];   // NUL-terminated, trailing blanks removed
} VOLUMELABEL, *PVOLUMELABEL;

// Level 2: the volume label and the date and time the label was written.
typedef struct _FSINFO {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  VOLUMELABEL vol;
} FSINFO, *PFSINFO;

APIRET APIENTRY DosQueryFSInfo(ULONG disknum, ULONG infolevel, PVOID pBuf, ULONG cbBuf);

// DosQueryFSAttach levels.
#define FSAIL_QUERYNAME 1  // by the device name ("C:")
#define FSAIL_DEVNUMBER 2  // by the ordinal of a character device
#define FSAIL_DRVNUMBER 3  // by the ordinal of a drive (1 = A)

// Attach types (iType).
#define FSAT_CHARDEV 1
#define FSAT_PSEUDODEV 2
#define FSAT_LOCALDRV 3
#define FSAT_REMOTEDRV 4

// Variable-length answer of DosQueryFSAttach: after the four counts come the
// device name, the file-system driver name and the driver's data, each of the
// names NUL-terminated, packed one after the other.
typedef struct _FSQBUFFER2 {
  USHORT iType;
  USHORT cbName;     // length of szName without the NUL
  USHORT cbFSDName;  // length of szFSDName without the NUL
  USHORT cbFSAData;  // bytes of rgFSAData
  UCHAR szName[1];
  UCHAR szFSDName[1];
  UCHAR rgFSAData[1];
} FSQBUFFER2, *PFSQBUFFER2;

APIRET APIENTRY DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal, ULONG ulFSAInfoLevel,
                                 PFSQBUFFER2 pfsqb, PULONG pcbBuffLength);

// The 16-bit form (OS/2 1.x) of DosQueryFSInfo, for KELVOR16: the same
// levels and records.
APIRET16 APIENTRY16 DosQFSInfo(USHORT usDriveNumber, USHORT usFSInfoLevel, PBYTE pbInfo,
                               USHORT cbInfo);

#pragma pack(pop)

static_assert(sizeof(TRACKLAYOUTENTRY) == 4, "TRACKLAYOUTENTRY is 4 bytes");
static_assert(sizeof(TRACKLAYOUT) == TRACKLAYOUT_HEADER_SIZE + 4, "TRACKLAYOUT: 9-byte header");
static_assert(offsetof(TRACKLAYOUT, TrackTable) == TRACKLAYOUT_HEADER_SIZE,
              "the track table follows the 9-byte header");
static_assert(sizeof(BIOSPARAMETERBLOCK) == 36, "BIOSPARAMETERBLOCK is 36 bytes");
static_assert(offsetof(BIOSPARAMETERBLOCK, cHiddenSectors) == 17, "BPB hidden sectors at 17");
static_assert(offsetof(BIOSPARAMETERBLOCK, cCylinders) == 31, "BPB cylinders at 31");
static_assert(sizeof(DEVICEPARAMETERBLOCK) == 16, "DEVICEPARAMETERBLOCK is 16 bytes");
static_assert(offsetof(DEVICEPARAMETERBLOCK, cTotalSectors) == 8, "the total stands in the reserved words at 8");
static_assert(sizeof(FSALLOCATE) == 20, "FSALLOCATE is 20 bytes (18 filled)");
static_assert(offsetof(FSALLOCATE, cbSector) == 16, "FSALLOCATE bytes per sector at 16");
static_assert(sizeof(VOLUMELABEL) == 13, "VOLUMELABEL is 13 bytes");
static_assert(sizeof(FSINFO) == 17, "FSINFO is 17 bytes");
static_assert(offsetof(FSINFO, vol.szVolLabel) == 5, "the label text is at offset 5");
static_assert(sizeof(FSQBUFFER2) == 11, "FSQBUFFER2 is 11 bytes");
static_assert(offsetof(FSQBUFFER2, szName) == 8, "FSQBUFFER2 names start at 8");
