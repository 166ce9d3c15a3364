// Resource numbers of KELVOR: the menu commands, the windows of the main
// window, the dialog templates and their controls.
#pragma once

namespace kelvor {

// The main window's resources: menu, accelerator table, program pointer.
inline constexpr unsigned short kMainResources = 4196;

// ---- menu bar: the submenus themselves ----
inline constexpr unsigned short IDM_FILE_MENU = 4201;
// The submenu numbers are not one unbroken run: 4207 and 4208, between Zap and Options, are the
// commands IDM_HELP and IDM_EDIT_FILE.
inline constexpr unsigned short IDM_SELECT_MENU = 4202;
inline constexpr unsigned short IDM_MAP_MENU = 4203;  // "~Map"
inline constexpr unsigned short IDM_VIEW_MENU = 4204;
inline constexpr unsigned short IDM_EDIT_MENU = 4205;
inline constexpr unsigned short IDM_ZAP_MENU = 4206;
inline constexpr unsigned short IDM_OPTIONS_MENU = 4209;
inline constexpr unsigned short IDM_HELP_MENU = 4210;
// From here to 4216 are the submenus inside other submenus, numbered in one run whatever their
// parent.
inline constexpr unsigned short IDM_PRINT_BUFFER_MENU = 4211;  // File > "~Print Buffer"
inline constexpr unsigned short IDM_DISK_FORMAT_MENU = 4212;   // View > "~Disk Format"
inline constexpr unsigned short IDM_SURFACE_MENU = 4213;       // View > "~Surface analysis"
inline constexpr unsigned short IDM_EDIT_DISK_MENU = 4214;     // Edit > "~Disk"
inline constexpr unsigned short IDM_EDIT_VOLUME_MENU = 4215;   // Edit > "~Volume"
inline constexpr unsigned short IDM_SECTOR_SIZE_MENU = 4216;   // Options > "~Sector size"

// ---- File ----
inline constexpr unsigned short IDM_PRINT_TO_PRINTER = 4198;
// Lies in the small gap between the last map drive, 4255, and the first edit volume, 4260; neither
// range can grow far without meeting it.
inline constexpr unsigned short IDM_PRINT_TO_FILE = 4257;
inline constexpr unsigned short IDM_WRITE_BACK_SECTOR = 4409;
inline constexpr unsigned short IDM_WRITE_FILE_ELEMENT = 4412;
inline constexpr unsigned short IDM_SAVE_BUFFER = 4426;
inline constexpr unsigned short IDM_LOAD_BUFFER = 4427;
// Shares its neighbourhood with IDM_COLOR, 4199, and the File submenu, 4201, so the number says
// nothing about the menu a command belongs to.
inline constexpr unsigned short IDM_EXIT = 4200;

// ---- Select ----
inline constexpr unsigned short IDM_ABSOLUTE_SECTOR = 4286;
inline constexpr unsigned short IDM_ABSOLUTE_CYLINDER = 4292;
inline constexpr unsigned short IDM_HEAD = 4293;
inline constexpr unsigned short IDM_BOOT_SECTOR = 4414;
inline constexpr unsigned short IDM_FIRST_FAT = 4415;
inline constexpr unsigned short IDM_SECOND_FAT = 4416;
inline constexpr unsigned short IDM_ROOT_DIRECTORY = 4417;
inline constexpr unsigned short IDM_RELATIVE_SECTOR = 4418;
inline constexpr unsigned short IDM_CLUSTER = 4419;
// One below IDM_BOOT_SECTOR, and outside the run 4414-4419 that the boot sector, FATs, root
// directory, relative sector and cluster form.
inline constexpr unsigned short IDM_FILE_POINTER = 4413;
// The commands numbered from 6005 up stand apart from the 4000s: this one, undo and redo at 6006
// and 6007, and the FAT32 pair at 6010 and 6011.
inline constexpr unsigned short IDM_GO_TO_OFFSET = 6005;  // "~Go to offset...", a byte offset of the target
// The FAT32 landmarks, enabled only on a FAT32 volume that has them.
inline constexpr unsigned short IDM_FSINFO_SECTOR = 6010;
inline constexpr unsigned short IDM_BACKUP_BOOT_SECTOR = 6011;

// ---- Map: Drive A ... Drive Z ----
inline constexpr unsigned short IDM_MAP_DRIVE_A = 4230;  // + letter index, to 4255

// ---- View ----
inline constexpr unsigned short IDM_DISK_FORMAT_0 = 4220;  // + disk number, to 4223
inline constexpr unsigned short IDM_PARTITIONS = 4403;
inline constexpr unsigned short IDM_EXTENDED_PARTITIONS = 4404;
inline constexpr unsigned short IDM_RECHECK_DRIVES = 4827;
inline constexpr unsigned short IDM_SURFACE_DISKETTE_A = 4328;
inline constexpr unsigned short IDM_SURFACE_DISKETTE_B = 4329;
// The range starts right after ID_BACKGROUND_RED, 4314. The diskettes are not part of it, so a
// disk number cannot be turned into a diskette command by counting on.
inline constexpr unsigned short IDM_SURFACE_DISK_0 = 4315;  // + disk number, to 4318

// ---- Edit ----
inline constexpr unsigned short IDM_EDIT_DISK_0 = 4225;      // + disk number, to 4228
// Drive C is 4260 + 2 = 4262. The range is full at Z, since 4286 is already IDM_ABSOLUTE_SECTOR.
inline constexpr unsigned short IDM_EDIT_VOLUME_A = 4260;    // + letter index, to 4285
// A single command with no index, numbered among the submenus and not beside the disk and volume
// ranges.
inline constexpr unsigned short IDM_EDIT_FILE = 4208;
inline constexpr unsigned short IDM_UNDO_TYPING = 6006;  // Edit > "~Undo": the last typed change taken back
inline constexpr unsigned short IDM_REDO_TYPING = 6007;  // Edit > "~Redo": the change undone last brought back

// ---- Zap ----
inline constexpr unsigned short IDM_ERASE_DISKETTE_A = 4421;
// The diskette pair is followed directly by IDM_SAVE_LABEL, 4423, so there is no room for a third
// drive letter.
inline constexpr unsigned short IDM_ERASE_DISKETTE_B = 4422;
inline constexpr unsigned short IDM_SAVE_LABEL = 4423;

// ---- Options ----
inline constexpr unsigned short IDM_COLOR = 4199;
inline constexpr unsigned short IDM_FULL_SECTOR = 4290;
// Directly followed by IDM_ABSOLUTE_CYLINDER, 4292, which belongs to the Select menu; a range test
// on the two sector views must stop here.
inline constexpr unsigned short IDM_HALF_SECTOR = 4291;
inline constexpr unsigned short IDM_SELECT_FONT = 4400;
inline constexpr unsigned short IDM_PRINTABLE = 4401;
// The same number as ID_FONT_CAPTION, as IDM_PARTITIONS is the same as ID_FONT_LIST. One is a menu
// command and the other a dialog's control, so a handler must know which window the number came
// from.
inline constexpr unsigned short IDM_NORMAL = 4402;
inline constexpr unsigned short IDM_EBCDIC = 4843;
// The sizes do not form a run: 1024 is 4295 while 512, 256 and 128 are 4396-4398. Compare with the
// names; a size cannot be had by counting from this number.
inline constexpr unsigned short IDM_SECTOR_SIZE_1024 = 4295;
inline constexpr unsigned short IDM_SECTOR_SIZE_512 = 4396;
inline constexpr unsigned short IDM_SECTOR_SIZE_256 = 4397;
inline constexpr unsigned short IDM_SECTOR_SIZE_128 = 4398;
inline constexpr unsigned short IDM_NOT_DOS_FORMAT = 4428;
// The two buffers are followed by IDM_SAVE_BUFFER and IDM_LOAD_BUFFER, 4426 and 4427, which are
// File commands and not further buffers.
inline constexpr unsigned short IDM_FIRST_BUFFER = 4424;
inline constexpr unsigned short IDM_SECOND_BUFFER = 4425;

// ---- Help ----
inline constexpr unsigned short IDM_HELP = 4207;
// The help topics from 4828 to 4834 are listed here out of numeric order, and the keys, notice and
// support topics lie outside that run.
inline constexpr unsigned short IDM_HELP_WARNING = 4833;
inline constexpr unsigned short IDM_HELP_KEYS = 4431;
inline constexpr unsigned short IDM_HELP_VIEW_SECTOR = 4828;
inline constexpr unsigned short IDM_HELP_EDIT_SECTOR = 4829;
inline constexpr unsigned short IDM_HELP_MAP_DISK = 4830;
inline constexpr unsigned short IDM_HELP_BUFFERS = 4831;
inline constexpr unsigned short IDM_HELP_SURFACE = 4832;
inline constexpr unsigned short IDM_HELP_SECTOR_SIZE = 4834;
inline constexpr unsigned short IDM_HELP_NOTICE = 4838;
inline constexpr unsigned short IDM_HELP_SUPPORT = 4788;
inline constexpr unsigned short IDM_ABOUT = 4407;

// ---- the main window's children ----
inline constexpr unsigned short ID_STATUS_WINDOW = 4825;
// The first three pairs put next on the even number and previous on the odd one after it. The
// other five buttons have no such pairing.
inline constexpr unsigned short ID_BUTTON_NEXT_SECTOR = 4742;  // the eleven buttons: 4742-4752
inline constexpr unsigned short ID_BUTTON_PREVIOUS_SECTOR = 4743;
inline constexpr unsigned short ID_BUTTON_NEXT_CLUSTER = 4744;
inline constexpr unsigned short ID_BUTTON_PREVIOUS_CLUSTER = 4745;
inline constexpr unsigned short ID_BUTTON_NEXT_ENTRY = 4746;
inline constexpr unsigned short ID_BUTTON_PREVIOUS_ENTRY = 4747;
inline constexpr unsigned short ID_BUTTON_ROOT = 4748;
inline constexpr unsigned short ID_BUTTON_MAP = 4749;
inline constexpr unsigned short ID_BUTTON_ASSIST = 4750;
inline constexpr unsigned short ID_BUTTON_SELECT = 4751;
inline constexpr unsigned short ID_BUTTON_CTRL_T = 4752;
// Not one of the buttons: a loop over 4742-4752 does not reach it.
inline constexpr unsigned short ID_RETURN_BAR = 4777;

// ---- message boxes (warning 4753, notice 4756, question 4763) ----
inline constexpr unsigned short IDD_WARNING_BOX = 4753;
// This dialog's number falls between the control numbers 4755 and 4757 of the boxes, so the
// controls cannot be taken as one run from 4754 to 4759.
inline constexpr unsigned short IDD_NOTICE_BOX = 4756;
inline constexpr unsigned short IDD_QUESTION_BOX = 4763;
inline constexpr unsigned short ID_BOX_UPPER_TEXT = 4754;
inline constexpr unsigned short ID_BOX_LOWER_TEXT = 4755;
// The value of DID_OK in Presentation Manager.
inline constexpr unsigned short ID_BOX_WHOLE_BUTTON = 1;  // the push button covering a warning or notice
// Yes and No have the values of MBID_YES and MBID_NO in Presentation Manager.
inline constexpr unsigned short ID_BOX_YES = 6;
inline constexpr unsigned short ID_BOX_NO = 7;
inline constexpr unsigned short ID_BOX_PROGRAM_ICON = 4757;
inline constexpr unsigned short ID_BOX_SYSTEM_ICON = 4758;
inline constexpr unsigned short ID_BOX_KEY_LINE = 4759;

// ---- the error-mode dialog ----
inline constexpr unsigned short IDD_ERROR_MODE = 4839;
inline constexpr unsigned short ID_ERROR_MODE_IGNORE = 4840;
inline constexpr unsigned short ID_ERROR_MODE_CANCEL = 4841;
inline constexpr unsigned short ID_ERROR_MODE_DISPLAY = 4842;
// The run of controls skips 4843, which is the menu command IDM_EBCDIC.
inline constexpr unsigned short ID_ERROR_MODE_LINE = 4844;
inline constexpr unsigned short ID_ERROR_MODE_ICON = 4845;
inline constexpr unsigned short ID_ERROR_MODE_FOOTER = 4846;

// ---- the "Non Dos Format" dialog ----
inline constexpr unsigned short IDD_NON_DOS_FORMAT = 4363;
inline constexpr unsigned short ID_NON_DOS_HEADS = 4364;
inline constexpr unsigned short ID_NON_DOS_SECTORS_PER_TRACK = 4365;
inline constexpr unsigned short ID_NON_DOS_SECTOR_SIZE = 4366;
// Equal to DID_OK, so the button stands outside the run 4364-4371 of the dialog's other controls.
inline constexpr unsigned short ID_NON_DOS_OK = 1;
inline constexpr unsigned short ID_NON_DOS_CAPTION = 4367;
inline constexpr unsigned short ID_NON_DOS_HEADS_LABEL = 4368;
inline constexpr unsigned short ID_NON_DOS_SECTORS_LABEL = 4369;
inline constexpr unsigned short ID_NON_DOS_SIZE_LABEL = 4370;
inline constexpr unsigned short ID_NON_DOS_NOTE = 4371;

// ---- the value-entry dialog ----
inline constexpr unsigned short IDD_VALUE_ENTRY = 4727;
// This and the next number equal DID_OK and DID_CANCEL, as do the button pairs of the colour and
// font dialogs.
inline constexpr unsigned short ID_VALUE_OK = 1;
inline constexpr unsigned short ID_VALUE_CANCEL = 2;
inline constexpr unsigned short ID_VALUE_HEX_NOTE = 4728;
inline constexpr unsigned short ID_VALUE_PROMPT = 4729;
inline constexpr unsigned short ID_VALUE_FIELD = 4730;
inline constexpr unsigned short ID_VALUE_ICON = 4731;
// ---- the panel dialog (help panels, volume information) and the About box ----
// Neither template has a number of its own: these are the program's choice.
inline constexpr unsigned short IDD_PANEL = 4860;
inline constexpr unsigned short ID_PANEL_WHOLE_BUTTON = 1;  // the push button covering the panel
// Row n is this number plus n. The key line takes 4875, directly after row 12, so a fourteenth row
// would have the key line's number.
inline constexpr unsigned short ID_PANEL_FIRST_ROW = 4862;  // rows 0-12: 4862-4874
// Must agree with the rows in the panel's template, where the last one, row 12, is written out
// separately.
inline constexpr unsigned short kPanelRows = 13;
inline constexpr unsigned short ID_PANEL_KEY_LINE = 4875;
inline constexpr unsigned short ID_PANEL_PROGRAM_ICON = 4876;
inline constexpr unsigned short ID_PANEL_SYSTEM_ICON = 4877;
// Lies between the panel's number and its first row, so the rows begin at 4862 and not right after
// IDD_PANEL.
inline constexpr unsigned short IDD_ABOUT = 4861;
inline constexpr unsigned short ID_ABOUT_OK = 1;
inline constexpr unsigned short ID_ABOUT_ICON = 4878;
inline constexpr unsigned short ID_ABOUT_NAME = 4879;
inline constexpr unsigned short ID_ABOUT_VERSION = 4880;
inline constexpr unsigned short ID_ABOUT_FRAME = 4881;
inline constexpr unsigned short ID_ABOUT_CAUTION = 4882;
inline constexpr unsigned short ID_ABOUT_LINE_1 = 4883;
inline constexpr unsigned short ID_ABOUT_LINE_2 = 4884;

// ---- the "Set Colors" dialog ----
inline constexpr unsigned short IDD_SET_COLORS = 4297;
inline constexpr unsigned short ID_COLOR_FOREGROUND_GROUP = 4298;
inline constexpr unsigned short ID_COLOR_BACKGROUND_GROUP = 4299;
inline constexpr unsigned short ID_COLOR_OK = 1;
inline constexpr unsigned short ID_COLOR_CANCEL = 2;
// Each background button is its foreground partner plus 6: black 4303 and 4309, red 4308 and 4314.
// Keep that distance for any code that counts on it.
inline constexpr unsigned short ID_FOREGROUND_BLACK = 4303;
inline constexpr unsigned short ID_FOREGROUND_WHITE = 4304;
inline constexpr unsigned short ID_FOREGROUND_BLUE = 4305;
inline constexpr unsigned short ID_FOREGROUND_GREEN = 4306;
// 4307 is skipped, as 4313 is among the backgrounds, so the five colours are not five consecutive
// numbers.
inline constexpr unsigned short ID_FOREGROUND_RED = 4308;
inline constexpr unsigned short ID_BACKGROUND_BLACK = 4309;
inline constexpr unsigned short ID_BACKGROUND_WHITE = 4310;
inline constexpr unsigned short ID_BACKGROUND_BLUE = 4311;
inline constexpr unsigned short ID_BACKGROUND_GREEN = 4312;
inline constexpr unsigned short ID_BACKGROUND_RED = 4314;

// ---- the "Available Fonts" dialog ----
inline constexpr unsigned short IDD_AVAILABLE_FONTS = 4399;
inline constexpr unsigned short ID_FONT_CAPTION = 4402;
// Shares 4403 with the menu command IDM_PARTITIONS; only the window it is used in tells them
// apart.
inline constexpr unsigned short ID_FONT_LIST = 4403;
inline constexpr unsigned short ID_FONT_SELECT = 1;
inline constexpr unsigned short ID_FONT_CANCEL = 2;

// ---- the cluster listing (its template has no number of its own) ----
inline constexpr unsigned short IDD_CLUSTER_LISTING = 4910;
// Equal to DID_OK; the listing's other controls follow its own number, 4911 to 4915.
inline constexpr unsigned short ID_LISTING_OK = 1;
inline constexpr unsigned short ID_LISTING_SECTORS = 4911;
inline constexpr unsigned short ID_LISTING_LIST = 4912;
inline constexpr unsigned short ID_LISTING_NAME = 4913;
inline constexpr unsigned short ID_LISTING_NOTE = 4914;
inline constexpr unsigned short ID_LISTING_ICON = 4915;

}  // namespace kelvor
