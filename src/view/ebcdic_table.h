// The program's own EBCDIC translation: for each EBCDIC byte, the PC
// code-page byte the character column shows for it.
#pragma once

namespace kelvor {

extern const unsigned char ebcdicToPc[256];

}  // namespace kelvor
