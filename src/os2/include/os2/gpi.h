// The graphics and device subset of PMGPI this layer provides: presentation
// spaces on windows, on memory device contexts and on queued printers; text,
// colours, fills, text boxes, the font list, bitmaps, and the spooler escapes
// that turn a queued device context into one raw print job. The few PMWIN
// drawing calls that work on a presentation space (WinGetPS, WinReleasePS,
// WinOpenWindowDC, WinFillRect, WinDrawBitmap) are declared here too.
//
// Coordinates are PM's: pels, origin at the bottom left of the window or
// bitmap, y growing upwards. A rectangle includes its left and bottom edges
// and excludes its right and top edges.
//
// Texts are CP850 bytes.
#pragma once
#include "os2/base.h"

// ---- return values ----
#define GPI_ERROR 0L

// What WinGetLastError answers after a failed GPI or device call.
#define PMERR_INV_COLOR_ATTR 0x2053
#define PMERR_INV_HBITMAP 0x207B
#define PMERR_INV_HDC 0x207C
#define PMERR_INV_HPS 0x207F
#define PMERR_INV_LENGTH_OR_COUNT 0x2092
#define PMERR_INV_MIX_ATTR 0x20A3
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)
#define HBM_ERROR ((HBITMAP)-1)

typedef LHANDLE HMF, *PHMF;

// ---- colours: indices of the default colour table ----
#define CLR_ERROR (-255L)
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

#define RGB_ERROR (-255L)
#define RGB_BLACK 0x00000000L
#define RGB_BLUE 0x000000FFL
#define RGB_GREEN 0x0000FF00L
#define RGB_CYAN 0x0000FFFFL
#define RGB_RED 0x00FF0000L
#define RGB_PINK 0x00FF00FFL
#define RGB_YELLOW 0x00FFFF00L
#define RGB_WHITE 0x00FFFFFFL

// ---- mixes ----
#define FM_ERROR (-1L)
#define FM_DEFAULT 0L
#define FM_OR 1L
#define FM_OVERPAINT 2L
#define FM_XOR 4L
#define FM_LEAVEALONE 5L
#define FM_AND 6L

#define BM_ERROR (-1L)
#define BM_DEFAULT 0L
#define BM_OR 1L
#define BM_OVERPAINT 2L
#define BM_XOR 4L
#define BM_LEAVEALONE 5L
#define BM_SRCTRANSPARENT 6L
#define BM_DESTTRANSPARENT 7L

// ---- device contexts ----
#define OD_QUEUED 2L
#define OD_DIRECT 5L
#define OD_INFO 6L
#define OD_METAFILE 7L
#define OD_MEMORY 8L
#define OD_METAFILE_NOQUERY 9L

#define DEV_ERROR 0L
#define DEV_OK 1L

// DevEscape codes and results.
#define DEVESC_ERROR (-1L)
#define DEVESC_NOTIMPLEMENTED 0L
#define DEVESC_QUERYESCSUPPORT 0L
#define DEVESC_GETSCALINGFACTOR 1L
#define DEVESC_QUERYVIOCELLSIZES 2L
#define DEVESC_GETCP 8000L
#define DEVESC_STARTDOC 8150L
#define DEVESC_ENDDOC 8151L
#define DEVESC_NEXTBAND 8152L
#define DEVESC_ABORTDOC 8153L
#define DEVESC_NEWFRAME 16300L
#define DEVESC_DRAFTMODE 16301L
#define DEVESC_FLUSHOUTPUT 16302L
#define DEVESC_RAWDATA 16303L
#define DEVESC_SETMODE 16304L

typedef struct _DRIVDATA {
  LONG cb;
  LONG lVersion;
  CHAR szDeviceName[32];
  CHAR abGeneralData[1];
} DRIVDATA, *PDRIVDATA;

// The device-open data: DevOpenDC reads its first lCount fields. For OD_QUEUED
// pszLogAddress names the queue (the CUPS destination; empty or missing: the
// default destination) and pszDataType is "PM_Q_RAW" (raw data through
// DEVESC_RAWDATA). The strings are declared const so that literals can be
// given; the layout is OS/2's.
typedef struct _DEVOPENSTRUC {
  PCSZ pszLogAddress;
  PCSZ pszDriverName;
  PDRIVDATA pdriv;
  PCSZ pszDataType;
  PCSZ pszComment;
  PCSZ pszQueueProcName;
  PCSZ pszQueueProcParams;
  PCSZ pszSpoolerParams;
  PCSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;
typedef PCSZ *PDEVOPENDATA;

// pszToken "*" (no device information from the profile). hdcComp is ignored.
HDC APIENTRY DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
                       HDC hdcComp);
// Closes the device context; a print job still open is cancelled. Returns the
// HMF of a metafile (never here), DEV_OK, or DEV_ERROR.
HMF APIENTRY DevCloseDC(HDC hdc);
// On a queued device context:
//   DEVESC_STARTDOC (in: the document name, not necessarily terminated) opens
//     the job, titled with that name;
//   DEVESC_RAWDATA (in: bytes) sends them to the job;
//   DEVESC_ENDDOC closes and spools the job (out, when 2 or more bytes are
//     given: the job number as a USHORT);
//   DEVESC_ABORTDOC discards the job.
// Each answers DEV_OK, or DEV_ERROR (0) when it fails; a job whose data could
// not be sent is cancelled rather than printed, also by a later ENDDOC.
// DEVESC_QUERYESCSUPPORT (in: a LONG code) answers DEV_OK for the codes above.
LONG APIENTRY DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount,
                        PBYTE pbOutData);

// ---- presentation spaces ----
#define PU_ARBITRARY 0x0004L
#define PU_PELS 0x0008L
#define PU_LOMETRIC 0x000CL
#define PU_HIMETRIC 0x0010L
#define PU_LOENGLISH 0x0014L
#define PU_HIENGLISH 0x0018L
#define PU_TWIPS 0x001CL

#define GPIF_DEFAULT 0L
#define GPIF_SHORT 0x0100L
#define GPIF_LONG 0x0200L

#define GPIT_NORMAL 0L
#define GPIT_MICRO 0x1000L

#define GPIA_NOASSOC 0L
#define GPIA_ASSOC 0x4000L

// A presentation space associated with a memory device context draws into the
// bitmap selected with GpiSetBitmap; until one is selected, into a bitmap of its
// own of the size given here (pels; white at first). Only pel units are kept.
HPS APIENTRY GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL APIENTRY GpiDestroyPS(HPS hps);
BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc);

#define DM_ERROR 0L
#define DM_DRAW 1L
#define DM_RETAIN 2L
#define DM_DRAWANDRETAIN 3L
BOOL APIENTRY GpiSetDrawingMode(HPS hps, LONG lMode);
LONG APIENTRY GpiQueryDrawingMode(HPS hps);

// ---- attributes ----
BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryColor(HPS hps);
BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryBackColor(HPS hps);
BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryMix(HPS hps);
// With BM_OVERPAINT the character boxes of a text are first filled with the
// background colour; with BM_LEAVEALONE (the default) only the glyphs are drawn.
BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryBackMix(HPS hps);

// ---- drawing ----
BOOL APIENTRY GpiMove(HPS hps, PPOINTL pptlPoint);
BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
// Draws the text with its baseline at the point and moves the current
// position to the end of the text. Returns GPI_OK or GPI_ERROR.
LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCCH pchString);
LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCCH pchString);

#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L
// The corners of the text's box relative to its start point (on the baseline)
// and the concatenation point, up to lCount2 of the TXTBOX_COUNT points.
BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2,
                              PPOINTL aptlPoints);

// Fills the rectangle with the colour (a CLR_ index, or a SYSCLR_ value of the
// window system). Returns TRUE on success.
BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor);

// ---- fonts ----
#define FACESIZE 32

#define QF_PUBLIC 0x0001L
#define QF_PRIVATE 0x0002L
#define QF_NO_GENERIC 0x0004L
#define QF_NO_DEVICE 0x0008L

#define FM_TYPE_FIXED 0x0001
#define FM_TYPE_LICENSED 0x0002
#define FM_TYPE_KERNING 0x0004
#define FM_TYPE_DBCS 0x0010
#define FM_TYPE_MBCS 0x0018
#define FM_TYPE_64K 0x8000

#define FM_DEFN_OUTLINE 0x0001
#define FM_DEFN_IFI 0x0002
#define FM_DEFN_WIN 0x0004
#define FM_DEFN_GENERIC 0x8000

#define FM_SEL_ITALIC 0x0001
#define FM_SEL_UNDERSCORE 0x0002
#define FM_SEL_NEGATIVE 0x0004
#define FM_SEL_OUTLINE 0x0008
#define FM_SEL_STRIKEOUT 0x0010
#define FM_SEL_BOLD 0x0020

typedef struct _PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
  BYTE fbPassedISO;
  BYTE fbFailedISO;
} PANOSE, *PPANOSE;

// The metrics of one font. OS/2 2.x ends the record after lMatch (208 bytes);
// later versions add the atoms and PANOSE. GpiQueryFonts fills cbMetrics bytes
// of each record, so either length works.
typedef struct _FONTMETRICS {
  CHAR szFamilyname[FACESIZE];
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope;
  SHORT sInlineDir;
  SHORT sCharRot;
  USHORT usWeightClass;
  USHORT usWidthClass;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sFirstChar;
  SHORT sLastChar;
  SHORT sDefaultChar;
  SHORT sBreakChar;
  SHORT sNominalPointSize;
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;
  USHORT fsDefn;
  USHORT fsSelection;
  USHORT fsCapabilities;
  LONG lSubscriptXSize;
  LONG lSubscriptYSize;
  LONG lSubscriptXOffset;
  LONG lSubscriptYOffset;
  LONG lSuperscriptXSize;
  LONG lSuperscriptYSize;
  LONG lSuperscriptXOffset;
  LONG lSuperscriptYOffset;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  SHORT sKerningPairs;
  SHORT sFamilyClass;
  LONG lMatch;
  LONG FamilyNameAtom;
  LONG FaceNameAtom;
  PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

// The fonts of a face (pszFacename; nullptr: every face). *plReqFonts in: how
// many records afmMetrics holds (0: only count); out: how many were filled.
// Returns how many fonts were not returned, or GPI_ALTERROR. The face
// "System VIO" lists the bitmap cell fonts the AVIO view renders (widths 5 to
// 12, heights 8 to 30); "System Monospaced" is the face presentation spaces
// draw their text in.
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts,
                            LONG lMetricsLength, PFONTMETRICS afmMetrics);

// ---- bitmaps ----
#define CBM_INIT 0x0004L

#define BCA_UNCOMP 0L

typedef struct _RGB {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
} RGB, *PRGB;

typedef struct _RGB2 {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
  BYTE fcOptions;
} RGB2, *PRGB2;

// The 1.x bitmap header (cbFix = 12) and its colour table of RGB.
typedef struct _BITMAPINFOHEADER {
  ULONG cbFix;
  USHORT cx;
  USHORT cy;
  USHORT cPlanes;
  USHORT cBitCount;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct _BITMAPINFO {
  ULONG cbFix;
  USHORT cx;
  USHORT cy;
  USHORT cPlanes;
  USHORT cBitCount;
  RGB argbColor[1];
} BITMAPINFO, *PBITMAPINFO;

// The 2.x bitmap header; cbFix may be cut short after any field from cBitCount
// on (at least 16 bytes), the missing fields count as 0.
typedef struct _BITMAPINFOHEADER2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

typedef struct _BITMAPINFO2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
  RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;

// The formats the display keeps bitmaps in: pairs (planes, bits per pel), the
// preferred one first. This layer answers (1, 24), (1, 1), (1, 4), (1, 8).
BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);
// With CBM_INIT the bitmap is initialised from pbInitData in the format of
// pbmiInfoTable (1, 4, 8 or 24 bits per pel, uncompressed; rows bottom-up,
// each padded to 4 bytes; the colour table follows the header).
HBITMAP APIENTRY GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions,
                                 PBYTE pbInitData, PBITMAPINFO2 pbmiInfoTable);
BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm);
// Selects the bitmap into a memory presentation space (0: none). Returns the
// previous one, or HBM_ERROR.
HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm);

#define DBM_NORMAL 0x0000L
#define DBM_INVERT 0x0001L
#define DBM_HALFTONE 0x0002L
#define DBM_STRETCH 0x0004L
#define DBM_IMAGEATTRS 0x0008L
// Draws the bitmap (the part pwrcSrc of it, nullptr: all) with its lower left
// corner at *pptlDst, or with DBM_STRETCH stretched into the rectangle that
// pptlDst then points to (a RECTL). A monochrome bitmap is drawn with clrFore
// for its 1 bits and clrBack for its 0 bits (DBM_IMAGEATTRS: the presentation
// space's colour and background colour).
BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore,
                            LONG clrBack, ULONG fl);

// ---- window presentation spaces ----
// The device context of a window (for VioAssociate and GpiCreatePS).
HDC APIENTRY WinOpenWindowDC(HWND hwnd);
// A cached presentation space of the window. While the window's WM_PAINT runs
// it draws with that paint; otherwise what it draws is shown at once on top of
// the window's own painting and stays there until the window is invalidated or
// destroyed. Released with WinReleasePS.
HPS APIENTRY WinGetPS(HWND hwnd);
BOOL APIENTRY WinReleasePS(HPS hps);
