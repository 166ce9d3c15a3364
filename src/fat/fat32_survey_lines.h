// The lines the volume survey adds for a FAT32 volume: its FAT and root
// directory, the backup boot sector and the FAT mirroring, and what its
// FSInfo sector holds. Composed from the facts alone, so that they can be
// tested alone.
#pragma once

#include <array>
#include <string>

#include "core/fat_volume.h"

namespace kelvor {

inline constexpr int kFat32SurveyLineCount = 2;
using Fat32SurveyLines = std::array<std::string, kFat32SurveyLineCount>;

// Empty lines when the facts hold no claim of FAT32; for a claim that does
// not hold up, the first line names its field.
Fat32SurveyLines ComposeFat32SurveyLines(const Fat32Facts& facts);

// Composes the lines of fatVolume.fat32 into the editor's FAT32 survey lines.
void FillFat32SurveyLines();

}  // namespace kelvor
