/*
 * Turns a volume's decoded FAT32 facts into two lines of text and puts them into the editor's
 * fixed line buffers. ComposeFat32SurveyLines works from its argument; FillFat32SurveyLines hands
 * it the shared facts, which must have been read beforehand.
 */
#include "fat/fat32_survey_lines.h"

#include <cstdio>

#include "core/editor_state.h"

namespace kelvor {
namespace {

// Text past kMapTextLineLength - 1 characters is cut. The arguments pass through C varargs, so a
// std::string must come in as its c_str().
std::string Formatted(const char* format, auto... arguments) {
  char line[kMapTextLineLength];
  std::snprintf(line, sizeof line, format, arguments...);
  return line;
}

// A count of the FSInfo sector: "unknown" for all ones.
std::string CountText(std::uint32_t value) {
  return value == kFsInfoUnknown ? std::string("unknown") : Formatted("%lu", static_cast<unsigned long>(value));
}

std::string FsInfoLine(const Fat32Facts& facts) {
  const Fat32BootSector& boot = facts.boot;
  // Tested before fsInfoRead, which is also unset when the boot sector names no such sector.
  if (!NamesReservedSector(boot.fsInfoSector, boot.reservedSectors)) return "No FSInfo sector";
  const unsigned sector = boot.fsInfoSector;
  if (!facts.fsInfoRead) return Formatted("FSInfo sector %u cannot be read", sector);
  // The CountText temporaries live until the whole call ends, so their c_str() pointers stay good.
  return Formatted("FSInfo sector %u%s: free clusters = %s, next free = %s", sector,
                   facts.fsInfo.signaturesGood ? "" : " (bad signatures)", CountText(facts.fsInfo.freeClusters).c_str(),
                   CountText(facts.fsInfo.nextFree).c_str());
}

}  // namespace

Fat32SurveyLines ComposeFat32SurveyLines(const Fat32Facts& facts) {
  Fat32SurveyLines lines;
  if (!facts.read || !facts.boot.claimed) return lines;
  const Fat32BootSector& boot = facts.boot;
  if (!IsFat32(boot)) {
    lines[0] = Formatted("Claims FAT32; its %s does not hold up", Fat32FieldName(boot.fault));
    return lines;
  }
  const std::string backup = NamesReservedSector(boot.backupBootSector, boot.reservedSectors)
                                 ? Formatted("%u", static_cast<unsigned>(boot.backupBootSector))
                                 : std::string("none");
  // ActiveFat counts from 0, the line from 1: a value of 1 shows as "only FAT 2 active".
  const std::string mirroring = FatMirroringOff(boot.extendedFlags)
                                    ? Formatted("only FAT %u active", ActiveFat(boot.extendedFlags) + 1)
                                    : std::string("FATs mirrored");
  lines[0] = Formatted("Sectors per FAT = %lu  Root cluster = %lu  Backup boot = %s  %s",
                       static_cast<unsigned long>(boot.sectorsPerFat), static_cast<unsigned long>(boot.rootCluster),
                       backup.c_str(), mirroring.c_str());
  lines[1] = FsInfoLine(facts);
  return lines;
}

void FillFat32SurveyLines() {
  const Fat32SurveyLines lines = ComposeFat32SurveyLines(editor.fatVolume.fat32);
  for (int n = 0; n < kFat32SurveyLineCount; ++n) {
    // Every buffer is rewritten on each call, so an empty line wipes the text of an earlier
    // volume.
    std::snprintf(editor.fat32SurveyLines[n], kMapTextLineLength, "%s", lines[static_cast<std::size_t>(n)].c_str());
  }
}

}  // namespace kelvor
