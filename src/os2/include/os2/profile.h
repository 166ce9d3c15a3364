// PMSHAPI: the initialisation-file (profile) calls.
//
// Records are raw bytes stored under an application name and a key name.
// HINI_USERPROFILE is the user's profile file; HINI_SYSTEMPROFILE holds the
// spooler's keys; HINI_PROFILE searches both (and writes to the user profile).
#pragma once
#include "os2/base.h"

#define HINI_PROFILE ((HINI)0)
#define HINI_USERPROFILE ((HINI)-1L)
#define HINI_SYSTEMPROFILE ((HINI)-2L)
#define HINI_USER HINI_USERPROFILE
#define HINI_SYSTEM HINI_SYSTEMPROFILE

// What WinGetLastError answers after a failed profile call.
#define PMERR_OPENING_INI_FILE 0x1301
#define PMERR_INI_FILE_CORRUPT 0x1302
#define PMERR_INVALID_PARM 0x1303
#define PMERR_NOT_IN_IDX 0x1304
#define PMERR_INI_WRITE_FAIL 0x1306

// Copies the record into the buffer; *pulBufferLength is the buffer's size on
// entry and the number of bytes copied on return. FALSE when the record does not
// exist or did not fit whole (then as much as fits is copied). A null key lists
// the application's keys, a null application the applications (names ended by
// NUL, the list by a second NUL).
BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                                  PULONG pulBufferLength);
// The size of the record (or of the list a null key or application asks for).
BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
// Copies the record as a NUL-terminated string (pszDefault when it does not
// exist); returns the number of bytes copied including the NUL, 0 when there
// was nothing to copy.
ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault,
                                     PVOID pBuffer, ULONG ulBufferLength);
// The record read as a decimal number, or sDefault.
LONG APIENTRY PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);
// Stores the record; null data deletes the key, a null key the application.
BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData,
                                  ULONG ulDataLength);
// Stores the string with its terminating NUL; a null string deletes the key, a
// null key the application.
BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
