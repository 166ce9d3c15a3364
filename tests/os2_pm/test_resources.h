// The resource tables of the PMWIN tests, written as a program writes its own.
#pragma once

#include "os2.h"

namespace pmtest {

constexpr ULONG kMainId = 4196;
constexpr ULONG kDialogId = 500;
constexpr USHORT kCmdOpen = 101;
constexpr USHORT kCmdExit = 4200;
constexpr USHORT kCmdFullSector = 4290;
constexpr USHORT kCmd512 = 4396;
constexpr USHORT kCmd1024 = 4295;
constexpr USHORT kCmdNextSector = 4742;
constexpr ULONG kColumnsId = 4197;  // a bar with a three-column menu and a help item
constexpr USHORT kCmdDriveA = 4610;  // Drive A to Z: 4610 to 4635
constexpr USHORT kCmdHelpIndex = 4650;
constexpr ULONG kFieldId = 10;
constexpr ULONG kCheckId = 11;
constexpr ULONG kListId = 12;
constexpr ULONG kWholeBoxDialogId = 501;
constexpr ULONG kWholeButtonId = 30;
constexpr ULONG kWholeBoxTextId = 31;

void BindTestResources();

}  // namespace pmtest
