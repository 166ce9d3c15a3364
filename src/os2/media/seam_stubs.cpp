// Placeholder until the media map lands; replaced by the real area.
#include "os2/internal/seams.h"
namespace os2::media {
APIRET OpenDasdVolume(char, ULONG, std::shared_ptr<OpenObject>*) { return ERROR_INVALID_DRIVE; }
}
