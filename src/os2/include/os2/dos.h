// DOSCALLS: files, paths, directory searches, system values, threads,
// semaphores, memory, sound and message texts, as OS/2 2.x declares them for
// 32-bit programs, plus the OS/2 1.x calls that the 16-bit build still uses
// under their own names (DosQCurDisk, DosSemSet, DosAllocSeg, ...).
//
// Disk calls (DosDevIOCtl, DosPhysicalDisk, DosQueryFSInfo, DosQueryFSAttach)
// and their structures are declared in os2/devices.h.
#pragma once

#include "os2/base.h"

typedef ULONG BOOL32, *PBOOL32;
typedef const VOID *PCVOID;

// Longest fully qualified path and longest path component, each with its NUL.
#define CCHMAXPATH 260
#define CCHMAXPATHCOMP 256

// ---------------------------------------------------------------------------
// Files

// DosSetFilePtr methods.
#define FILE_BEGIN 0x0000
#define FILE_CURRENT 0x0001
#define FILE_END 0x0002

// DosOpen fsOpenFlags: what to do when the file exists (low nibble) and when
// it does not (high nibble).
#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

// DosOpen *pulAction on success.
#define FILE_EXISTED 0x0001
#define FILE_CREATED 0x0002
#define FILE_TRUNCATED 0x0003

// DosOpen fsOpenMode: access (bits 0-2), sharing (bits 4-6) and flags.
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_NO_LOCALITY 0x0000
#define OPEN_FLAGS_SEQUENTIAL 0x0100
#define OPEN_FLAGS_RANDOM 0x0200
#define OPEN_FLAGS_RANDOMSEQUENTIAL 0x0300
#define OPEN_FLAGS_NO_CACHE 0x1000
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000
#define OPEN_FLAGS_WRITE_THROUGH 0x4000
#define OPEN_FLAGS_DASD 0x8000

// File attributes (DosOpen ulAttribute, FILESTATUS3.attrFile, DosFindFirst).
#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020
// DosFindFirst: an entry must have these attributes to be found.
#define MUST_HAVE_READONLY (FILE_READONLY << 8)
#define MUST_HAVE_HIDDEN (FILE_HIDDEN << 8)
#define MUST_HAVE_SYSTEM (FILE_SYSTEM << 8)
#define MUST_HAVE_DIRECTORY (FILE_DIRECTORY << 8)
#define MUST_HAVE_ARCHIVED (FILE_ARCHIVED << 8)

// Information levels of DosQueryPathInfo and DosFindFirst.
#define FIL_STANDARD 1
#define FIL_QUERYEASIZE 2
#define FIL_QUERYEASFROMLIST 3
#define FIL_QUERYFULLNAME 5

// DosFindFirst directory handles.
#define HDIR_SYSTEM 1
#define HDIR_CREATE ((HDIR)-1)

// DosSearchPath flags.
#define SEARCH_PATH 0x0000
#define SEARCH_CUR_DIRECTORY 0x0001
#define SEARCH_ENVIRONMENT 0x0002
#define SEARCH_IGNORENETERRS 0x0004

// A date and a time as the FAT directory stores them.
typedef struct _FDATE {
  USHORT day : 5;    // 1-31
  USHORT month : 4;  // 1-12
  USHORT year : 7;   // years since 1980
} FDATE, *PFDATE;

typedef struct _FTIME {
  USHORT twosecs : 5;  // seconds / 2
  USHORT minutes : 6;
  USHORT hours : 5;
} FTIME, *PFTIME;

typedef struct _FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
} FILESTATUS3, *PFILESTATUS3;

typedef struct _FILESTATUS4 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  ULONG cbList;
} FILESTATUS4, *PFILESTATUS4;

// Directory-search results. The structures are byte-packed as OS/2 lays them
// out; each entry in a buffer starts at a 4-byte boundary, oNextEntryOffset
// leads from one to the next and is 0 in the last. achName holds cchName
// characters and a NUL.
#pragma pack(push, 1)
typedef struct _FILEFINDBUF3 {
  ULONG oNextEntryOffset;
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  UCHAR cchName;
  CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF3, *PFILEFINDBUF3;

typedef struct _FILEFINDBUF4 {
  ULONG oNextEntryOffset;
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  ULONG cbList;
  UCHAR cchName;
  CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF4, *PFILEFINDBUF4;
#pragma pack(pop)

static_assert(sizeof(FDATE) == 2 && sizeof(FTIME) == 2, "FDATE and FTIME are one word each");
static_assert(sizeof(FILESTATUS3) == 24, "FILESTATUS3 is 24 bytes");
static_assert(sizeof(FILESTATUS4) == 28, "FILESTATUS4 is 28 bytes");
static_assert(offsetof(FILEFINDBUF3, cchName) == 28 && sizeof(FILEFINDBUF3) == 285,
              "FILEFINDBUF3 has the OS/2 layout");
static_assert(offsetof(FILEFINDBUF4, cchName) == 32 && sizeof(FILEFINDBUF4) == 289,
              "FILEFINDBUF4 has the OS/2 layout");

// Extended-attribute operations (DosOpen's last argument). This layer keeps no
// extended attributes; the pointer is accepted and must be NULL or ignored.
typedef struct _EAOP2 {
  PVOID fpGEA2List;
  PVOID fpFEA2List;
  ULONG oError;
} EAOP2, *PEAOP2;

APIRET APIENTRY DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile,
                        ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);
APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET APIENTRY DosWrite(HFILE hFile, PCVOID pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET APIENTRY DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual);
APIRET APIENTRY DosClose(HFILE hFile);
APIRET APIENTRY DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf,
                                 ULONG cbInfoBuf);
APIRET APIENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);
APIRET APIENTRY DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf,
                             ULONG cbBuf, PULONG pcFileNames, ULONG ulInfoLevel);
APIRET APIENTRY DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames);
APIRET APIENTRY DosFindClose(HDIR hDir);

// Drives are numbered 1 = A:, 2 = B:, ...; 0 means the current drive where a
// call accepts it. The logical-drive map has bit 0 for A:.
APIRET APIENTRY DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);
APIRET APIENTRY DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf);
APIRET APIENTRY DosSetDefaultDisk(ULONG disknum);
APIRET APIENTRY DosSetCurrentDir(PCSZ pszDir);
APIRET APIENTRY DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf,
                              ULONG cbBuf);

// ---------------------------------------------------------------------------
// System values, errors, sound

#define QSV_MAX_PATH_LENGTH 1
#define QSV_MAX_TEXT_SESSIONS 2
#define QSV_MAX_PM_SESSIONS 3
#define QSV_MAX_VDM_SESSIONS 4
#define QSV_BOOT_DRIVE 5
#define QSV_DYN_PRI_VARIATION 6
#define QSV_MAX_WAIT 7
#define QSV_MIN_SLICE 8
#define QSV_MAX_SLICE 9
#define QSV_PAGE_SIZE 10
#define QSV_VERSION_MAJOR 11
#define QSV_VERSION_MINOR 12
#define QSV_VERSION_REVISION 13
#define QSV_MS_COUNT 14
#define QSV_TIME_LOW 15
#define QSV_TIME_HIGH 16
#define QSV_TOTPHYSMEM 17
#define QSV_TOTRESMEM 18
#define QSV_TOTAVAILMEM 19
#define QSV_MAXPRMEM 20
#define QSV_MAXSHMEM 21
#define QSV_TIMER_INTERVAL 22
#define QSV_MAX_COMP_LENGTH 23
#define QSV_FOREGROUND_FS_SESSION 24
#define QSV_FOREGROUND_PROCESS 25
#define QSV_MAX QSV_FOREGROUND_PROCESS

APIRET APIENTRY DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf);

// DosError: hard-error pop-ups (bit 0) and exception pop-ups (bit 1).
#define FERR_DISABLEHARDERR 0x0000
#define FERR_ENABLEHARDERR 0x0001
#define FERR_ENABLEEXCEPTION 0x0000
#define FERR_DISABLEEXCEPTION 0x0002

APIRET APIENTRY DosError(ULONG error);

// DosBeep: frequency 37-32767 Hz, duration in milliseconds.
APIRET APIENTRY DosBeep(ULONG freq, ULONG dur);

// DosGetMessage: the text of a system message with %1-%9 replaced by the
// insertion texts, in the form "SYSnnnn: text" followed by CR LF.
APIRET APIENTRY DosGetMessage(PCHAR *pTable, ULONG cTable, PCHAR pBuf, ULONG cbBuf,
                              ULONG msgnumber, PCSZ pszFile, PULONG pcbMsg);

// ---------------------------------------------------------------------------
// Threads and processes

typedef VOID APIENTRY FNTHREAD(ULONG);
typedef FNTHREAD *PFNTHREAD;

#define EXIT_THREAD 0
#define EXIT_PROCESS 1

#define CREATE_READY 0x0000
#define CREATE_SUSPENDED 0x0001
#define STACK_SPARSE 0x0000
#define STACK_COMMITTED 0x0002

#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

#define PRTYC_NOCHANGE 0
#define PRTYC_IDLETIME 1
#define PRTYC_REGULAR 2
#define PRTYC_TIMECRITICAL 3
#define PRTYC_FOREGROUNDSERVER 4
#define PRTYS_PROCESS 0
#define PRTYS_PROCESSTREE 1
#define PRTYS_THREAD 2
#define PRTYD_MINIMUM (-31)
#define PRTYD_MAXIMUM 31

APIRET APIENTRY DosSleep(ULONG msec);
[[noreturn]] VOID APIENTRY DosExit(ULONG action, ULONG result);
APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack);
APIRET APIENTRY DosWaitThread(PTID ptid, ULONG option);
APIRET APIENTRY DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG PorTid);
APIRET APIENTRY DosEnterCritSec(VOID);
APIRET APIENTRY DosExitCritSec(VOID);

// ---------------------------------------------------------------------------
// Event semaphores

#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN 0UL
#define DC_SEM_SHARED 0x01

APIRET APIENTRY DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL32 fState);
APIRET APIENTRY DosOpenEventSem(PCSZ pszName, PHEV phev);
APIRET APIENTRY DosPostEventSem(HEV hev);
APIRET APIENTRY DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET APIENTRY DosWaitEventSem(HEV hev, ULONG ulTimeout);
APIRET APIENTRY DosQueryEventSem(HEV hev, PULONG pulPostCt);
APIRET APIENTRY DosCloseEventSem(HEV hev);

// ---------------------------------------------------------------------------
// Memory

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define PAG_DECOMMIT 0x0020
#define OBJ_TILE 0x0040
#define PAG_DEFAULT 0x0400
#define fPERM (PAG_EXECUTE | PAG_READ | PAG_WRITE)
#define fALLOC (OBJ_TILE | PAG_COMMIT | fPERM)

APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);
APIRET APIENTRY DosFreeMem(PVOID pb);

// ---------------------------------------------------------------------------
// The OS/2 1.x calls of the 16-bit build. They keep their 1.x shapes (USHORT
// results and arguments); input strings are PCSZ so that literals can be passed.

typedef USHORT SEL, *PSEL;

#define Q_MAX_PATH_LENGTH 0x0000  // DosQSysInfo index

// DosQPathInfo level 1: the 1.x form of FILESTATUS3 (a 16-bit attribute word).
#pragma pack(push, 2)
typedef struct _FILESTATUS {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  USHORT attrFile;
} FILESTATUS, *PFILESTATUS;
#pragma pack(pop)
static_assert(sizeof(FILESTATUS) == 22, "FILESTATUS is 22 bytes");

#define SEG_NONSHARED 0x0000
#define SEG_GIVEABLE 0x0001
#define SEG_GETTABLE 0x0002
#define SEG_DISCARDABLE 0x0004

APIRET16 APIENTRY16 DosQCurDisk(PUSHORT pusDriveNumber, PULONG pulLogicalDrives);
APIRET16 APIENTRY16 DosQCurDir(USHORT usDriveNumber, PBYTE pszPathBuf, PUSHORT pcbPathBuf);
APIRET16 APIENTRY16 DosSelectDisk(USHORT usDriveNumber);
APIRET16 APIENTRY16 DosChDir(PCSZ pszDirPath, ULONG ulReserved);
APIRET16 APIENTRY16 DosQPathInfo(PCSZ pszPath, USHORT usInfoLevel, PBYTE pInfoBuf,
                                 USHORT cbInfoBuf, ULONG ulReserved);
APIRET16 APIENTRY16 DosQSysInfo(USHORT index, PBYTE pBuf, USHORT cbBuf);
// *pVersion = major * 256 + minor (this layer reports 20.45, as DosQuerySysInfo).
APIRET16 APIENTRY16 DosGetVersion(PUSHORT pVersion);

// A segment of usSize bytes (0 means 65536), zero-filled. MAKEP turns the
// selector and an offset into a pointer; the layer keeps the selector's base.
APIRET16 APIENTRY16 DosAllocSeg(USHORT usSize, PSEL pSel, USHORT fsAlloc);
APIRET16 APIENTRY16 DosFreeSeg(SEL sel);
PVOID KvrSelectorBase(SEL sel);  // this layer's call behind MAKEP; NULL when unknown
#define MAKEP(sel, off) ((PVOID)((PBYTE)KvrSelectorBase(sel) + (USHORT)(off)))

// RAM semaphores: a 32-bit word (HSEM) in the caller's memory, 0 = clear. The
// calls take its address, as OS/2 1.x programs pass it (DosSemSet(&sem)).
// DosSemWait returns when the word is clear; lTimeOut -1 waits without limit,
// 0 returns at once, else milliseconds (ERROR_SEM_TIMEOUT when they pass).
APIRET16 APIENTRY16 DosSemSet(PHSEM phsem);
APIRET16 APIENTRY16 DosSemClear(PHSEM phsem);
APIRET16 APIENTRY16 DosSemWait(PHSEM phsem, LONG lTimeOut);
