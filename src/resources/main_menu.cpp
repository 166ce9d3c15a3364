/*
 * Describes the program's whole menu bar as nested constant tables. Each popup is an array of
 * items, and the entry that opens it holds the array's address and length, so an inner array has
 * to be defined before the one that refers to it. The bar array collects the popups, and the menu
 * object at the end ties the bar to the main resource id. Key names after a tab in an item's text
 * are display only; the accelerator table makes the keys work by sending the same ids.
 */
#include "resources/journal_ids.h"
#include "resources/find_ids.h"
#include "resources/main_resources.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr USHORT kText = MIS_TEXT;
// Gives an item its mark when the menu is first built. The mark shows a setting and does not make
// it, so it has to agree with the state the program starts in.
constexpr USHORT kChecked = MIA_CHECKED;

// The fields are id, text, style, attributes, submenu array and its length. A separator uses only
// the style, and an item without a submenu ends in a null pointer and 0.
#define KVR_SEPARATOR {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0}
#define KVR_ITEM(id, text) {id, text, kText, 0, nullptr, 0}
#define KVR_CHECKED_ITEM(id, text) {id, text, kText, kChecked, nullptr, 0}
// Pass the array itself as items, not a pointer to it, because its length is taken here as well.
// An item added to a popup is then counted without a change to the entry that opens it.
#define KVR_SUBMENU(id, text, items) {id, text, kText, 0, items, KVR_COUNT(items)}

// ---- File ----
const KVRMENUITEM kPrintBufferItems[] = {
    KVR_ITEM(IDM_PRINT_TO_PRINTER, "Print to ~Printer"),
    KVR_ITEM(IDM_PRINT_TO_FILE, "Print to ~File"),
};
// The letter after each tilde is the key that picks the item while the popup is open. The letters
// here are P, W, F, B, L, J and X, and a new item should take one that is still free.
const KVRMENUITEM kFileItems[] = {
    KVR_SUBMENU(IDM_PRINT_BUFFER_MENU, "~Print Buffer", kPrintBufferItems),
    KVR_ITEM(IDM_WRITE_BACK_SECTOR, "~Write back sector"),
    KVR_ITEM(IDM_WRITE_FILE_ELEMENT, "Write ~File element"),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_SAVE_BUFFER, "Save ~Buffer as..."),
    KVR_ITEM(IDM_LOAD_BUFFER, "~Load Buffer from..."),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_JOURNAL, "~Journal..."),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_EXIT, "E~xit...\tF3"),
};

// ---- Select ----
const KVRMENUITEM kSelectItems[] = {
    KVR_ITEM(IDM_ABSOLUTE_SECTOR, "absolute ~Sector..."),
    KVR_ITEM(IDM_ABSOLUTE_CYLINDER, "absolute ~Cylinder..."),
    KVR_ITEM(IDM_HEAD, "~Head..."),
    KVR_ITEM(IDM_BOOT_SECTOR, "partition ~Boot sector..."),
    KVR_ITEM(IDM_FIRST_FAT, "~1st Fat...(FAT)"),
    KVR_ITEM(IDM_SECOND_FAT, "~2nd Fat...(FAT)"),
    KVR_ITEM(IDM_ROOT_DIRECTORY, "~Root directory...(FAT)"),
    KVR_ITEM(IDM_CLUSTER, "~DOS/CP Cluster(FAT)"),
    {IDM_FSINFO_SECTOR, "FS~Info...(FAT32)", kText, MIA_DISABLED, nullptr, 0},
    {IDM_BACKUP_BOOT_SECTOR, "Bac~kup boot...(FAT32)", kText, MIA_DISABLED, nullptr, 0},
    KVR_ITEM(IDM_RELATIVE_SECTOR, "D~OS/CP Relative sector"),
    KVR_ITEM(IDM_FILE_POINTER, "~File pointer..."),
    KVR_ITEM(IDM_GO_TO_OFFSET, "~Go to offset...\tCtrl+G"),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_FIND, "F~ind...\tCtrl+F"),
    KVR_ITEM(IDM_FIND_NEXT, "Find ~next\tF4"),
    KVR_ITEM(IDM_FIND_PREVIOUS, "Find ~previous\tShift+F4"),
};

// ---- Drive ~A ... Drive ~Z, in three columns (a new one at J and at S),
// ending with an empty inactive line. Map and Edit > Volume share the layout.
#define KVR_DRIVE(base, index, letter) {static_cast<USHORT>((base) + (index)), "Drive ~" #letter, kText, 0, nullptr, 0}
// MIS_BREAKSEPARATOR starts a new column at this item and draws a line between the columns. In all
// else it matches KVR_DRIVE, so the id still follows from the index.
#define KVR_DRIVE_COLUMN(base, index, letter) \
  {static_cast<USHORT>((base) + (index)), "Drive ~" #letter, kText | MIS_BREAKSEPARATOR, 0, nullptr, 0}
// Drive letters map to ids by their place in the alphabet: A is base + 0, C is base + 2, Z is base
// + 25. The 26 ids from base on therefore belong to this list. The columns hold A to I, J to R and
// S to Z, nine, nine and eight items, and the inactive last line brings the third to nine as well.
// Being MIS_STATIC, it cannot be chosen.
#define KVR_DRIVE_LIST(base)                                                                        \
  KVR_DRIVE(base, 0, A), KVR_DRIVE(base, 1, B), KVR_DRIVE(base, 2, C), KVR_DRIVE(base, 3, D),       \
      KVR_DRIVE(base, 4, E), KVR_DRIVE(base, 5, F), KVR_DRIVE(base, 6, G), KVR_DRIVE(base, 7, H),   \
      KVR_DRIVE(base, 8, I), KVR_DRIVE_COLUMN(base, 9, J), KVR_DRIVE(base, 10, K),                  \
      KVR_DRIVE(base, 11, L), KVR_DRIVE(base, 12, M), KVR_DRIVE(base, 13, N), KVR_DRIVE(base, 14, O), \
      KVR_DRIVE(base, 15, P), KVR_DRIVE(base, 16, Q), KVR_DRIVE(base, 17, R),                       \
      KVR_DRIVE_COLUMN(base, 18, S), KVR_DRIVE(base, 19, T), KVR_DRIVE(base, 20, U),                \
      KVR_DRIVE(base, 21, V), KVR_DRIVE(base, 22, W), KVR_DRIVE(base, 23, X), KVR_DRIVE(base, 24, Y), \
      KVR_DRIVE(base, 25, Z), {0, "", kText | MIS_STATIC, MIA_DISABLED, nullptr, 0}

// Expands to 27 entries, the 26 drives and the blank line. "Drive C" sends IDM_MAP_DRIVE_A + 2.
const KVRMENUITEM kMapItems[] = {KVR_DRIVE_LIST(IDM_MAP_DRIVE_A)};

// ---- View ----
const KVRMENUITEM kDiskFormatItems[] = {
    KVR_ITEM(IDM_DISK_FORMAT_0 + 0, "Disk ~0"),
    KVR_ITEM(IDM_DISK_FORMAT_0 + 1, "Disk ~1"),
    KVR_ITEM(IDM_DISK_FORMAT_0 + 2, "Disk ~2"),
    KVR_ITEM(IDM_DISK_FORMAT_0 + 3, "Disk ~3"),
};
// The disks count up from IDM_SURFACE_DISK_0, so the disk number is the id less that base. The
// diskettes have ids of their own and do not take part in this sum.
const KVRMENUITEM kSurfaceItems[] = {
    KVR_ITEM(IDM_SURFACE_DISKETTE_A, "Diskette ~A"),
    KVR_ITEM(IDM_SURFACE_DISKETTE_B, "Diskette ~B"),
    KVR_ITEM(IDM_SURFACE_DISK_0 + 0, "Disk ~0"),
    KVR_ITEM(IDM_SURFACE_DISK_0 + 1, "Disk ~1"),
    KVR_ITEM(IDM_SURFACE_DISK_0 + 2, "Disk ~2"),
    KVR_ITEM(IDM_SURFACE_DISK_0 + 3, "Disk ~3"),
};
const KVRMENUITEM kViewItems[] = {
    KVR_SUBMENU(IDM_DISK_FORMAT_MENU, "~Disk Format", kDiskFormatItems),
    KVR_ITEM(IDM_PARTITIONS, "~Partitions"),
    KVR_ITEM(IDM_EXTENDED_PARTITIONS, "~Extended Partitions"),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_RECHECK_DRIVES, "~Re-check Drives"),
    KVR_SUBMENU(IDM_SURFACE_MENU, "~Surface analysis", kSurfaceItems),
};

// ---- Edit ----
const KVRMENUITEM kEditDiskItems[] = {
    KVR_ITEM(IDM_EDIT_DISK_0 + 0, "Disk ~0"),
    KVR_ITEM(IDM_EDIT_DISK_0 + 1, "Disk ~1"),
    KVR_ITEM(IDM_EDIT_DISK_0 + 2, "Disk ~2"),
    KVR_ITEM(IDM_EDIT_DISK_0 + 3, "Disk ~3"),
};
// The same letters and offsets as the Map list on another base, so "Drive C" here sends
// IDM_EDIT_VOLUME_A + 2 and the two commands stay apart.
const KVRMENUITEM kEditVolumeItems[] = {KVR_DRIVE_LIST(IDM_EDIT_VOLUME_A)};
const KVRMENUITEM kEditItems[] = {
    KVR_SUBMENU(IDM_EDIT_DISK_MENU, "~Disk", kEditDiskItems),
    KVR_SUBMENU(IDM_EDIT_VOLUME_MENU, "~Volume", kEditVolumeItems),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_EDIT_FILE, "~File"),
    // Typed changes of the active buffer (Ctrl+Z, Ctrl+Y; the items name no
    // key, so that the menu keeps its width beside its submenus).
    KVR_SEPARATOR,
    KVR_ITEM(IDM_UNDO_TYPING, "~Undo"),
    KVR_ITEM(IDM_REDO_TYPING, "~Redo"),
};

// ---- Zap ----
const KVRMENUITEM kZapItems[] = {
    KVR_ITEM(IDM_ERASE_DISKETTE_A, "Erase Diskette ~A"),
    KVR_ITEM(IDM_ERASE_DISKETTE_B, "Erase Diskette ~B"),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_SAVE_LABEL, "~Save label"),
};

// ---- Options ----
const KVRMENUITEM kSectorSizeItems[] = {
    KVR_ITEM(IDM_SECTOR_SIZE_1024, "~1024"),
    KVR_CHECKED_ITEM(IDM_SECTOR_SIZE_512, "~512"),
    KVR_ITEM(IDM_SECTOR_SIZE_256, "~256"),
    KVR_ITEM(IDM_SECTOR_SIZE_128, "~128"),
};
// The separators fence off sets of alternatives. FullSector, Printable and 1st Buffer each start
// as the marked one of their set, as 512 does in the sector size popup. "Not ~Dos Format" shares a
// section with the sector sizes but starts without a mark.
const KVRMENUITEM kOptionsItems[] = {
    KVR_ITEM(IDM_COLOR, "~Color..."),
    KVR_SEPARATOR,
    KVR_CHECKED_ITEM(IDM_FULL_SECTOR, "~FullSector"),
    KVR_ITEM(IDM_HALF_SECTOR, "~HalfSector"),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_SELECT_FONT, "Select ~Font"),
    KVR_SEPARATOR,
    KVR_CHECKED_ITEM(IDM_PRINTABLE, "~Printable"),
    KVR_ITEM(IDM_NORMAL, "~Normal"),
    KVR_ITEM(IDM_EBCDIC, "~EBCDIC"),
    KVR_SEPARATOR,
    KVR_SUBMENU(IDM_SECTOR_SIZE_MENU, "~Sector size", kSectorSizeItems),
    KVR_ITEM(IDM_NOT_DOS_FORMAT, "Not ~Dos Format"),
    KVR_SEPARATOR,
    KVR_CHECKED_ITEM(IDM_FIRST_BUFFER, "~1st Buffer"),
    KVR_ITEM(IDM_SECOND_BUFFER, "~2nd Buffer"),
};

// ---- Help ----
const KVRMENUITEM kHelpItems[] = {
    KVR_ITEM(IDM_HELP, "~Help"),
    KVR_ITEM(IDM_HELP_WARNING, "~Warning"),
    KVR_ITEM(IDM_HELP_KEYS, "~Keys"),
    KVR_ITEM(IDM_HELP_VIEW_SECTOR, "~View sector"),
    KVR_ITEM(IDM_HELP_EDIT_SECTOR, "~Edit sector"),
    KVR_ITEM(IDM_HELP_MAP_DISK, "~Map disk"),
    KVR_ITEM(IDM_HELP_BUFFERS, "~Buffers"),
    KVR_ITEM(IDM_HELP_SURFACE, "~Surface Analysis"),
    KVR_ITEM(IDM_HELP_SECTOR_SIZE, "Sector si~Ze"),
    KVR_ITEM(IDM_HELP_NOTICE, "~Notice"),
    KVR_SEPARATOR,
    KVR_ITEM(IDM_HELP_SUPPORT, "Sup~port"),
    KVR_ITEM(IDM_ABOUT, "~About..."),
};

// ---- the bar; Help stands at its right end ----
const KVRMENUITEM kBarItems[] = {
    KVR_SUBMENU(IDM_FILE_MENU, "~File", kFileItems),
    KVR_SUBMENU(IDM_SELECT_MENU, "~Select", kSelectItems),
    KVR_SUBMENU(IDM_MAP_MENU, "~Map", kMapItems),
    KVR_SUBMENU(IDM_VIEW_MENU, "~View", kViewItems),
    KVR_SUBMENU(IDM_EDIT_MENU, "~Edit", kEditItems),
    KVR_SUBMENU(IDM_ZAP_MENU, "~Zap", kZapItems),
    KVR_SUBMENU(IDM_OPTIONS_MENU, "~Options", kOptionsItems),
    {IDM_HELP_MENU, "~Help", kText | MIS_HELP, 0, kHelpItems, KVR_COUNT(kHelpItems)},
};

}  // namespace

// Carries the same resource id as the accelerator table, because a standard frame window loads its
// menu and its accelerators under one id. Changing it here alone would part the two.
const KVRMENU mainMenu = {kMainResources, kBarItems, KVR_COUNT(kBarItems)};

}  // namespace kelvor
