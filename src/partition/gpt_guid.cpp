/*
 * Copies, compares and prints GUIDs, holding the bytes in their stored order so that only the
 * printing has to rearrange them.
 */
#include "partition/gpt_guid.h"

#include <cstdio>
#include <cstring>

namespace kelvor {

GptGuid DecodeGuid(const unsigned char* bytes) {
  GptGuid guid = {};
  std::memcpy(guid.bytes, bytes, kGuidSize);
  return guid;
}

bool IsZeroGuid(const GptGuid& guid) {
  for (unsigned char byte : guid.bytes) {
    if (byte != 0) return false;
  }
  return true;
}

bool SameGuid(const GptGuid& a, const GptGuid& b) { return std::memcmp(a.bytes, b.bytes, kGuidSize) == 0; }

void FormatGuid(const GptGuid& guid, char text[kGuidTextRoom]) {
  const unsigned char* b = guid.bytes;
  // Stored bytes 33 22 11 00 55 44 77 66 print as 00112233-4455-6677; the last two groups keep
  // their order.
  std::snprintf(text, kGuidTextRoom, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

}  // namespace kelvor
