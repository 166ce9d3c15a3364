// Temporary stand-ins for PMWIN calls until the window layer lands on main.
// Every call fails quietly. Deleted when src/os2/pm implements them.
#include "os2.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Gives window calls empty bodies that return the zero value of their type: a null handle, FALSE,
// a length of 0 or a null message result. Arguments are ignored and no error is recorded.
HENUM APIENTRY WinBeginEnumWindows(HWND hwnd) { return {}; }
BOOL APIENTRY WinEndEnumWindows(HENUM henum) { return {}; }
// The null handle ends an enumeration loop at its first step.
HWND APIENTRY WinGetNextWindow(HENUM henum) { return {}; }
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd) { return {}; }
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return {}; }
BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) { return {}; }
LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) { return {}; }
HWND APIENTRY WinQueryFocus(HWND hwndDesktop) { return {}; }
// The buffer is left untouched, without even a terminating zero, so a caller must go by the
// returned length of 0.
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) { return {}; }
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) { return {}; }
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) { return {}; }
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) { return {}; }
MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return {}; }
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) { return {}; }
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) { return {}; }
