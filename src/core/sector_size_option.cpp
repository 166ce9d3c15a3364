/*
 * Translates between the four sector size menu items and a size in bytes; the check marks are the
 * only store, so a size set by CheckSectorSizeItem is what ChosenSectorSize then reads.
 */
#include "core/sector_size_option.h"

#include "core/option_items.h"
#include "resources/resource_ids.h"

namespace kelvor {

bool IsCarriedSectorSize(ULONG bytes) { return bytes == 1024 || bytes == 512 || bytes == 256 || bytes == 128; }

USHORT ChosenSectorSize() {
  USHORT size = 512;
  if (IsChecked(IDM_SECTOR_SIZE_1024)) size = 1024;
  if (IsChecked(IDM_SECTOR_SIZE_512)) size = 512;
  if (IsChecked(IDM_SECTOR_SIZE_256)) size = 256;
  if (IsChecked(IDM_SECTOR_SIZE_128)) size = 128;
  return size;
}

void CheckSectorSizeItem(ULONG bytes) {
  // Without this return an unlisted size would clear all four marks, and ChosenSectorSize would
  // fall back to 512.
  if (!IsCarriedSectorSize(bytes)) return;
  SetChecked(IDM_SECTOR_SIZE_1024, bytes == 1024);
  SetChecked(IDM_SECTOR_SIZE_512, bytes == 512);
  SetChecked(IDM_SECTOR_SIZE_256, bytes == 256);
  SetChecked(IDM_SECTOR_SIZE_128, bytes == 128);
}

}  // namespace kelvor
