// Advanced VIO: the text-cell presentation space of a PM window (VIOCALLS and
// PMVIOP), with the 16-bit calling conventions OS/2 2.x keeps for them.
//
// An AVIO presentation space is a buffer of rows x columns cells. A cell is a
// character byte followed by one attribute byte (FORMAT_CGA) or by three
// attribute bytes (FORMAT_4BYTE: colour, extended attribute, reserved). The
// colour attribute holds the foreground in its low nibble and the background
// in its high nibble (the 16-colour PC palette). In this layer an HVIO is the
// HVPS of the presentation space.
//
// VioGetBuf answers a flat address below 4 GB in *pLVB: the cell buffer is
// allocated there so that the 32-bit value is the buffer's address. Convert it
// with (PBYTE)(std::uintptr_t)lvb.
#pragma once
#include "os2/base.h"

typedef LHANDLE HVIO, *PHVIO;

// Cell formats of VioCreatePS.
#define FORMAT_CGA 0x0001
#define FORMAT_4BYTE 0x0003

// VioGetConfig: which configuration is asked.
#define VIO_CONFIG_CURRENT 0
#define VIO_CONFIG_PRIMARY 1
#define VIO_CONFIG_SECONDARY 2

// VIOCONFIGINFO.adapter
#define DISPLAY_MONOCHROME 0x0000
#define DISPLAY_CGA 0x0001
#define DISPLAY_EGA 0x0002
#define DISPLAY_VGA 0x0003
#define DISPLAY_8514A 0x0007
#define DISPLAY_IMAGEADAPTER 0x0008
#define DISPLAY_XGA 0x0009

// VIOCONFIGINFO.display
#define MONITOR_MONOCHROME 0x0000
#define MONITOR_COLOR 0x0001
#define MONITOR_ENHANCED 0x0002
#define MONITOR_8503 0x0003
#define MONITOR_851X_COLOR 0x0004
#define MONITOR_8514 0x0009

// Return codes of the VIO calls (the OS/2 numbers; they belong to this
// subsystem, so they live here rather than with the kernel's codes).
#define ERROR_VIO_INVALID_MASK 349
#define ERROR_VIO_PTR 350
#define ERROR_VIO_APTR 351
#define ERROR_VIO_RPTR 352
#define ERROR_VIO_CPTR 353
#define ERROR_VIO_LPTR 354
#define ERROR_VIO_MODE 355
#define ERROR_VIO_WIDTH 356
#define ERROR_VIO_ATTR 357
#define ERROR_VIO_ROW 358
#define ERROR_VIO_COL 359
#define ERROR_VIO_TOPROW 360
#define ERROR_VIO_BOTROW 361
#define ERROR_VIO_RIGHTCOL 362
#define ERROR_VIO_LEFTCOL 363
#define ERROR_VIO_WAIT_FLAG 366
#define ERROR_VIO_UNLOCK 367
#define ERROR_VIO_INVALID_PARMS 421
#define ERROR_VIO_FUNCTION_OWNED 422
#define ERROR_VIO_INVALID_HANDLE 436
#define ERROR_VIO_INVALID_LENGTH 438
// The numbers from 494 on are quoted from memory of the published list and
// are not used by this layer's own calls.
#define ERROR_VIO_EXTENDED_SG 494
#define ERROR_VIO_NOT_PRES_MGR_SG 495
#define ERROR_VIO_SHIELD_OWNED 496
#define ERROR_VIO_NO_MORE_HANDLES 497
#define ERROR_VIO_SEE_ERROR_LOG 498
#define ERROR_VIO_ASSOCIATED_DC 499

typedef struct _VIOCURSORINFO {
  USHORT yStart;  // first scan line from the top of the cell (negative: percent)
  USHORT cEnd;    // last scan line
  USHORT cx;      // width in columns; 0 means one cell
  USHORT attr;    // 0xFFFF (-1) hides the cursor
} VIOCURSORINFO, *PVIOCURSORINFO;

#pragma pack(push, 2)
typedef struct _VIOCONFIGINFO {
  USHORT cb;  // in: bytes the caller provides; out: bytes returned
  USHORT adapter;
  USHORT display;
  ULONG cbMemory;
  USHORT Configuration;
  USHORT VDHVersion;
  USHORT Flags;
  ULONG HWBufferSize;
  ULONG FullSaveSize;
  ULONG PartSaveSize;
  USHORT EMAdaptersOFF;
  USHORT EMDisplaysOFF;
} VIOCONFIGINFO, *PVIOCONFIGINFO;
#pragma pack(pop)

// Presentation space life cycle.
APIRET16 APIENTRY16 VioCreatePS(PHVPS phvps, SHORT depth, SHORT width, SHORT format, SHORT attrs,
                                HVPS reserved);
APIRET16 APIENTRY16 VioDestroyPS(HVPS hvps);
// Associates the presentation space with a window device context (0: detach).
APIRET16 APIENTRY16 VioAssociate(HDC hdc, HVPS hvps);
APIRET16 APIENTRY16 VioGetBuf(PULONG pLVB, PUSHORT pcbLVB, HVIO hvio);
// Shows depth rows x width columns starting at cell offset of the buffer.
APIRET16 APIENTRY16 VioShowPS(SHORT depth, SHORT width, SHORT offset, HVPS hvps);
// Shows length bytes of the buffer starting at byte offset.
APIRET16 APIENTRY16 VioShowBuf(USHORT offset, USHORT length, HVIO hvio);

// Writing and reading cells. Strings run on into the next rows and stop at the
// end of the space; a start outside the space fails and changes nothing.
APIRET16 APIENTRY16 VioWrtCharStr(PCCH pch, USHORT length, USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioWrtCharStrAtt(PCCH pch, USHORT length, USHORT row, USHORT col, PBYTE pAttr,
                                     HVIO hvio);
APIRET16 APIENTRY16 VioWrtCellStr(PCCH pchCells, USHORT length, USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioWrtNCell(PBYTE pCell, USHORT times, USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioWrtNAttr(PBYTE pAttr, USHORT times, USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioWrtNChar(PCCH pch, USHORT times, USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioReadCellStr(PCH pchCells, PUSHORT pcb, USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioReadCharStr(PCH pch, PUSHORT pcb, USHORT row, USHORT col, HVIO hvio);
// Scrolls the rectangle by lines, filling the freed lines with pCell
// (lines = 0xFFFF, or more than the rectangle holds, blanks all of it).
APIRET16 APIENTRY16 VioScrollUp(USHORT topRow, USHORT leftCol, USHORT botRow, USHORT rightCol,
                                USHORT lines, PBYTE pCell, HVIO hvio);
APIRET16 APIENTRY16 VioScrollDn(USHORT topRow, USHORT leftCol, USHORT botRow, USHORT rightCol,
                                USHORT lines, PBYTE pCell, HVIO hvio);

// Cursor, origin and cell size.
APIRET16 APIENTRY16 VioSetCurPos(USHORT row, USHORT col, HVIO hvio);
APIRET16 APIENTRY16 VioGetCurPos(PUSHORT pRow, PUSHORT pCol, HVIO hvio);
APIRET16 APIENTRY16 VioSetCurType(PVIOCURSORINFO pInfo, HVIO hvio);
APIRET16 APIENTRY16 VioGetCurType(PVIOCURSORINFO pInfo, HVIO hvio);
// The origin is the cell shown at the top left of the window.
APIRET16 APIENTRY16 VioSetOrg(SHORT row, SHORT col, HVPS hvps);
APIRET16 APIENTRY16 VioGetOrg(PSHORT pRow, PSHORT pCol, HVPS hvps);
// Cell sizes from 5 x 8 up to 12 x 30 pels are granted; others fail and keep
// the current size.
APIRET16 APIENTRY16 VioSetDeviceCellSize(SHORT cy, SHORT cx, HVPS hvps);
APIRET16 APIENTRY16 VioGetDeviceCellSize(PSHORT pcy, PSHORT pcx, HVPS hvps);

// The display adapter: this layer reports a VGA with a colour display. With
// cb = 2 only the full length is answered in cb.
APIRET16 APIENTRY16 VioGetConfig(USHORT configId, PVIOCONFIGINFO pInfo, HVIO hvio);

// The default procedure of a window that shows an AVIO presentation space:
// keeps the view in step with the window's size. Returns 0.
MRESULT APIENTRY WinDefAVioWindowProc(HWND hwnd, USHORT msg, ULONG mp1, ULONG mp2);
