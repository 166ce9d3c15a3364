#include "shell/command_dispatch.h"

#include "disk/disk_views.h"
#include "fat/sector_steps.h"
#include "disk/diskette_erase.h"
#include "messages/non_dos_format_dialog.h"
#include "fat/logical_drive.h"
#include "fat/write_back.h"
#include "find/find_command.h"
#include "fat/cluster_listing.h"
#include "fat/volume_map.h"
#include "fat/volume_navigation.h"
#include "fat/assistant.h"
#include "disk/physical_disk.h"
#include "disk/surface_analysis.h"
#include "core/text_window.h"
#include "fat/file_element.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "panels/drive_check.h"
#include "panels/help_panels.h"
#include "partition/partition_viewer.h"
#include "print/printing.h"
#include "resources/journal_ids.h"
#include "resources/find_ids.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "panels/context_help.h"
#include "core/editor_state.h"
#include "fat/leave_map.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/profile_options.h"
#include "shell/journal_window.h"
#include "shell/select_commands.h"
#include "shell/go_to_offset.h"
#include "shell/start_state.h"
#include "view/status_bar.h"
#include "view/display_options.h"
#include "view/buffer_choice.h"
#include "view/buffer_files.h"
#include "view/option_commands.h"
#include "view/typing_undo.h"

namespace kelvor {
namespace {


HWND Frame() { return editor.frameWindow; }

void Beep(ULONG frequency, ULONG duration) { DosBeep(frequency, duration); }

void LoadStringResource(USHORT id, char* text, LONG room) {
  // The result of the load is ignored, so this terminator is what leaves an empty string, not
  // stale stack bytes, when the resource cannot be loaded.
  text[0] = 0;
  WinLoadString(editor.anchorBlock, NULLHANDLE, id, room, text);
}

// Message 4 with the title given and a string resource as its text.
ULONG ComposedWithString(const char* title, USHORT stringId, bool question) {
  // Never named again: what counts is its lifetime, which runs from before the title is set until
  // the message has been answered.
  ComposedMessage hold;
  char text[kStringResourceMax + 1];
  LoadStringResource(stringId, text, sizeof text);
  SetMessageTitle(title);
  SetMessageBody(text);
  return question ? AskYesNo(Frame(), kComposedMessage) : ShowNotice(Frame(), kComposedMessage);
}

// Only the answer 1 quits. WM_QUIT is posted, not sent, so this command still returns normally and
// the message loop ends when it reaches the message.
void Exit(HWND client) {
  if (ComposedWithString(editor.programTitle, IDS_QUIT_NOW, true) == 1) {
    WinPostMsg(client, WM_QUIT, MPVOID, MPVOID);
  }
}

// The menu check mark itself is read and flipped, with no copy kept here. SaveOptions follows the
// flip so that it runs with the new state.
void ToggleSaveLabel() {
  SetChecked(IDM_SAVE_LABEL, !IsChecked(IDM_SAVE_LABEL));
  SaveOptions();
}

// Shared by the 1024, 256 and 128 byte items: it shows a notice and changes neither a check mark
// nor an option.
void RefuseSectorSize() { ComposedWithString("KELVOR\nSector size", IDS_NOT_YET_IMPLEMENTED, false); }

// Edit > Disk > Disk n.
void EditDisk(unsigned disk) {
  // The argument counts from 0 but the disk specification from 1: disk 2 gives mode Disk2 (12) and
  // the character '3'. Only the first character is replaced; the rest of diskSpec stays as it is.
  editor.mode = DiskMode(disk);
  editor.diskSpec[0] = static_cast<char>('1' + disk);
  ClearTextWindow();
  EnableItem(IDM_SAVE_BUFFER, true);
  EnableItem(IDM_LOAD_BUFFER, true);
  ShowPhysicalEdit();
  ShowPresentationSpace();
  InvalidateStatus();
}

// View > Disk Format > Disk n.
void ShowDiskGeometry(unsigned disk) {
  // Idle, not DiskMode(disk), so IsDiskMode is false while the format is shown and the view does
  // not count as editing the disk that diskSpec names.
  editor.mode = EditorMode::Idle;
  editor.diskSpec[0] = static_cast<char>('1' + disk);
  ShowDiskFormat(disk);
}

// The drive survey runs whatever AskDriveCheck answers; the answer decides only whether the client
// window is repainted. A failed title change is reported and does not stop the rest.
void RecheckDrives() {
  LeaveMap();
  if (!WinSetWindowText(Frame(), "KELVOR")) ReportWindowError(kLocationRecheckTitle, Frame());
  if (AskDriveCheck()) WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
  ClearTextWindow();
  SurveyDrives();
}

// Edit > Volume > Drive X.
void EditDrive(unsigned index) {
  // Index 2 gives 'C'. The range test in RunCommand keeps the index within 0-25, so the result is
  // always a letter from A to Z.
  editor.driveSpec[0] = static_cast<char>('A' + index);
  EditVolume();
  InvalidateStatus();
}

// A navigation command whose button is off only beeps.
bool RefusedWhenOff(int button) {
  // Stands before the test, so a refused command ends menu mode just as an accepted one does. The
  // result is true when the caller must not act.
  EndMenuMode();
  if (IsButtonEnabled(button)) return false;
  Beep(300, 100);
  return true;
}

}  // namespace

void EndMenuMode() {
  const HWND menu = WinWindowFromID(Frame(), FID_MENU);
  const USHORT selected = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), MPVOID));
  switch (selected) {
    case IDM_FULL_SECTOR:
    case IDM_HALF_SECTOR:
    case IDM_SELECT_FONT:
    case IDM_SAVE_LABEL:
    case IDM_PRINTABLE:
    case IDM_NORMAL:
      break;
    default:
      return;
  }
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(selected, TRUE), MPFROM2SHORT(MIA_HILITED, 0));
  // The menu's answer is no failure of a call by itself: only an error the
  // message left is shown.
  ForgetWindowError();
  if (!WinSendMsg(menu, MM_ENDMENUMODE, MPFROMSHORT(TRUE), MPVOID)) {
    ReportWindowError(kLocationEndMenuMode, Frame());
  }
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(selected, TRUE), MPFROM2SHORT(MIA_HILITED, MIA_HILITED));
}

// The command itself; DispatchCommand reports the mode it leaves.
static void RunCommand(HWND client, USHORT command) {
  if (command >= IDM_EDIT_DISK_0 && command <= IDM_EDIT_DISK_0 + 3) {
    EditDisk(command - IDM_EDIT_DISK_0);
    return;
  }
  if (command >= IDM_EDIT_VOLUME_A && command < IDM_EDIT_VOLUME_A + kDriveLetters) {
    EditDrive(command - IDM_EDIT_VOLUME_A);
    return;
  }
  if (command >= IDM_MAP_DRIVE_A && command < IDM_MAP_DRIVE_A + kDriveLetters) {
    MapDriveCommand(command - IDM_MAP_DRIVE_A);
    return;
  }
  if (command >= IDM_DISK_FORMAT_0 && command <= IDM_DISK_FORMAT_0 + 3) {
    ShowDiskGeometry(command - IDM_DISK_FORMAT_0);
    return;
  }
  if (command >= IDM_SURFACE_DISK_0 && command <= IDM_SURFACE_DISK_0 + 3) {
    AnalyseSurface(command - IDM_SURFACE_DISK_0);
    return;
  }
  switch (command) {
    // ---- File ----
    case IDM_WRITE_BACK_SECTOR:
      WriteBackSector(Frame());
      ShowPresentationSpace();
      return;
    case IDM_WRITE_FILE_ELEMENT:
      WriteFileElement();
      ShowPresentationSpace();
      return;
    case IDM_SAVE_BUFFER:
      if (!IsDisabled(IDM_SAVE_BUFFER)) SaveAsDialog('F');
      return;
    case IDM_LOAD_BUFFER:
      LoadBufferCommand();
      return;
    case IDM_PRINT_TO_FILE:
      if (!IsDisabled(IDM_PRINT_BUFFER_MENU) && !IsDisabled(IDM_PRINT_TO_FILE)) SaveAsDialog('P');
      return;
    case IDM_JOURNAL:
      ShowJournalWindow();
      return;
    case IDM_EXIT:
      Exit(client);
      return;

    // ---- Edit ----
    case IDM_EDIT_FILE:
      if (!EditFile()) ResetToStartState();
      return;
    case IDM_UNDO_TYPING:
      UndoTyping();
      return;
    case IDM_REDO_TYPING:
      RedoTyping();
      return;

    // ---- Select ----
    case IDM_ABSOLUTE_SECTOR:
      SelectAbsoluteSector(client);
      return;
    case IDM_ABSOLUTE_CYLINDER:
      SelectAbsoluteCylinder(client);
      return;
    case IDM_HEAD:
      SelectHead(client);
      return;
    case IDM_FILE_POINTER:
      GoFileOffset(client);
      return;
    case IDM_GO_TO_OFFSET:
      GoToOffset(client);
      break;
    case IDM_FIND:
    case IDM_FIND_NEXT:
    case IDM_FIND_PREVIOUS:
      FindCommand(command);
      return;

    // ---- View ----
    case IDM_RECHECK_DRIVES:
      RecheckDrives();
      return;
    case IDM_PARTITIONS:
      if (ShowPartitionDialog()) WinInvalidateRect(client, nullptr, FALSE);
      return;
    case IDM_SURFACE_DISKETTE_A:
      AnalyseSurface(kSurfaceDisketteA);
      return;
    case IDM_SURFACE_DISKETTE_B:
      AnalyseSurface(kSurfaceDisketteB);
      return;
    case IDM_EXTENDED_PARTITIONS:
      if (ShowExtendedDialog()) WinInvalidateRect(client, nullptr, FALSE);
      return;

    // ---- Zap ----
    case IDM_ERASE_DISKETTE_A:
    case IDM_ERASE_DISKETTE_B:
      editor.zapDrive = command == IDM_ERASE_DISKETTE_A ? 'A' : 'B';
      ZapDiskette();
      ShowPresentationSpace();
      return;

    // ---- Options ----
    case IDM_SAVE_LABEL:
      ToggleSaveLabel();
      return;
    case IDM_FULL_SECTOR:
      ChooseSectorDisplay(IDM_FULL_SECTOR, IDM_HALF_SECTOR);
      return;
    case IDM_HALF_SECTOR:
      ChooseSectorDisplay(IDM_HALF_SECTOR, IDM_FULL_SECTOR);
      return;
    case IDM_PRINTABLE:
      ChooseCharacterColumn(IDM_PRINTABLE, IDM_NORMAL);
      return;
    case IDM_NORMAL:
      ChooseCharacterColumn(IDM_NORMAL, IDM_PRINTABLE);
      return;
    case IDM_EBCDIC:
      ToggleEbcdic();
      return;
    case IDM_COLOR:
      ChooseColours();
      return;
    case IDM_SELECT_FONT:
      ChooseFont();
      return;
    case IDM_SECTOR_SIZE_512:
      ChooseSectorSize512();
      return;
    case IDM_SECTOR_SIZE_1024:
    case IDM_SECTOR_SIZE_256:
    case IDM_SECTOR_SIZE_128:
      RefuseSectorSize();
      return;
    case IDM_NOT_DOS_FORMAT:
      ToggleNonDosFormat(client);
      return;
    case IDM_FIRST_BUFFER:
      ChooseBuffer(false);
      return;
    case IDM_SECOND_BUFFER:
      ChooseBuffer(true);
      return;

    // ---- Help ----
    case IDM_HELP:
      GiveContextHelp();
      return;
    case IDM_HELP_KEYS:
      ShowNotice(Frame(), kKeysNotice);
      return;
    case IDM_HELP_SUPPORT:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::Support));
      return;
    case IDM_HELP_VIEW_SECTOR:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::ViewingSectors));
      return;
    case IDM_HELP_EDIT_SECTOR:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::EditingSectors));
      return;
    case IDM_HELP_MAP_DISK:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::VolumeMap));
      return;
    case IDM_HELP_BUFFERS:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::Buffers));
      return;
    case IDM_HELP_SURFACE:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::SurfaceAnalysis));
      return;
    case IDM_HELP_WARNING:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::Warning));
      return;
    case IDM_HELP_SECTOR_SIZE:
      ShowTopicPanel(static_cast<USHORT>(HelpTopic::SectorSize));
      return;
    case IDM_HELP_NOTICE:
      ShowNoticeText();
      return;
    case IDM_ABOUT:
      ShowAbout();
      return;

    // ---- navigation buttons and their accelerators ----
    case ID_BUTTON_NEXT_SECTOR:
      EndMenuMode();
      // With "Nxt~Clu" on as well a FAT chain is walked; otherwise the plain
      // next block.
      if (IsButtonEnabled(NextClusterButton) && IsButtonEnabled(NextSectorButton)) {
        ChainNextSector();
      } else if (IsButtonEnabled(NextSectorButton)) {
        NextSector();
      }
      InvalidateStatus();
      return;
    case ID_BUTTON_PREVIOUS_SECTOR:
      EndMenuMode();
      if (IsButtonEnabled(NextClusterButton) && IsButtonEnabled(PreviousSectorButton)) {
        ChainPreviousSector();
      } else if (IsButtonEnabled(PreviousSectorButton)) {
        PreviousSector();
      }
      InvalidateStatus();
      return;
    case ID_BUTTON_NEXT_CLUSTER:
      if (!RefusedWhenOff(NextClusterButton)) NextCluster();
      InvalidateStatus();
      return;
    case ID_BUTTON_PREVIOUS_CLUSTER:
      if (!RefusedWhenOff(PreviousClusterButton)) PreviousCluster();
      InvalidateStatus();
      return;
    case ID_BUTTON_NEXT_ENTRY:
      if (!RefusedWhenOff(NextEntryButton)) NextEntry();
      return;
    case ID_BUTTON_PREVIOUS_ENTRY:
      if (!RefusedWhenOff(PreviousEntryButton)) PreviousEntry();
      return;
    case IDM_ROOT_DIRECTORY:
    case ID_BUTTON_ROOT:
      if (!RefusedWhenOff(RootButton)) GoLandmark(IDM_ROOT_DIRECTORY);
      InvalidateStatus();
      return;
    case IDM_BOOT_SECTOR:
    case IDM_FIRST_FAT:
    case IDM_SECOND_FAT:
    case IDM_RELATIVE_SECTOR:
    case IDM_CLUSTER:
    case IDM_FSINFO_SECTOR:
    case IDM_BACKUP_BOOT_SECTOR:
      GoLandmark(command);
      return;
    case ID_BUTTON_MAP:
      // While a map is shown the buttons are hidden: Ctrl+M is refused too.
      if (editor.mapShown) {
        EndMenuMode();
        Beep(300, 100);
      } else if (!RefusedWhenOff(MapButton)) {
        ListSelectedEntry();
      }
      return;
    case ID_BUTTON_ASSIST:
      if (!RefusedWhenOff(AssistButton)) OpenAssistant();
      return;
    case ID_BUTTON_SELECT:
      if (!RefusedWhenOff(SelectButton)) OpenSelectedEntry();
      InvalidateStatus();
      return;
    case ID_BUTTON_CTRL_T:
      EndMenuMode();
      ShowNotice(Frame(), kCtrlTNotice);
      return;
    case ID_RETURN_BAR:
      LeaveMap();
      return;
    case IDM_PRINT_TO_PRINTER:
      RequestPrint();
      return;

    default:
      // Any other id (a submenu's own, a separator) does nothing.
      return;
  }
}

// RunCommand returns from many places; keeping the report out here means that none of those
// returns skips it. Ignored ids are therefore followed by a report as well.
void DispatchCommand(HWND client, USHORT command) {
  RunCommand(client, command);
  ReportModeToAutomation();
}

}  // namespace kelvor
