// Base types, handles, message parameters and common structures of OS/2 2.x.
//
// OS/2 is an ILP32 system: ULONG and LONG are 32 bits wide. On Linux they are
// declared as 32-bit types so that every structure keeps its OS/2 layout; pass
// them to printf's %lu/%ld through a cast to unsigned long / long.
#pragma once

#include <cstddef>
#include <cstdint>

// The usual inclusion switches, accepted for source compatibility.
#ifdef INCL_BASE
#ifndef INCL_DOS
#define INCL_DOS
#endif
#ifndef INCL_SUB
#define INCL_SUB
#endif
#ifndef INCL_DOSERRORS
#define INCL_DOSERRORS
#endif
#endif
#ifdef INCL_PM
#ifndef INCL_WIN
#define INCL_WIN
#endif
#ifndef INCL_GPI
#define INCL_GPI
#endif
#endif

#define APIENTRY
#define EXPENTRY
#define APIENTRY16
#define PASCAL
#define FAR
#define NEAR
#define VOID void

typedef void *PVOID;
typedef void **PPVOID;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef short SHORT;
typedef unsigned short USHORT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
// BOOL is a plain 32-bit integer, not C++ bool, so storing a value does not reduce it to 0 or 1.
// Test it against zero rather than comparing it with TRUE.
typedef std::uint32_t BOOL;
typedef std::uint16_t BOOL16;
typedef ULONG APIRET;
typedef USHORT APIRET16;
typedef LONG FIXED;

typedef CHAR *PCHAR;
typedef CHAR *PSZ;
typedef const CHAR *PCSZ;
typedef UCHAR *PUCHAR;
typedef BYTE *PBYTE;
typedef SHORT *PSHORT;
typedef USHORT *PUSHORT;
typedef LONG *PLONG;
typedef ULONG *PULONG;
typedef BOOL *PBOOL;
typedef CHAR *PCH;
typedef const CHAR *PCCH;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif
// An integer zero rather than a null pointer, because handles are 32-bit numbers.
#define NULLHANDLE ((ULONG)0)
#define NO_ERROR 0

// The handle types built on this are all the same type to the compiler: passing an HPS where an
// HWND is expected compiles silently, and overloads cannot tell them apart. A 64-bit pointer does
// not fit in one.
typedef ULONG LHANDLE;
typedef LHANDLE HFILE, *PHFILE;
typedef LHANDLE HDIR, *PHDIR;
typedef LHANDLE HEV, *PHEV;
typedef LHANDLE HMTX, *PHMTX;
typedef LHANDLE HMODULE, *PHMODULE;
typedef LHANDLE HAB, *PHAB;
typedef LHANDLE HMQ, *PHMQ;
typedef LHANDLE HWND, *PHWND;
typedef LHANDLE HPS, *PHPS;
typedef LHANDLE HDC, *PHDC;
typedef LHANDLE HBITMAP, *PHBITMAP;
typedef LHANDLE HPOINTER, *PHPOINTER;
typedef LHANDLE HACCEL, *PHACCEL;
typedef LHANDLE HINI, *PHINI;
typedef LHANDLE HVPS, *PHVPS;
typedef LHANDLE HSPL;
typedef LHANDLE HRGN;
typedef ULONG TID, *PTID;
// PPID is a pointer to a PID, not a parent process id.
typedef ULONG PID, *PPID;
typedef LONG COLOR;

// A 16-bit RAM semaphore is a 32-bit word in the caller's memory.
typedef ULONG HSEM;
typedef HSEM *PHSEM;

// Window message parameters and results are pointer-sized.
typedef void *MPARAM;
typedef MPARAM *PMPARAM;
typedef void *MRESULT;
typedef MRESULT *PMRESULT;

// The low half comes first: MAKEULONG(0x1234, 0xABCD) is 0xABCD1234. The USHORT casts keep a
// negative low half from spilling into the high one, and h is widened to ULONG before the shift so
// that its top bit does not overflow a signed int.
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define MAKEUSHORT(l, h) ((USHORT)(((BYTE)(l)) | ((USHORT)((BYTE)(h))) << 8))
#define MAKESHORT(l, h) ((SHORT)MAKEUSHORT(l, h))
#define LOBYTE(w) ((BYTE)(w))
// Bits above the low 16 are dropped first: HIBYTE(0x123456) is 0x34.
#define HIBYTE(w) ((BYTE)(((USHORT)(w) >> 8) & 0xFF))
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)(((USHORT)(w) >> 8) & 0xFF))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xFFFF))

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(std::uintptr_t)(ULONG)(h))
#define MPFROMCHAR(c) ((MPARAM)(std::uintptr_t)(USHORT)(c))
// Zero-extended, not sign-extended: MPFROMSHORT(-1) holds 0xFFFF.
#define MPFROMSHORT(s) ((MPARAM)(std::uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(std::uintptr_t)MAKEULONG(s1, s2))
// s fills bits 0-15, c1 bits 16-23 and c2 bits 24-31, so SHORT1FROMMP, CHAR3FROMMP and CHAR4FROMMP
// read them back.
#define MPFROMSH2CH(s, c1, c2) ((MPARAM)(std::uintptr_t)MAKEULONG(s, MAKEUSHORT(c1, c2)))
#define MPFROMLONG(l) ((MPARAM)(std::uintptr_t)(ULONG)(l))

// Keeps the full pointer width. A pointer packed with MPFROMP must be read back here, since
// LONGFROMMP keeps only the low 32 bits.
#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(std::uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((ULONG)(std::uintptr_t)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)((ULONG)(std::uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((ULONG)(std::uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((ULONG)(std::uintptr_t)(mp) >> 24))
// The result is unsigned: a packed -1 reads as 65535 until it is cast to SHORT.
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(std::uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(std::uintptr_t)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(std::uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(std::uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(std::uintptr_t)MAKEULONG(s1, s2))
#define MRFROMLONG(l) ((MRESULT)(std::uintptr_t)(ULONG)(l))
#define LONGFROMMR(mr) ((ULONG)(std::uintptr_t)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(std::uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(std::uintptr_t)(mr) >> 16))

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct _RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL, *PRECTL;

typedef struct _SIZEL {
  LONG cx;
  LONG cy;
} SIZEL, *PSIZEL;

// cy precedes cx and y precedes x, so a positional initialiser must give height before width.
typedef struct _SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
} SWP, *PSWP;

// The size follows the pointer width because of mp1 and mp2: 40 bytes with 64-bit pointers, 32
// with 32-bit ones.
typedef struct _QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
} QMSG, *PQMSG;

// A function type, not a pointer, so it can declare a window procedure directly; PFNWP is the
// pointer to store.
typedef MRESULT(EXPENTRY FNWP)(HWND, ULONG, MPARAM, MPARAM);
typedef FNWP *PFNWP;
