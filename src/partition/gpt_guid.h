// GUIDs as the GUID partition table stores them: 16 bytes, the first three
// fields little-endian, shown in the standard text form
// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX (upper-case hexadecimal).
#pragma once

namespace kelvor {

inline constexpr unsigned kGuidSize = 16;
inline constexpr unsigned kGuidTextRoom = 37;  // 36 characters and the NUL

struct GptGuid {
  unsigned char bytes[kGuidSize];
};

// The 16 bytes at `bytes`.
GptGuid DecodeGuid(const unsigned char* bytes);

bool IsZeroGuid(const GptGuid& guid);
bool SameGuid(const GptGuid& a, const GptGuid& b);

void FormatGuid(const GptGuid& guid, char text[kGuidTextRoom]);

}  // namespace kelvor
