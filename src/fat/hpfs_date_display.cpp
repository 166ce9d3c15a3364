// The HPFS dates in message 4: the volume is opened at its superblock and the
// time stamp kept there is shown in local time and in UTC.
#include <cstdio>

#include "fat/hpfs_date.h"
#include "fat/volume_map.h"
#include "fat/volume_navigation.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "core/editor_state.h"

namespace kelvor {

void ShowHpfsDates() {
#ifdef KELVOR16
  // KELVOR16 has no HPFS date display.
#else
  editor.volumeSector = editor.fatVolume.bpb.cHiddenSectors + kHpfsSuperblockSector;
  EditVolume();
  NoteMapBufferReplaced();
  editor.mode = EditorMode::Map;
  const std::uint32_t stamp =
      editor.activeBuffer != nullptr ? HpfsTimeStamp(editor.activeBuffer->bytes, kSectorBufferSize) : 0;
  char title[64];
  char body[64];
  std::snprintf(title, sizeof title, "HPFS date %s", LocalDateText(stamp).c_str());
  std::snprintf(body, sizeof body, "GMT HPFS date %s", UtcDateText(stamp).c_str());
  ComposedMessage hold;
  SetMessageTitle(title);
  SetMessageBody(body);
  ShowNotice(editor.frameWindow, kComposedMessage);
#endif
}

}  // namespace kelvor
