// Reports of failed system calls, and the switch to the forced non-DOS
// geometry on return code 26.
#include "messages/non_dos_format_dialog.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"

namespace kelvor {
namespace {

constexpr ULONG kSystemMessageRoom = 200;

void BeepUnlessNonDos() {
  if (!editor.nonDosMode) DosBeep(100, 100);
}

// The first "not a DOS disk" answer: from now on the medium is read with the
// geometry of a 1.44 MB diskette, or what the user enters instead.
void ForceNonDosGeometry() {
  if (editor.nonDosMode) return;
  editor.nonDosMode = 1;
  SetChecked(IDM_NOT_DOS_FORMAT, true);
  EnableItem(IDM_MAP_MENU, false);
  editor.fatVolume.bpb.usSectorsPerTrack = 18;
  editor.fatVolume.bpb.cHeads = 2;
  editor.fatVolume.bpb.usBytesPerSector = 512;
}

void ShowLocatedError(USHORT location, HWND owner, const char* body) {
  ComposedMessage hold;
  FormatMessageTitle("Error !!!\nKELVOR%04u", static_cast<unsigned>(location));
  SetMessageBody(body);
  ShowWarning(owner, kComposedMessage);
}

}  // namespace

void ReportSystemError(ULONG returnCode, USHORT location, HWND owner) {
  if (returnCode == 0) return;
  BeepUnlessNonDos();
  if (returnCode == ERROR_NOT_DOS_DISK) {
    if (editor.nonDosMode) return;
    ForceNonDosGeometry();
    if (NonDosFormatDialog(editor.frameWindow) != 0) WinInvalidateRect(owner, nullptr, FALSE);
    return;
  }
  char text[kSystemMessageRoom + 1] = {};
  ULONG length = 0;
  DosGetMessage(nullptr, 0, text, kSystemMessageRoom, returnCode, "OSO001.MSG", &length);
  if (length > kSystemMessageRoom) length = kSystemMessageRoom;
  text[length] = 0;
  for (ULONG i = 0; i < length; ++i) {
    if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
  }
  ShowLocatedError(location, owner, text);
}

void ReportZeroGeometry(USHORT location, HWND owner) {
  BeepUnlessNonDos();
  ShowLocatedError(location, owner, textTable[kTextZeroGeometry]);
}

void ReportNothingRead(USHORT location, HWND owner) {
  BeepUnlessNonDos();
  ShowLocatedError(location, owner, textTable[kTextNothingRead]);
}

}  // namespace kelvor
