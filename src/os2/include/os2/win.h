// PMWIN: windows, message queues, messages, controls, dialogs, menus,
// accelerators, timers, message boxes, pointers, system values and errors, as
// OS/2 2.x declares them for 32-bit programs. The resource tables at the end
// are this layer's own: in OS/2 the resources were bound into the executable.
//
// Message parameters are pointer-sized here (see base.h), so the OS/2 macros
// that overlay a structure on a message's parameters (CHARMSG, MOUSEMSG,
// COMMANDMSG) are not provided: take the fields with SHORT1FROMMP and friends.
#pragma once
#include "os2/base.h"

// An enumeration is a bracket: WinBeginEnumWindows gives this handle, WinGetNextWindow steps
// through the child windows with it until it answers a null handle, and WinEndEnumWindows must
// then release it, also when the loop is left early.
typedef LHANDLE HENUM;
// Holds two values in one number, so compare ERRORIDERROR(errid) with a PMERR_ code, not the raw
// value: 0x00081001 does not equal PMERR_INVALID_HWND, but its low word 0x1001 does.
typedef ULONG ERRORID, *PERRORID;

// ---------------------------------------------------------------------------
// Special window handles and window classes
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
// HWND_TOP and HWND_BOTTOM are places in the z-order, passed as hwndInsertBehind; they do not name
// a window that could receive messages. They share the HWND type with real handles, so the
// compiler does not catch a mix-up.
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)
#define HWND_THREADCAPTURE ((HWND)5)
#define HMQ_CURRENT ((HMQ)1)

// The WC_ values are numbers dressed as string pointers: 0xffff in the high word of the 32-bit
// value, the class number in the low word. Code that accepts a class name has to recognise them
// before it reads the string, because there is no text at that address.
#define WC_FRAME ((PSZ)0xffff0001L)
#define WC_COMBOBOX ((PSZ)0xffff0002L)
#define WC_BUTTON ((PSZ)0xffff0003L)
#define WC_MENU ((PSZ)0xffff0004L)
#define WC_STATIC ((PSZ)0xffff0005L)
#define WC_ENTRYFIELD ((PSZ)0xffff0006L)
#define WC_LISTBOX ((PSZ)0xffff0007L)
#define WC_SCROLLBAR ((PSZ)0xffff0008L)
#define WC_TITLEBAR ((PSZ)0xffff0009L)
#define WC_MLE ((PSZ)0xffff000AL)

// Window styles
#define WS_VISIBLE 0x80000000UL
// The WS_ bits lie in the upper 16 bits and leave the lower 16 to the window's class (BS_, SS_,
// ES_, LS_, SBS_, FS_). That is why one flStyle can carry both, as in WS_VISIBLE | WS_TABSTOP |
// BS_DEFAULT = 0x80020400.
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_PARENTCLIP 0x08000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_SYNCPAINT 0x02000000UL
#define WS_MINIMIZED 0x01000000UL
#define WS_MAXIMIZED 0x00800000UL
#define WS_ANIMATE 0x00400000UL
// WS_GROUP goes on the first control of a group; the group runs on in creation order until the
// next control that has the bit. The arrow keys move inside a group, the Tab key between
// WS_TABSTOP controls.
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL
#define WS_MULTISELECT 0x00040000UL

// Class styles
#define CS_MOVENOTIFY 0x00000001UL
#define CS_SIZEREDRAW 0x00000004UL
#define CS_HITTEST 0x00000008UL
#define CS_PUBLIC 0x00000010UL
#define CS_FRAME 0x00000020UL
// From here on the class styles have the same bit values as the window styles of the same name
// (WS_CLIPCHILDREN to WS_SYNCPAINT). The lower CS_ bits have no such twin: CS_MOVENOTIFY and its
// neighbours mean something else in a window style.
#define CS_CLIPCHILDREN 0x20000000UL
#define CS_CLIPSIBLINGS 0x10000000UL
#define CS_PARENTCLIP 0x08000000UL
#define CS_SAVEBITS 0x04000000UL
#define CS_SYNCPAINT 0x02000000UL

// Frame creation flags, frame styles and frame control ids
#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_MENU 0x00000004UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_MINBUTTON 0x00000010UL
#define FCF_MAXBUTTON 0x00000020UL
// Both buttons at once: FCF_MINBUTTON 0x10 | FCF_MAXBUTTON 0x20. A test with & against it is also
// true when just one of the two is set, so compare the masked result with 0x30 to ask for both.
#define FCF_MINMAX 0x00000030UL
#define FCF_VERTSCROLL 0x00000040UL
#define FCF_HORZSCROLL 0x00000080UL
#define FCF_DLGBORDER 0x00000100UL
#define FCF_BORDER 0x00000200UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_TASKLIST 0x00000800UL
#define FCF_NOBYTEALIGN 0x00001000UL
#define FCF_NOMOVEWITHOWNER 0x00002000UL
#define FCF_ICON 0x00004000UL
#define FCF_ACCELTABLE 0x00008000UL
#define FCF_SYSMODAL 0x00010000UL
#define FCF_SCREENALIGN 0x00020000UL
#define FCF_MOUSEALIGN 0x00040000UL
#define FCF_HIDEBUTTON 0x01000000UL
#define FCF_HIDEMAX 0x01000020UL
#define FCF_AUTOICON 0x40000000UL
// Adds up to title bar, system menu, menu, size border and both buttons (0x3F) plus shell
// position, task list, icon and accelerator table (0xCC00). It therefore asks for a menu, an icon
// and an accelerator table under the frame's resource id; a program without one of them has to
// clear that bit.
#define FCF_STANDARD 0x0000CC3FUL

// FS_ bits go into a frame's style and FCF_ bits into its creation flags, and the numbers differ:
// 0x0100 is FS_BORDER here but FCF_DLGBORDER there. Moving a flag from one word to the other needs
// a translation by name.
#define FS_ICON 0x00000001UL
#define FS_ACCELTABLE 0x00000002UL
#define FS_SHELLPOSITION 0x00000004UL
#define FS_TASKLIST 0x00000008UL
#define FS_NOBYTEALIGN 0x00000010UL
#define FS_NOMOVEWITHOWNER 0x00000020UL
#define FS_SYSMODAL 0x00000040UL
#define FS_DLGBORDER 0x00000080UL
#define FS_BORDER 0x00000100UL
#define FS_SCREENALIGN 0x00000200UL
#define FS_MOUSEALIGN 0x00000400UL
#define FS_SIZEBORDER 0x00000800UL
#define FS_AUTOICON 0x00001000UL
#define FS_STANDARD 0x0000000FUL

// The frame creates its own controls with these ids, so WinWindowFromID(hwndFrame, FID_CLIENT)
// finds the client window. An additional child of a frame needs an id outside this set or the
// lookup becomes ambiguous.
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

// The control data of a frame made with WinCreateWindow(WC_FRAME).
typedef struct _FRAMECDATA {
  // Size of the structure in bytes, to be set by the caller before the structure is passed as
  // pCtlData.
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  // One id serves the menu, the accelerator table and the icon: whichever of them flCreateFlags
  // asks for is looked up under this same number in its own resource table.
  USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

// What WM_CREATE receives in mp2.
typedef struct _CREATESTRUCT {
  // The fields stand in exactly the reverse order of WinCreateWindow's parameters, from
  // pPresParams back to hwndParent. Note that cy comes before cx and y before x, which matters
  // when the structure is filled by position.
  PVOID pPresParams;
  // The creator's pCtlData pointer; its type depends on the window class, for example FRAMECDATA,
  // ENTRYFDATA or SBCDATA. It may be null, so a window procedure tests it before use.
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PSZ pszText;
  PSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

// ---------------------------------------------------------------------------
// Messages
#define WM_NULL 0x0000
// Sent while the creating call is still running, so that call has not yet returned the handle to
// its caller. A result of TRUE abandons the creation; a procedure that succeeds answers FALSE.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_OTHERWINDOWDESTROYED 0x0003
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_CALCVALIDRECTS 0x0009
#define WM_SETWINDOWPARAMS 0x000A
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_HITTEST 0x000C
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_SETSELECTION 0x0010
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
// The handler has to call WinBeginPaint and WinEndPaint even if it draws nothing: they mark the
// update region as valid. Without them the region stays invalid and the message keeps coming back.
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_SEM1 0x0025
#define WM_SEM2 0x0026
#define WM_SEM3 0x0027
#define WM_SEM4 0x0028
#define WM_CLOSE 0x0029
// WinGetMsg answers FALSE when it takes this message, which ends the usual message loop. It is
// addressed to the queue rather than to a window's normal work, so a window procedure should not
// count on seeing it.
#define WM_QUIT 0x002A
#define WM_SYSCOLORCHANGE 0x002B
#define WM_SYSVALUECHANGED 0x002D
#define WM_PRESPARAMCHANGED 0x002F
// Notifications from a control to its owner: mp1 holds the control's id in the low word and the
// notification code (BN_, EN_, LN_) in the high word. The codes overlap, e.g. BN_CLICKED,
// EN_SETFOCUS and LN_SELECT are all 1, so look at the id first.
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0036
#define WM_MEASUREITEM 0x0037
#define WM_CONTROLPOINTER 0x0038
#define WM_QUERYDLGCODE 0x003A
// Arrives after the dialog's controls exist and before the dialog is shown, so the controls can be
// filled here. mp2 carries pCreateParams of WinDlgBox or WinLoadDlg. Answer TRUE if the handler
// moved the focus itself, otherwise the dialog sets it.
#define WM_INITDLG 0x003B
#define WM_SUBSTITUTESTRING 0x003C
#define WM_MATCHMNEMONIC 0x003D
#define WM_SAVEAPPLICATION 0x003E
#define WM_FLASHWINDOW 0x0040
#define WM_FORMATFRAME 0x0041
#define WM_UPDATEFRAME 0x0042
#define WM_FOCUSCHANGE 0x0043
#define WM_SETBORDERSIZE 0x0044
#define WM_TRACKFRAME 0x0045
#define WM_MINMAXFRAME 0x0046
#define WM_SETICON 0x0047
#define WM_QUERYICON 0x0048
#define WM_SETACCELTABLE 0x0049
#define WM_QUERYACCELTABLE 0x004A
#define WM_TRANSLATEACCEL 0x004B
#define WM_QUERYTRACKINFO 0x004C
#define WM_QUERYBORDERSIZE 0x004D
#define WM_NEXTMENU 0x004E
#define WM_ERASEBACKGROUND 0x004F
#define WM_QUERYFRAMEINFO 0x0050
#define WM_QUERYFOCUSCHAIN 0x0051
#define WM_CALCFRAMERECT 0x0053
#define WM_WINDOWPOSCHANGED 0x0055
#define WM_QUERYFRAMECTLCOUNT 0x0059
// WM_MOUSEFIRST and WM_MOUSELAST are range bounds for the message filters of WinGetMsg and
// WinPeekMsg and repeat the values of WM_MOUSEMOVE and WM_BUTTON3DBLCLK. A switch cannot have a
// case for both names of one value.
#define WM_MOUSEFIRST 0x0070
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSELAST 0x0079
#define WM_CHAR 0x007A
#define WM_VIOCHAR 0x007B
// Private messages start here. The control messages (BM_, EM_, LM_, MM_, SBM_) occupy numbers from
// 0x0100 to 0x01A6, so a program's own number below WM_USER could be taken for one of them.
#define WM_USER 0x1000

// Sources of WM_COMMAND and WM_HELP (low word of mp2)
#define CMDSRC_OTHER 0
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_FONTDLG 4
#define CMDSRC_FILEDLG 5
#define CMDSRC_PRINTDLG 6
#define CMDSRC_COLORDLG 7

// System commands (WM_SYSCOMMAND, items of the system menu)
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_NEXT 0x8005
#define SC_APPMENU 0x8006
#define SC_SYSMENU 0x8007
#define SC_RESTORE 0x8008
#define SC_NEXTFRAME 0x8009
#define SC_NEXTWINDOW 0x8010
#define SC_TASKMANAGER 0x8011
#define SC_HIDE 0x8101

// WM_CHAR: mp1 = (KC_* flags, repeat count, scan code), mp2 = (character, virtual key)
#define KC_NONE 0x0000
// The three lowest flags tell which fields of the message are filled: read the character only with
// KC_CHAR, the VK_ value only with KC_VIRTUALKEY and the scan code only with KC_SCANCODE. More
// than one can be set for the same key.
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
// WM_CHAR comes for the release of a key as well as for the press. A handler that acts on a press
// has to skip messages with this flag, or it acts twice for one keystroke.
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000
#define KC_DBCSRSRVD1 0x4000
#define KC_DBCSRSRVD2 0x8000

// Virtual keys are numbered apart from characters: the Tab key is VK_TAB 0x06, while the tab
// character 0x09 has the number of VK_SHIFT. Take the value from the virtual-key half of mp2 and
// compare it there.
#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
// The function keys run without a gap, so key n is VK_F1 + n - 1: F10 gives 0x20 + 9 = 0x29 and
// F24 gives 0x37. Range tests and key arithmetic depend on this.
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_F13 0x2C
#define VK_F14 0x2D
#define VK_F15 0x2E
#define VK_F16 0x2F
#define VK_F17 0x30
#define VK_F18 0x31
#define VK_F19 0x32
#define VK_F20 0x33
#define VK_F21 0x34
#define VK_F22 0x35
#define VK_F23 0x36
#define VK_F24 0x37
#define VK_ENDDRAG 0x38
// The same number as VK_F10 (0x29), so a switch that already has a case for VK_F10 cannot take one
// for VK_MENU.
#define VK_MENU VK_F10

// ---------------------------------------------------------------------------
// Window positions, relations and window words
#define SWP_SIZE 0x0001
// The flags choose which arguments of WinSetWindowPos count: x and y need SWP_MOVE, cx and cy
// SWP_SIZE, hwndInsertBehind SWP_ZORDER. An argument without its flag is ignored, so zeros there
// do no harm.
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000
#define SWP_NOAUTOCLOSE 0x8000

#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

#define QWS_USER 0
// Negative indexes name words the system keeps for a window; indexes from 0 up are byte offsets
// into the cbWindowData bytes requested at WinRegisterClass. A program's own words must end inside
// that size.
#define QWS_ID (-1)
#define QWS_MIN (-1)
#define QWL_USER 0
#define QWL_STYLE (-2)
// An address, so read it with WinQueryWindowPtr; WinQueryWindowULong yields just a ULONG. To
// replace the procedure use WinSubclassWindow, which also returns the previous one.
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)
#define QWL_MIN (-6)

// ---------------------------------------------------------------------------
// System values (WinQuerySysValue)
#define SV_SWAPBUTTON 0
// The numbering leaves out 7, 8 and 19, so a table indexed by SV_ number needs an answer for those
// holes too. Sizes are in pels and SV_DBLCLKTIME is in milliseconds.
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6
#define SV_CURSORRATE 9
#define SV_FIRSTSCROLLRATE 10
#define SV_SCROLLRATE 11
#define SV_NUMBEREDLISTS 12
#define SV_WARNINGFREQ 13
#define SV_NOTEFREQ 14
#define SV_ERRORFREQ 15
#define SV_WARNINGDURATION 16
#define SV_NOTEDURATION 17
#define SV_ERRORDURATION 18
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CYVSCROLLARROW 24
#define SV_CXHSCROLLARROW 25
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CYVSLIDER 31
#define SV_CXHSLIDER 32
#define SV_CXMINMAXBUTTON 33
#define SV_CYMINMAXBUTTON 34
#define SV_CYMENU 35
#define SV_CXFULLSCREEN 36
#define SV_CYFULLSCREEN 37
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41
#define SV_DEBUG 42
#define SV_CMOUSEBUTTONS 43
#define SV_POINTERLEVEL 44
#define SV_CURSORLEVEL 45
#define SV_TRACKRECTLEVEL 46
#define SV_CTIMERS 47
#define SV_MOUSEPRESENT 48
#define SV_CXBYTEALIGN 49
#define SV_CYBYTEALIGN 50

// System pointers and icons (WinQuerySysPointer)
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18
#define SPTR_FILE 19
#define SPTR_FOLDER 20
#define SPTR_MULTFILE 21
#define SPTR_PROGRAM 22

// WinAlarm
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

// WinPeekMsg
#define PM_NOREMOVE 0x0000
// Takes the message off the queue. With PM_NOREMOVE it stays there, and a loop that only peeks
// finds the same message again until WinGetMsg or a peek with PM_REMOVE fetches it.
#define PM_REMOVE 0x0001

// ---------------------------------------------------------------------------
// Errors: WinGetLastError answers the PMERR_ number in the low word and the
// severity in the high word.
#define SEVERITY_NOERROR 0x0000
#define SEVERITY_WARNING 0x0004
#define SEVERITY_ERROR 0x0008
#define SEVERITY_SEVERE 0x000C
#define SEVERITY_UNRECOVERABLE 0x0010
#define WINERR_BASE 0x1000
#define ERRORIDERROR(errid) (LOUSHORT(errid))
#define ERRORIDSEV(errid) (HIUSHORT(errid))
// Takes the severity first, but MAKEULONG wants the low word first, hence the exchange of the
// arguments. MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HWND) gives 0x00081001, which ERRORIDERROR
// and ERRORIDSEV split again into 0x1001 and 0x0008.
#define MAKEERRORID(sev, error) ((ERRORID)(MAKEULONG((error), (sev))))

#define PMERR_OK 0x0000
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_WINDOW_LOCK_UNDERFLOW 0x1004
#define PMERR_WINDOW_LOCK_OVERFLOW 0x1005
#define PMERR_BAD_WINDOW_LOCK_COUNT 0x1006
#define PMERR_WINDOW_NOT_LOCKED 0x1007
#define PMERR_INVALID_SELECTOR 0x1008
#define PMERR_CALL_FROM_WRONG_THREAD 0x1009
#define PMERR_RESOURCE_NOT_FOUND 0x100A
#define PMERR_INVALID_STRING_PARM 0x100B
#define PMERR_INVALID_HHEAP 0x100C
#define PMERR_INVALID_HEAP_POINTER 0x100D
#define PMERR_INVALID_HEAP_SIZE_PARM 0x100E
#define PMERR_INVALID_HEAP_SIZE 0x100F
#define PMERR_INVALID_HEAP_SIZE_WORD 0x1010
#define PMERR_HEAP_OUT_OF_MEMORY 0x1011
#define PMERR_HEAP_MAX_SIZE_REACHED 0x1012
#define PMERR_INVALID_HATOMTBL 0x1013
#define PMERR_INVALID_ATOM 0x1014
#define PMERR_INVALID_ATOM_NAME 0x1015
#define PMERR_INVALID_INTEGER_ATOM 0x1016
#define PMERR_ATOM_NAME_NOT_FOUND 0x1017
#define PMERR_QUEUE_TOO_LARGE 0x1018
#define PMERR_INVALID_FLAG 0x1019
#define PMERR_INVALID_HACCEL 0x101A
#define PMERR_INVALID_HPTR 0x101B
#define PMERR_INVALID_HENUM 0x101C
#define PMERR_INVALID_SRC_CODEPAGE 0x101D
#define PMERR_INVALID_DST_CODEPAGE 0x101E

// ---------------------------------------------------------------------------
// Buttons
#define BS_PUSHBUTTON 0L
// The kinds of button are numbers, not bits: BS_CHECKBOX 1 | BS_AUTOCHECKBOX 2 would be
// BS_RADIOBUTTON 3. The AUTO kinds change their check mark themselves on a click; with the others
// the program does it with BM_SETCHECK.
#define BS_CHECKBOX 1L
#define BS_AUTOCHECKBOX 2L
#define BS_RADIOBUTTON 3L
#define BS_AUTORADIOBUTTON 4L
#define BS_3STATE 5L
#define BS_AUTO3STATE 6L
#define BS_USERBUTTON 7L
// Mask for the kind of button. Compare after masking: (style & BS_PRIMARYSTYLES) == BS_CHECKBOX. A
// plain style & BS_CHECKBOX is also nonzero for BS_3STATE, because 5 contains bit 1.
#define BS_PRIMARYSTYLES 0x000FL
#define BS_BITMAP 0x0040L
#define BS_ICON 0x0080L
#define BS_HELP 0x0100L
// With BS_SYSCOMMAND the push button posts WM_SYSCOMMAND, with BS_HELP it posts WM_HELP; without
// either it posts WM_COMMAND with the button's id.
#define BS_SYSCOMMAND 0x0200L
#define BS_DEFAULT 0x0400L
#define BS_NOPOINTERFOCUS 0x0800L
#define BS_NOBORDER 0x1000L
#define BS_NOCURSORSELECT 0x2000L
#define BS_AUTOSIZE 0x4000L

#define BM_CLICK 0x0120
#define BM_QUERYHILITE 0x0121
#define BM_SETHILITE 0x0122
#define BM_QUERYCHECKINDEX 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126
#define BM_AUTOSIZE 0x0128

#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

// Static controls; their text styles are the DT_ flags below
#define SS_TEXT 0x0001L
// SS_TEXT to SS_SYSICON are consecutive numbers in the low four bits, not flags to be combined:
// SS_TEXT 1 | SS_GROUPBOX 2 would be SS_ICON 3. SS_AUTOSIZE and the DT_ text styles are added as
// bits above them.
#define SS_GROUPBOX 0x0002L
#define SS_ICON 0x0003L
#define SS_BITMAP 0x0004L
#define SS_FGNDRECT 0x0005L
#define SS_HALFTONERECT 0x0006L
#define SS_BKGNDRECT 0x0007L
#define SS_FGNDFRAME 0x0008L
#define SS_HALFTONEFRAME 0x0009L
#define SS_BKGNDFRAME 0x000AL
#define SS_SYSICON 0x000BL
#define SS_AUTOSIZE 0x0040L

#define SM_SETHANDLE 0x0100
#define SM_QUERYHANDLE 0x0101

#define DT_LEFT 0x00000000UL
// Lies inside the bits of the static control's type, unlike the other nonzero DT_ flags. Added to
// a text static it would turn SS_TEXT 1 into SS_ICON 3, so it belongs in drawing calls and not in
// a control's style.
#define DT_QUERYEXTENT 0x00000002UL
#define DT_UNDERSCORE 0x00000010UL
#define DT_STRIKEOUT 0x00000020UL
#define DT_TEXTATTRS 0x00000040UL
#define DT_EXTERNALLEADING 0x00000080UL
#define DT_CENTER 0x00000100UL
#define DT_RIGHT 0x00000200UL
// DT_TOP is zero like DT_LEFT, so neither can be tested with &. Top alignment is the absence of
// DT_VCENTER and DT_BOTTOM, left alignment the absence of DT_CENTER and DT_RIGHT.
#define DT_TOP 0x00000000UL
#define DT_VCENTER 0x00000400UL
#define DT_BOTTOM 0x00000800UL
#define DT_HALFTONE 0x00001000UL
#define DT_MNEMONIC 0x00002000UL
#define DT_WORDBREAK 0x00004000UL
#define DT_ERASERECT 0x00008000UL

// Entry fields
#define ES_LEFT 0x00000000L
#define ES_CENTER 0x00000001L
#define ES_RIGHT 0x00000002L
#define ES_AUTOSCROLL 0x00000004L
#define ES_MARGIN 0x00000008L
#define ES_AUTOTAB 0x00000010L
#define ES_READONLY 0x00000020L
#define ES_COMMAND 0x00000040L
#define ES_UNREADABLE 0x00000080L
#define ES_AUTOSIZE 0x00000200L

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020
#define EN_INSERTMODETOGGLE 0x0040

typedef struct _ENTRYFDATA {
  USHORT cb;
  // The largest number of characters the field accepts; EM_SETTEXTLIMIT changes it later. In PM a
  // field made without this data takes 32 characters, so longer input needs the limit raised
  // before the text is set.
  USHORT cchEditLimit;
  // The selection runs from ichMinSel up to, but not including, ichMaxSel. Equal values select
  // nothing and just place the cursor.
  USHORT ichMinSel;
  USHORT ichMaxSel;
} ENTRYFDATA, *PENTRYFDATA;

// List boxes
#define LS_MULTIPLESEL 0x00000001L
#define LS_OWNERDRAW 0x00000002L
#define LS_NOADJUSTPOS 0x00000004L
#define LS_HORZSCROLL 0x00000008L
#define LS_EXTENDEDSEL 0x00000010L

#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
// Passing LIT_FIRST finds the first selected item. In a multiple-selection list pass the index
// just found to get the next one, and stop at LIT_NONE.
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B
#define LM_SETITEMHEIGHT 0x016C
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E

#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

// The LIT_ values overlap, and the direction decides the meaning: -1 is LIT_NONE in an answer but
// LIT_FIRST or LIT_END in a request; -2 and -3 are LIT_MEMERROR and LIT_ERROR in an answer of
// LM_INSERTITEM but the two sort orders in its index.
#define LIT_CURSOR (-4)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)

// Scroll bars
#define SBS_HORZ 0L
#define SBS_VERT 1L
#define SBS_THUMBSIZE 2L
#define SBS_AUTOTRACK 4L
#define SBS_AUTOSIZE 0x2000L

// Sets position and range in one message: mp1 is the slider position, mp2 holds the first and last
// position. SBM_SETPOS moves the slider within the range that is already set.
#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3
#define SBM_SETTHUMBSIZE 0x01A6

// WM_VSCROLL / WM_HSCROLL: mp1 = scroll bar id, mp2 = (slider position, SB_ code)
#define SB_LINEUP 1
#define SB_LINEDOWN 2
// The horizontal codes reuse the vertical numbers (SB_LINELEFT = SB_LINEUP = 1). The direction
// comes from the message, WM_HSCROLL or WM_VSCROLL, and not from the code.
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
// SB_SLIDERTRACK repeats while the slider is dragged and SB_SLIDERPOSITION comes once when it is
// let go. A window that is slow to redraw can ignore the first and act on the second.
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

typedef struct _SBCDATA {
  USHORT cb;
  USHORT sHilite;
  // Positions are SHORT, so the range ends at 32767. A longer document has to scale: 100000 lines
  // shown in steps of 4 need positions 0 to 25000, and the answer is multiplied by 4 again.
  SHORT posFirst;
  SHORT posLast;
  SHORT posThumb;
  // cVisible and cTotal set the slider's size by their ratio: 25 visible of 100 make it a quarter
  // of the track. The unit is free as long as both use the same one.
  SHORT cVisible;
  SHORT cTotal;
} SBCDATA, *PSBCDATA;

// ---------------------------------------------------------------------------
// Menus
#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
// mp1 is (item id, search submenus too) and mp2 is (mask, new bits). Attributes outside the mask
// keep their value, so a check mark can change without touching MIA_DISABLED. WinCheckMenuItem and
// WinEnableMenuItem below build on this.
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194

#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
#define MIT_FIRST (-2)
#define MIT_LAST (-3)

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_MULTMENU 0x0020
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800
#define MIS_GROUP 0x1000
#define MIS_SINGLE 0x2000

#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

typedef struct _MENUITEM {
  // The place in the menu counted from 0; MIT_END appends the item.
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  // The window of the submenu an MIS_SUBMENU item opens, or NULLHANDLE for an item without one.
  HWND hwndSubMenu;
  ULONG hItem;
} MENUITEM, *PMENUITEM;

// ---------------------------------------------------------------------------
// Accelerators
#define AF_CHAR 0x0001
// Up to AF_ALT these bits equal the KC_ flags of WM_CHAR, but above that they part: AF_LONEKEY
// 0x0040 has the value of KC_KEYUP, and KC_LONEKEY 0x0100 that of AF_SYSCOMMAND. Matching a key
// against a table needs a translation for those bits.
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

typedef struct _ACCEL {
  USHORT fs;
  // What the number means depends on fs: a character with AF_CHAR, a VK_ value with AF_VIRTUALKEY,
  // a scan code with AF_SCANCODE. Ctrl+F4, for example, is fs = AF_VIRTUALKEY | AF_CONTROL =
  // 0x0012 and key = VK_F4 = 0x23.
  USHORT key;
  USHORT cmd;
} ACCEL, *PACCEL;

// ---------------------------------------------------------------------------
// Frame tracking (WM_QUERYTRACKINFO: mp1 = TF_* flags, mp2 = PTRACKINFO)
#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
// The four sides together (1 | 2 | 4 | 8): when they all follow the pointer, the rectangle moves
// without changing its size. To recognise a move, compare (fs & TF_MOVE) with TF_MOVE, since a
// single side is also nonzero under the mask.
#define TF_MOVE 0x000F
#define TF_SETPOINTERPOS 0x0010
#define TF_GRID 0x0020
#define TF_STANDARD 0x0040
#define TF_ALLINBOUNDARY 0x0080
#define TF_VALIDATETRACKRECT 0x0100
#define TF_PARTINBOUNDARY 0x0200

typedef struct _TRACKINFO {
  LONG cxBorder;
  LONG cyBorder;
  LONG cxGrid;
  LONG cyGrid;
  LONG cxKeyboard;
  LONG cyKeyboard;
  RECTL rclTrack;
  RECTL rclBoundary;
  // To set a smallest frame size, let the previous frame procedure handle WM_QUERYTRACKINFO first,
  // then raise this field. In the other order the default values overwrite the change.
  POINTL ptlMinTrackSize;
  POINTL ptlMaxTrackSize;
  ULONG fs;
} TRACKINFO, *PTRACKINFO;

// ---------------------------------------------------------------------------
// Dialogs and message boxes
#define DID_OK 1
// DID_OK, DID_CANCEL and DID_ERROR have the same numbers as MBID_OK, MBID_CANCEL and MBID_ERROR.
// In the default dialog procedure a button's id becomes the dialog's result, which is why these
// ids go on the closing buttons.
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100

#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7

// A style is built from fields: the button set in the low hex digit, the icon in the next, the
// default button in the third, plus the modality and option bits above. Take one value from each
// field: MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 = 0x0115.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_CUANOTIFICATION 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_CUAWARNING 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_CUACRITICAL 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_CUAWARNING
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_CUACRITICAL
#define MB_ERROR MB_CRITICAL
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000
#define MB_NONMODAL 0x8000

// Compare the result of WinMessageBox with these and not with the MB_ styles: 6 is MBID_YES as an
// answer but MB_CANCEL as a style.
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

// ---------------------------------------------------------------------------
// Anchor blocks and message queues
HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);
HAB APIENTRY WinQueryAnchorBlock(HWND hwnd);
ULONG APIENTRY WinQueryVersion(HAB hab);
// Needed before the thread creates windows, as their messages go to this queue. A cmsg of 0 asks
// for the default length. The queue is destroyed after the windows and before WinTerminate.
HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
// Waits until a message is there. FALSE means WM_QUIT and ends the loop; a null window with 0, 0
// as the range filters nothing.
BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                         ULONG fl);
MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);
// Returns before the message is handled, so a pointer in mp1 or mp2 must outlive the caller's
// stack frame. WinSendMsg waits for the window procedure's answer and can therefore take the
// address of a local variable.
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window classes, creation and destruction
BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
// Returns the frame and stores the client in *phwndClient. The client's class must be registered
// first. Positioning and destruction go through the frame, as the client is its child and is sized
// and destroyed along with it.
HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                 PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                                 PHWND phwndClient);
// The parent clips and positions the window, while the owner receives its notifications; the two
// may differ. x and y give the bottom-left corner, measured from the parent's bottom-left corner.
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams);
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
// Returns the procedure that was in place. Keep it and pass on to it the messages the new
// procedure does not handle, or the window loses its former behaviour.
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A dialog procedure ends here and not in WinDefWindowProc, which knows nothing of dialog keys and
// results. Its default for WM_COMMAND dismisses the dialog, so a button that should leave the
// dialog open must be handled before this call.
MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
// WinDefAVioWindowProc is declared with the VIO calls (os2/vio.h).
LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

// Position, size, state and text
BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
// Answers in the window's own coordinates, so xLeft and yBottom are 0 and xRight and yTop are the
// size. WinQueryWindowPos gives the position relative to the parent.
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
// fCalcWindowCoords TRUE turns dialog units into window coordinates, FALSE does the reverse. With
// an average character width of 8 and a height of 16 pels, the point (40, 24) becomes 40 * 8 / 4 =
// 80 and 24 * 16 / 8 = 48.
BOOL APIENTRY WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);
BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);
BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
// cchBufferMax includes the terminating NUL, while WinQueryWindowTextLength does not count it. A
// buffer for the whole text therefore needs that length plus 1.
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd);
// Marks the area for a later WM_PAINT and draws nothing itself; a null rectangle means the whole
// window. Call WinUpdateWindow afterwards when the repaint must not wait for the message loop.
BOOL APIENTRY WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinUpdateWindow(HWND hwnd);
HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL APIENTRY WinEndPaint(HPS hps);
// With fClient TRUE a frame rectangle becomes the client rectangle inside it; with FALSE a wanted
// client rectangle becomes the frame around it, which is the way to size a window to its content.
BOOL APIENTRY WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);

// Relations
HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd);
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id);
HWND APIENTRY WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND APIENTRY WinQueryObjectWindow(HWND hwndDesktop);
BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent);
HENUM APIENTRY WinBeginEnumWindows(HWND hwnd);
HWND APIENTRY WinGetNextWindow(HENUM henum);
BOOL APIENTRY WinEndEnumWindows(HENUM henum);

// Focus and activation
BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop);
// The 0x8000 bit tells that the key is down and the 0x0001 bit that it is toggled. The state
// belongs to the message being handled, not to the keyboard at this instant.
LONG APIENTRY WinGetKeyState(HWND hwndDesktop, LONG vkey);

// Window words
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

// System values, pointers, sounds, errors
LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
// fLoad TRUE returns a copy that the caller may change and must release with WinDestroyPointer;
// FALSE returns the shared system pointer, which must not be destroyed.
HPOINTER APIENTRY WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad);
BOOL APIENTRY WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER APIENTRY WinQueryPointer(HWND hwndDesktop);
HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL APIENTRY WinDestroyPointer(HPOINTER hptr);
BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType);
// Reading the error also resets it, so keep the result in a variable if it is needed twice, and
// ask right after the failed call.
ERRORID APIENTRY WinGetLastError(HAB hab);

// Timers
ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// Resources: strings, menus, accelerators
LONG APIENTRY WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
HACCEL APIENTRY WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL APIENTRY WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL APIENTRY WinQueryAccelTable(HAB hab, HWND hwndFrame);
BOOL APIENTRY WinDestroyAccelTable(HACCEL haccel);
// On a match the WM_CHAR in *pqmsg is rewritten in place into the command message and TRUE is
// returned. The caller then has to use the changed message and not a copy taken before.
BOOL APIENTRY WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);

// Dialogs
ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams);
// Returns as soon as the dialog exists, whereas WinDlgBox loads it, runs it and destroys it. After
// this call WinProcessDlg runs the dialog modally, and WinDestroyWindow has to end it.
HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams);
ULONG APIENTRY WinProcessDlg(HWND hwndDlg);
// Hides the dialog and hands usResult to the waiting WinProcessDlg or WinDlgBox; it does not
// destroy it. A dialog from WinLoadDlg can thus still be asked for its control values before it is
// destroyed.
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
LONG APIENTRY WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem);
BOOL APIENTRY WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
// The return value tells whether the text was a number and *pResult holds the number, so an
// entered 0 can be told from invalid text. With fSigned FALSE, read the result as a USHORT.
BOOL APIENTRY WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned);
HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                             ULONG flStyle);

// Rectangles
BOOL APIENTRY WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
BOOL APIENTRY WinSetRectEmpty(HAB hab, PRECTL prcl);
BOOL APIENTRY WinCopyRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc);
BOOL APIENTRY WinIsRectEmpty(HAB hab, const RECTL* prcl);
BOOL APIENTRY WinEqualRect(HAB hab, const RECTL* prcl1, const RECTL* prcl2);
BOOL APIENTRY WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
// Moves each side outward: cx = 5 turns xLeft 10, xRight 20 into 5 and 25, so the width grows by
// 10. Negative values shrink the rectangle.
BOOL APIENTRY WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
// The left and bottom edges belong to the rectangle, the right and top edges do not: with corners
// (0, 0) and (10, 10) the point (0, 0) is inside and (10, 10) is outside. Adjacent rectangles thus
// share no point.
BOOL APIENTRY WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);
BOOL APIENTRY WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL APIENTRY WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);


// ---------------------------------------------------------------------------
// PM's convenience "macros", as inline functions so that a call may stand as
// a statement.
inline BOOL WinCheckMenuItem(HWND hwndMenu, USHORT usId, BOOL fCheck) {
  // TRUE beside the id extends the search to submenus, so the menu bar's handle is enough. The
  // mask MIA_CHECKED stays the same for both values of fCheck and only the new bit varies; a mask
  // of 0 would change nothing when clearing.
  return (BOOL)LONGFROMMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE),
                                     MPFROM2SHORT(MIA_CHECKED, fCheck ? MIA_CHECKED : 0)));
}
inline BOOL WinIsMenuItemChecked(HWND hwndMenu, USHORT usId) {
  // The query's mp2 is just a mask, so one number suffices here instead of a pair. The answer
  // holds the attribute bits under that mask, 0x2000 when checked, and != 0 turns it into TRUE or
  // FALSE.
  return LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(usId, TRUE), MPFROMLONG(MIA_CHECKED))) != 0;
}
inline BOOL WinEnableMenuItem(HWND hwndMenu, USHORT usId, BOOL fEnable) {
  // The attribute says disabled, so the sense is reversed: fEnable TRUE writes 0 under the
  // MIA_DISABLED mask, FALSE writes 0x4000. The check mark lies outside the mask and survives.
  return (BOOL)LONGFROMMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE),
                                     MPFROM2SHORT(MIA_DISABLED, fEnable ? 0 : MIA_DISABLED)));
}
inline BOOL WinIsMenuItemEnabled(HWND hwndMenu, USHORT usId) {
  return LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(usId, TRUE), MPFROMLONG(MIA_DISABLED))) == 0;
}
inline BOOL WinIsMenuItemValid(HWND hwndMenu, USHORT usId) {
  return (BOOL)LONGFROMMR(WinSendMsg(hwndMenu, MM_ISITEMVALID, MPFROM2SHORT(usId, TRUE), MPFROMLONG(FALSE)));
}
inline BOOL WinSetMenuItemText(HWND hwndMenu, USHORT usId, PCSZ psz) {
  // Unlike the attribute messages, this one takes the id alone, without a flag for submenus.
  return (BOOL)LONGFROMMR(WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(usId), MPFROMP(psz)));
}
inline BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable) {
  // WinWindowFromID looks among the direct children of hwndDlg, so the dialog's own handle is
  // needed here, not that of a group box or the owner.
  return WinEnableWindow(WinWindowFromID(hwndDlg, id), fEnable);
}
inline BOOL WinIsControlEnabled(HWND hwndDlg, ULONG id) { return WinIsWindowEnabled(WinWindowFromID(hwndDlg, id)); }
inline ULONG WinCheckButton(HWND hwndDlg, ULONG id, USHORT usCheckState) {
  // State 0 is unchecked, 1 checked and 2 the third state of BS_3STATE and BS_AUTO3STATE. The
  // result is the state before the change.
  return LONGFROMMR(WinSendDlgItemMsg(hwndDlg, id, BM_SETCHECK, MPFROMSHORT(usCheckState), MPVOID));
}
inline ULONG WinQueryButtonCheckstate(HWND hwndDlg, ULONG id) {
  return LONGFROMMR(WinSendDlgItemMsg(hwndDlg, id, BM_QUERYCHECK, MPVOID, MPVOID));
}
inline LONG WinInsertLboxItem(HWND hwndLbox, LONG index, PCSZ psz) {
  // index is a position from 0, LIT_END to append, or a LIT_SORT value to insert in order. The
  // result is the index the item got, or LIT_MEMERROR or LIT_ERROR, so with sorting use the result
  // to address the item afterwards.
  return (LONG)LONGFROMMR(WinSendMsg(hwndLbox, LM_INSERTITEM, MPFROMLONG(index), MPFROMP(psz)));
}
inline LONG WinQueryLboxCount(HWND hwndLbox) {
  return (LONG)LONGFROMMR(WinSendMsg(hwndLbox, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
}
inline LONG WinQueryLboxSelectedItem(HWND hwndLbox) {
  // The cast to SHORT restores the sign: "nothing selected" arrives as 0xFFFF in the low word and
  // becomes -1, equal to LIT_NONE. Without it the LONG would be 65535 and look like an index.
  return (SHORT)SHORT1FROMMR(WinSendMsg(hwndLbox, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
}
inline LONG WinDeleteLboxItem(HWND hwndLbox, LONG index) {
  // The answer is the number of items left. The items behind the deleted one move up by one, so a
  // loop that deletes several runs from the highest index down.
  return (LONG)LONGFROMMR(WinSendMsg(hwndLbox, LM_DELETEITEM, MPFROMLONG(index), MPVOID));
}

// ---------------------------------------------------------------------------
// Resource tables (this layer's extension; OS/2 bound them into the .exe).
//
// The program describes its resources as C++ aggregates and binds them once,
// first thing in its main, with KvrBindResources. Every call that takes a
// resource module (hmod) finds them there when hmod is NULLHANDLE. Texts are
// CP850; a tilde marks a mnemonic; "\t" in a menu text separates the key
// name shown at the right.

#define KVR_COUNT(array) ((ULONG)(sizeof(array) / sizeof((array)[0])))

// One control of a dialog template. Class is a WC_* constant or the name of a
// registered class. Position and size are in dialog units (x: a quarter of the
// average character width, y: an eighth of the character height), relative to
// the bottom-left corner of the dialog window, as in an OS/2 dialog template.
// An SS_ICON static's text "#n" names pointer resource n.
typedef struct _KVRCONTROL {
  PCSZ pszClass;
  // The number by which WinWindowFromID and the dialog item calls find the control, and which it
  // reports in WM_CONTROL or WM_COMMAND. Controls the program addresses need ids that are unique
  // within the dialog.
  ULONG id;
  PCSZ pszText;
  ULONG flStyle;  // WS_* | class style (BS_*, SS_* | DT_*, ES_*, LS_*, SBS_*)
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
} KVRCONTROL, *PKVRCONTROL;

// A dialog template: the dialog frame (title, FS_*/WS_* style, FCF_* frame
// controls such as FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER), its position
// and size in dialog units relative to its parent, and its controls in
// creation (and tab) order. The first BS_DEFAULT push button is the default.
typedef struct _KVRDLGTEMPLATE {
  ULONG id;
  PCSZ pszTitle;
  ULONG flStyle;
  ULONG flCreateFlags;
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
  const KVRCONTROL* pControls;
  // The number of elements behind pControls; take it with KVR_COUNT from the array itself, as a
  // pointer no longer knows the length. The other count fields of these tables follow the same
  // rule.
  ULONG cControls;
} KVRDLGTEMPLATE, *PKVRDLGTEMPLATE;

// One item of a menu; a submenu is another array of items (afStyle needs no
// MIS_SUBMENU: an item with pSubmenu is one). Separators: MIS_SEPARATOR with
// no text. A new column: MIS_BREAK or MIS_BREAKSEPARATOR on its first item.
typedef struct _KVRMENUITEM {
  USHORT id;
  PCSZ pszText;
  USHORT afStyle;      // MIS_*
  USHORT afAttribute;  // MIA_CHECKED, MIA_DISABLED
  // Null for an ordinary item; otherwise the array of the submenu, whose items may have submenus
  // in turn. The struct tag is written out because the typedef name KVRMENUITEM does not exist yet
  // inside its own definition.
  const struct _KVRMENUITEM* pSubmenu;
  ULONG cSubmenu;
} KVRMENUITEM, *PKVRMENUITEM;

// A menu bar: its items (each usually with a submenu). Choosing an item posts
// WM_COMMAND (MIS_SYSCOMMAND: WM_SYSCOMMAND, MIS_HELP: WM_HELP) with
// CMDSRC_MENU to the frame, which hands it to its client.
typedef struct _KVRMENU {
  ULONG id;
  const KVRMENUITEM* pItems;
  ULONG cItems;
} KVRMENU, *PKVRMENU;

// One accelerator table. The ACCEL entries carry the key and command; the id is what
// WinLoadAccelTable asks for, and a frame with FCF_ACCELTABLE looks for its own resource id here.
typedef struct _KVRACCELTABLE {
  ULONG id;
  const ACCEL* pAccels;
  ULONG cAccels;
} KVRACCELTABLE, *PKVRACCELTABLE;

// One entry of the string table, found by the id given to WinLoadString, which copies the text to
// the caller's buffer. The entries carry their own id, so numbers may have gaps.
typedef struct _KVRSTRING {
  ULONG id;
  PCSZ pszText;
} KVRSTRING, *PKVRSTRING;

// A pointer or icon drawn as rows of characters, the top row first: '.' or
// ' ' is transparent, '0'-'9' and 'A'-'F' are the 16 PC colours (0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark
// grey ... F white). All rows have cx characters.
typedef struct _KVRPOINTER {
  ULONG id;
  ULONG cx;
  ULONG cy;
  // cy pointers to strings of cx characters. The screen's y axis runs upward, while row 0 is the
  // top: row r belongs to height cy - 1 - r, so in a 32-row picture row 0 is drawn at 31.
  const PCSZ* papszRows;
} KVRPOINTER, *PKVRPOINTER;

// The root of the resource tables. The aggregates below it refer to each other by pointer, so the
// arrays, templates and texts they reach need the same lifetime as this structure; static storage
// provides it.
typedef struct _KVRRESOURCES {
  PCSZ pszProgramTitle;  // the task-list title a frame with FCF_TASKLIST and no title shows
  // An array of pointers to templates, unlike the menus, strings and other tables, which are
  // arrays of the structures themselves. Reading it takes one step more: ppDialogs[i]->id, but
  // pMenus[i].id.
  const KVRDLGTEMPLATE* const* ppDialogs;
  ULONG cDialogs;
  const KVRMENU* pMenus;
  ULONG cMenus;
  const KVRACCELTABLE* pAccelTables;
  ULONG cAccelTables;
  const KVRSTRING* pStrings;
  ULONG cStrings;
  const KVRPOINTER* pPointers;
  ULONG cPointers;
} KVRRESOURCES, *PKVRRESOURCES;

// Binds the program's resources (kept by reference: they must stay alive).
VOID APIENTRY KvrBindResources(const KVRRESOURCES* pResources);
