// The lines the survey adds for a FAT32 volume, composed from its facts.
#include <gtest/gtest.h>

#include <string>

#include "fat/fat32_survey_lines.h"

namespace {

using kelvor::Fat32Facts;

// Facts of a volume on which nothing is wrong: the claim holds, both sectors were read, and backup
// sector 6 lies inside the 32 reserved ones. Each case starts from a fresh set and damages it, so
// a changed line in the output comes from that damage alone.
Fat32Facts SoundFacts() {
  Fat32Facts facts;
  facts.read = 1;
  facts.boot.claimed = true;
  facts.boot.reservedSectors = 32;
  facts.boot.sectorsPerFat = 640;
  facts.boot.rootCluster = 2;
  facts.boot.fsInfoSector = 1;
  facts.boot.backupBootSector = 6;
  facts.fsInfoRead = 1;
  facts.fsInfo.signaturesGood = true;
  facts.fsInfo.freeClusters = 81730;
  facts.fsInfo.nextFree = 22;
  return facts;
}

TEST(Fat32SurveyLines, ShowEachFactAndFlagWhatIsWrongOrUnknown) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must capture nothing; whatever a case
    // needs is written into the facts it is given.
    void (*change)(Fat32Facts&);
    const char* first;
    const char* second;
  };
  // Two rows turn on numbers. Reserved sectors are 0 to 31, so a backup at 32 is the first outside
  // them and is shown as none. Flags 0x0081 have bit 7 set, which turns mirroring off, and the low
  // bits name FAT 1 counted from 0, shown as FAT 2.
  const Case cases[] = {
      {"a sound volume", [](Fat32Facts&) {},
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = 6  FATs mirrored",
       "FSInfo sector 1: free clusters = 81730, next free = 22"},
      {"unknown counts",
       [](Fat32Facts& f) {
         // All bits set is how FSInfo says that a count is not known, so it must not be printed as
         // a number.
         f.fsInfo.freeClusters = 0xFFFFFFFF;
         f.fsInfo.nextFree = 0xFFFFFFFF;
       },
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = 6  FATs mirrored",
       "FSInfo sector 1: free clusters = unknown, next free = unknown"},
      {"bad signatures", [](Fat32Facts& f) { f.fsInfo.signaturesGood = false; },
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = 6  FATs mirrored",
       "FSInfo sector 1 (bad signatures): free clusters = 81730, next free = 22"},
      {"an FSInfo sector that cannot be read", [](Fat32Facts& f) { f.fsInfoRead = 0; },
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = 6  FATs mirrored",
       "FSInfo sector 1 cannot be read"},
      {"no FSInfo sector and no backup",
       [](Fat32Facts& f) {
         f.boot.fsInfoSector = 0xFFFF;
         f.boot.backupBootSector = 0;
       },
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = none  FATs mirrored", "No FSInfo sector"},
      {"a backup outside the reserved sectors", [](Fat32Facts& f) { f.boot.backupBootSector = 32; },
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = none  FATs mirrored",
       "FSInfo sector 1: free clusters = 81730, next free = 22"},
      {"mirroring off, the second FAT active", [](Fat32Facts& f) { f.boot.extendedFlags = 0x0081; },
       "Sectors per FAT = 640  Root cluster = 2  Backup boot = 6  only FAT 2 active",
       "FSInfo sector 1: free clusters = 81730, next free = 22"},
      {"a claim that does not hold up", [](Fat32Facts& f) { f.boot.fault = kelvor::Fat32Field::ClusterCount; },
       "Claims FAT32; its cluster count does not hold up", ""},
      {"no claim", [](Fat32Facts& f) { f.boot.claimed = false; }, "", ""},
      {"nothing read", [](Fat32Facts& f) { f.read = 0; }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fat32Facts facts = SoundFacts();
    c.change(facts);
    const kelvor::Fat32SurveyLines lines = kelvor::ComposeFat32SurveyLines(facts);
    // Both lines are compared even when empty: a broken claim leaves the second one empty, and no
    // claim or no read leaves both empty.
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[1], c.second);
  }
}

}  // namespace
