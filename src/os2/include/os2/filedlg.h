// The standard file dialog of OS/2 2.x (WinFileDlg, WinDefFileDlgProc).
#pragma once
#include "os2/base.h"

typedef PSZ APSZ[1];
typedef APSZ* PAPSZ;

#define FDS_CENTER 0x00000001UL
#define FDS_CUSTOM 0x00000002UL
#define FDS_FILTERUNION 0x00000004UL
#define FDS_HELPBUTTON 0x00000008UL
#define FDS_APPLYBUTTON 0x00000010UL
#define FDS_PRELOAD_VOLINFO 0x00000020UL
#define FDS_MODELESS 0x00000040UL
#define FDS_INCLUDE_EAS 0x00000080UL
#define FDS_OPEN_DIALOG 0x00000100UL
#define FDS_SAVEAS_DIALOG 0x00000200UL
#define FDS_MULTIPLESEL 0x00000400UL
#define FDS_ENABLEFILELB 0x00000800UL

// lSRC: what went wrong
#define FDS_SUCCESSFUL 0
#define FDS_ERR_DEALLOCATE_MEMORY 1
#define FDS_ERR_FILTER_TRUNC 2
#define FDS_ERR_INVALID_DIALOG 3
#define FDS_ERR_INVALID_DRIVE 4
#define FDS_ERR_INVALID_FILTER 5
#define FDS_ERR_INVALID_PATHFILE 6
#define FDS_ERR_OUT_OF_MEMORY 7
#define FDS_ERR_PATH_TOO_LONG 8
#define FDS_ERR_TOO_MANY_FILE_TYPES 9
#define FDS_ERR_INVALID_VERSION 10
#define FDS_ERR_INVALID_CUSTOM_HANDLE 11
#define FDS_ERR_DIALOG_LOAD_ERROR 12
#define FDS_ERR_DRIVE_ERROR 13

// Messages of the file dialog to its procedure
#define FDM_FILTER (0x1000 + 40)
#define FDM_VALIDATE (0x1000 + 41)
#define FDM_ERROR (0x1000 + 42)

#define DID_FILE_DIALOG 256

// The record as OS/2 lays it out (328 bytes there; wider here, as pointers
// are). WinFileDlg accepts cbSize 328 or sizeof(FILEDLG).
typedef struct _FILEDLG {
  ULONG cbSize;
  ULONG fl;
  ULONG ulUser;
  LONG lReturn;  // DID_OK or DID_CANCEL
  LONG lSRC;     // FDS_SUCCESSFUL or an FDS_ERR_ code
  PSZ pszTitle;
  PSZ pszOKButton;
  PFNWP pfnDlgProc;
  PSZ pszIType;
  PAPSZ papszITypeList;
  PSZ pszIDrive;
  PAPSZ papszIDriveList;
  HMODULE hMod;
  CHAR szFullFile[260];  // CCHMAXPATH: in the initial name, out the chosen one
  PAPSZ papszFQFilename;  // with FDS_MULTIPLESEL and several files: (*papszFQFilename)[i]
  ULONG ulFQFCount;
  USHORT usDlgId;
  SHORT x;
  SHORT y;
  SHORT sEAType;
} FILEDLG, *PFILEDLG;

HWND APIENTRY WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);
MRESULT APIENTRY WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinFreeFileDlgList(PAPSZ papszFQFilename);
