// Placeholder until the beep log lands; replaced by the real area.
#include "os2/internal/seams.h"
namespace os2::dos {
std::vector<RecordedBeep> TakeRecordedBeeps() { return {}; }
void SetBeepSoundMuted(bool) {}
}
