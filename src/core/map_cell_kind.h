// What one cell of a volume map shows: the clusters it stands for are free,
// in use or bad; a cell the clusters did not reach stays blank.
#pragma once

#include <cstdint>

namespace kelvor {

enum class MapCellKind : std::uint8_t { Blank = 0, Free, Used, Bad };

}  // namespace kelvor
