// Resource numbers of the partition-table dialogs: "Master Boot Sector
// Informations", "Extended partitions Informations" and "Partition Help".
// Both table dialogs use the same control ids.
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_PARTITION_TABLE = 4600;
inline constexpr unsigned short IDD_EXTENDED_PARTITIONS = 4601;
inline constexpr unsigned short IDD_PARTITION_HELP = 4602;

// The left column: the "Disk #" label (rewritten as "Disk  n"), then the ten
// field labels.
inline constexpr unsigned short ID_PARTITION_DISK_LABEL = 4610;
inline constexpr unsigned short ID_PARTITION_FIELD_LABEL = 4611;  // + row 0-9
// The column titles ("Partition 1" ... or "Current", "Next").
inline constexpr unsigned short ID_PARTITION_COLUMN_TITLE = 4621;  // + column 0-3
// The value cells: line 0 is the top line (the system name), lines 1-10 the
// ten fields.
inline constexpr unsigned short ID_PARTITION_VALUE = 4630;
inline constexpr unsigned kPartitionValueLines = 11;
constexpr unsigned short PartitionValueId(unsigned column, unsigned line) {
  return static_cast<unsigned short>(ID_PARTITION_VALUE + column * kPartitionValueLines + line);
}
// Buttons; "~Cancel" is DID_CANCEL.
inline constexpr unsigned short ID_PARTITION_DISK_BUTTON = 4680;  // + disk 0-3
inline constexpr unsigned short ID_PARTITION_NEXT = 4684;
inline constexpr unsigned short ID_PARTITION_HELP = 4685;
// "Partition Help": the list and its "~Ok" (DID_OK).
inline constexpr unsigned short ID_PARTITION_HELP_LIST = 4686;

}  // namespace kelvor
