/*
 * Defines constant tables for menus, accelerators, dialogs, a string and a pointer, and registers
 * them all with a single KvrBindResources call. The tables nest by address: menu items point to
 * submenu arrays, templates point to control arrays, and kResources points to the outer tables, so
 * an inner array has to be defined before the table that uses it. Array lengths come from
 * KVR_COUNT, so adding an entry needs no count changed by hand. The tables have static storage, so
 * their addresses stay valid after BindTestResources returns.
 */
#include "test_resources.h"

namespace pmtest {
namespace {

// The tilde marks the mnemonic letter, and the text after the tab is only a label: the F3 key
// itself is bound in kAccels, to the same command.
const KVRMENUITEM kFileMenu[] = {
    {kCmdOpen, "~Open", MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {kCmdExit, "E~xit\tF3", MIS_TEXT, 0, nullptr, 0},
};
const KVRMENUITEM kSectorSizeMenu[] = {
    {kCmd1024, "~1024", MIS_TEXT, 0, nullptr, 0},
    {kCmd512, "~512", MIS_TEXT, MIA_CHECKED, nullptr, 0},
};
const KVRMENUITEM kOptionsMenu[] = {
    {kCmdFullSector, "~FullSector", MIS_TEXT, MIA_CHECKED, nullptr, 0},
    {4294, "~Sector size", MIS_TEXT, 0, kSectorSizeMenu, KVR_COUNT(kSectorSizeMenu)},
};
const KVRMENUITEM kBar[] = {
    {4100, "~File", MIS_TEXT, 0, kFileMenu, KVR_COUNT(kFileMenu)},
    {4101, "~Options", MIS_TEXT, 0, kOptionsMenu, KVR_COUNT(kOptionsMenu)},
};
// Drive A to Z in three columns: new columns at J (with a line) and S.
#define DRIVE(letter, style) {static_cast<USHORT>(kCmdDriveA + (#letter[0] - 'A')), "Drive ~" #letter, style, 0, nullptr, 0}
// Ids follow the letter, not the position: J is 4610 + 9 = 4619 and S is 4610 + 18 = 4628. The
// breaks give columns of 9, 9 and 8 drives.
const KVRMENUITEM kDriveMenu[] = {
    DRIVE(A, MIS_TEXT), DRIVE(B, MIS_TEXT), DRIVE(C, MIS_TEXT), DRIVE(D, MIS_TEXT), DRIVE(E, MIS_TEXT),
    DRIVE(F, MIS_TEXT), DRIVE(G, MIS_TEXT), DRIVE(H, MIS_TEXT), DRIVE(I, MIS_TEXT),
    DRIVE(J, MIS_TEXT | MIS_BREAKSEPARATOR), DRIVE(K, MIS_TEXT), DRIVE(L, MIS_TEXT), DRIVE(M, MIS_TEXT),
    DRIVE(N, MIS_TEXT), DRIVE(O, MIS_TEXT), DRIVE(P, MIS_TEXT), DRIVE(Q, MIS_TEXT), DRIVE(R, MIS_TEXT),
    DRIVE(S, MIS_TEXT | MIS_BREAK), DRIVE(T, MIS_TEXT), DRIVE(U, MIS_TEXT), DRIVE(V, MIS_TEXT),
    DRIVE(W, MIS_TEXT), DRIVE(X, MIS_TEXT), DRIVE(Y, MIS_TEXT), DRIVE(Z, MIS_TEXT),
};
#undef DRIVE
const KVRMENUITEM kHelpMenu[] = {{kCmdHelpIndex, "Help ~index", MIS_TEXT, 0, nullptr, 0}};
// The help item stands second of three, so its place in the table differs from a place at the end
// of the bar. kFileMenu is shared with kBar, so a change to it shows in both.
const KVRMENUITEM kColumnsBar[] = {
    {4600, "~Map", MIS_TEXT, 0, kDriveMenu, KVR_COUNT(kDriveMenu)},
    {4601, "~Help", MIS_TEXT | MIS_HELP, 0, kHelpMenu, KVR_COUNT(kHelpMenu)},
    {4100, "~File", MIS_TEXT, 0, kFileMenu, KVR_COUNT(kFileMenu)},
};
const KVRMENU kMenus[] = {{kMainId, kBar, KVR_COUNT(kBar)}, {kColumnsId, kColumnsBar, KVR_COUNT(kColumnsBar)}};

const ACCEL kAccels[] = {
    {AF_CHAR | AF_CONTROL, 'n', kCmdNextSector},
    {AF_VIRTUALKEY, VK_F3, kCmdExit},
};
const KVRACCELTABLE kAccelTables[] = {{kMainId, kAccels, KVR_COUNT(kAccels)}};

// The four numbers are x, y, width and height in dialog units, with y counted from the bottom: OK
// at 4 is in the lowest row, and the name row at 70 ends at 78, inside the height of 84. The order
// of the entries is also the tab order.
const KVRCONTROL kDialogControls[] = {
    {WC_STATIC, 20, "~Name:", SS_TEXT | DT_LEFT | DT_MNEMONIC | WS_VISIBLE, 4, 70, 40, 8},
    {WC_ENTRYFIELD, kFieldId, "", ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 48, 70, 80, 8},
    {WC_BUTTON, kCheckId, "~Save label", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 4, 56, 80, 10},
    {WC_LISTBOX, kListId, "", WS_TABSTOP | WS_VISIBLE, 4, 22, 120, 30},
    {WC_BUTTON, DID_OK, "~OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 4, 4, 40, 14},
    {WC_BUTTON, DID_CANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 50, 4, 40, 14},
};
const KVRDLGTEMPLATE kDialog = {kDialogId, "Test dialog", FS_DLGBORDER | WS_VISIBLE,
                                FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 20, 20, 140, 84,
                                kDialogControls, KVR_COUNT(kDialogControls)};
// A box that closes on a click anywhere: a borderless push button covering
// it, first in the template, with a text over it.
const KVRCONTROL kWholeBoxControls[] = {
    {WC_BUTTON, kWholeButtonId, "", BS_PUSHBUTTON | BS_DEFAULT | BS_NOBORDER | WS_VISIBLE, 0, 0, 120, 60},
    {WC_STATIC, kWholeBoxTextId, "MMMMMMMM", SS_TEXT | DT_CENTER | WS_VISIBLE, 10, 30, 100, 16},
};
// Its size of 120 by 60 has to match that of the button in kWholeBoxControls, or part of the box
// would not be covered.
const KVRDLGTEMPLATE kWholeBox = {kWholeBoxDialogId, "Whole box", FS_DLGBORDER | WS_VISIBLE,
                                  FCF_TITLEBAR | FCF_DLGBORDER, 20, 20, 120, 60,
                                  kWholeBoxControls, KVR_COUNT(kWholeBoxControls)};
const KVRDLGTEMPLATE* const kDialogs[] = {&kDialog, &kWholeBox};

const KVRSTRING kStrings[] = {{4809, "Print in Progress - Repeat Request"}};

// Four rows of four characters, matching the 4, 4 in kPointers; a change of size has to be made in
// both.
const PCSZ kIconRows[] = {"F..F", ".44.", ".44.", "F..F"};
const KVRPOINTER kPointers[] = {{kMainId, 4, 4, kIconRows}};

// Filled by position, with each table followed by its count, so the order has to stay that of the
// KVRRESOURCES fields.
const KVRRESOURCES kResources = {
    "KELVOR TEST",         kDialogs, KVR_COUNT(kDialogs), kMenus,   KVR_COUNT(kMenus), kAccelTables,
    KVR_COUNT(kAccelTables), kStrings, KVR_COUNT(kStrings), kPointers, KVR_COUNT(kPointers)};

}  // namespace

void BindTestResources() { KvrBindResources(&kResources); }

}  // namespace pmtest
