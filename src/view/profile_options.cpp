/*
 * Moves the user's options between the OS/2 user profile, the menu's check marks and the editor
 * state. Saving and loading share the array editor.optionsRecord: LoadOptions reads the profile
 * into it and SaveOptions overwrites only the known bytes before writing it out, which is how
 * reserved bytes survive. The cell size is kept apart from the record, under two keys of its own.
 */
#include "view/profile_options.h"

#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"

namespace kelvor {
namespace {

ULONG ReadCellSize(PCSZ key) {
  ULONG value = 0;
  ULONG length = sizeof value;
  // The call updates length to the size of the data, so a stored value that is not four bytes long
  // counts as missing too.
  if (!PrfQueryProfileData(HINI_USERPROFILE, kProfileApplication, key, &value, &length) ||
      length != sizeof value) {
    // A missing cell size is no fault: the default is used, silently.
    ForgetWindowError();
    return kDefaultFontCell;
  }
  // Keeps the low 16 bits, as the cell size is later passed on as a SHORT: 0x10008 becomes 8.
  return value & 0xFFFF;
}

// The notice shown when no usable options were stored.
void ShowMissingOptionsNotice() {
  WinMessageBox(HWND_DESKTOP, editor.frameWindow, textTable[kTextMissingSettings],
                textTable[kTextMissingSettingsTitle], 0, MB_OK | MB_MOVEABLE | MB_INFORMATION);
}

}  // namespace

void FillOptionsRecord(unsigned char* record, const OptionMarks& marks, unsigned char foregroundIndex,
                       unsigned char backgroundIndex) {
  // One byte stands for each pair of menu items: 0 for halfSector means the full sector, 0 for
  // normal means printable.
  record[0] = marks.secondBuffer ? 1 : 0;
  record[1] = marks.halfSector ? 1 : 0;
  record[3] = marks.normal ? 1 : 0;
  record[4] = marks.saveLabel ? 1 : 0;
  record[5] = foregroundIndex;
  record[6] = backgroundIndex;
  record[7] = kOptionsMarker;
  record[8] = marks.ebcdic ? 1 : 0;
}

void ColoursOfRecord(const unsigned char* record, unsigned char& foregroundIndex,
                     unsigned char& backgroundIndex) {
  // Equal colours would make the text invisible on its background; a record of zeros, with 0 for
  // both, ends up here.
  if (record[5] == record[6]) {
    foregroundIndex = White;
    backgroundIndex = Blue;
  } else {
    foregroundIndex = record[5];
    backgroundIndex = record[6];
  }
}

void SaveOptions() {
  OptionMarks marks = {};
  marks.secondBuffer = IsChecked(IDM_SECOND_BUFFER);
  marks.halfSector = IsChecked(IDM_HALF_SECTOR);
  marks.normal = IsChecked(IDM_NORMAL);
  marks.saveLabel = IsChecked(IDM_SAVE_LABEL);
  marks.ebcdic = IsChecked(IDM_EBCDIC);
  FillOptionsRecord(editor.optionsRecord, marks, editor.foregroundIndex, editor.backgroundIndex);
  if (!PrfWriteProfileData(HINI_USERPROFILE, kProfileApplication, kOptionsKey, editor.optionsRecord,
                           kOptionsRecordSize)) {
    ReportWindowError(kLocationOptionsWrite, editor.frameWindow);
  }
  // The ULONG copies give each stored value the four bytes that ReadCellSize insists on.
  ULONG width = editor.fontCellWidth;
  ULONG height = editor.fontCellHeight;
  PrfWriteProfileData(HINI_USERPROFILE, kProfileApplication, kFontWidthKey, &width, sizeof width);
  PrfWriteProfileData(HINI_USERPROFILE, kProfileApplication, kFontHeightKey, &height, sizeof height);
}

void LoadOptions() {
  // The report after the options are applied tells what their calls left, and
  // nothing from before (the drive check's calls ran just before).
  ForgetWindowError();
  // The cell size is read before the options because both paths that call SaveOptions below write
  // it back; unread values would replace the stored ones.
  editor.fontCellWidth = ReadCellSize(kFontWidthKey);
  editor.fontCellHeight = ReadCellSize(kFontHeightKey);

  ULONG length = kOptionsRecordSize;
  if (!PrfQueryProfileData(HINI_USERPROFILE, kProfileApplication, kOptionsKey, editor.optionsRecord, &length)) {
    // Missing options are told by the notice, not as a failed call.
    ForgetWindowError();
    ShowMissingOptionsNotice();
    SaveOptions();
    return;
  }
  const unsigned char* record = editor.optionsRecord;
  // A flag counts as set only when it is exactly 1; with 0 or any other value the opposite item of
  // the pair is checked.
  if (record[0] == 1) {
    CheckOneOf(IDM_SECOND_BUFFER, IDM_FIRST_BUFFER);
  } else {
    CheckOneOf(IDM_FIRST_BUFFER, IDM_SECOND_BUFFER);
  }
  if (record[1] == 1) {
    CheckOneOf(IDM_HALF_SECTOR, IDM_FULL_SECTOR);
  } else {
    CheckOneOf(IDM_FULL_SECTOR, IDM_HALF_SECTOR);
  }
  if (record[3] == 1) {
    CheckOneOf(IDM_NORMAL, IDM_PRINTABLE);
  } else {
    CheckOneOf(IDM_PRINTABLE, IDM_NORMAL);
  }
  SetChecked(IDM_SAVE_LABEL, record[4] == 1);

  // The indices go through ColoursOfRecord first, so the attribute and the recolouring below never
  // get two equal indices from the record.
  ColoursOfRecord(record, editor.foregroundIndex, editor.backgroundIndex);
  editor.textAttribute = ColourAttribute(editor.backgroundIndex, editor.foregroundIndex);
  // The stored colours are in force from the start, over the survey's lines.
  RecolourPresentationSpace(ColourCode(editor.backgroundIndex), ColourCode(editor.foregroundIndex));

  // The marker is tested only after the buffer, sector, character and label marks and the colours
  // are applied, so the rewrite keeps those values from the record.
  if (record[7] != kOptionsMarker) {
    ShowMissingOptionsNotice();
    SaveOptions();
  }
  ReportWindowError(kLocationOptionsApplied, editor.frameWindow);
  SetChecked(IDM_EBCDIC, record[8] == 1);
}

}  // namespace kelvor
