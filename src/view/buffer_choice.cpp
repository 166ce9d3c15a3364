/*
 * Switches the active sector buffer once the user agrees, with the menu check marks as the record
 * of which buffer is in use.
 */
#include "view/buffer_choice.h"

#include "core/text_window.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/profile_options.h"
#include "view/sector_display.h"

namespace kelvor {

void ChooseBuffer(bool second) {
  const USHORT chosen = second ? IDM_SECOND_BUFFER : IDM_FIRST_BUFFER;
  const USHORT other = second ? IDM_FIRST_BUFFER : IDM_SECOND_BUFFER;
  // With the other item unchecked the chosen buffer is already active, so no question is asked.
  if (!IsChecked(other)) return;
  ULONG answer = 0;
  {
    // The block ends the hold on the composed message before the options are saved and the buffer
    // is drawn.
    ComposedMessage hold;
    SetMessageTitle("Advanced Functions");
    SetMessageBody(second ? "Are you sure you want to use the 2nd buffer ?"
                          : "Are you sure you want to use the 1st buffer ?");
    answer = AskYesNo(editor.frameWindow, kComposedMessage);
  }
  if (answer != 1) return;
  CheckOneOf(chosen, other);
  SaveOptions();
  editor.activeBuffer = second ? editor.secondBuffer : editor.firstBuffer;
  EnableItem(IDM_WRITE_BACK_SECTOR, true);
  ClearTextWindow();
  RenderSector('V');
  ShowPresentationSpace();
}

}  // namespace kelvor
