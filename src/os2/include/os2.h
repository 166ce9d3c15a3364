// os2.h: the OS/2 programming interface as this layer provides it on Linux.
//
// Written from public facts about OS/2 2.x (names, numbers, structure layouts);
// each area lives in its own header under os2/. Programs may define the usual
// INCL_* switches before including this header; every declaration is always
// available, so a switch never hides anything a program needs.
#ifndef KELVOR_OS2_H
#define KELVOR_OS2_H

#include "os2/base.h"
#include "os2/errors.h"
#include "os2/dos.h"
#include "os2/devices.h"
#include "os2/vio.h"
#include "os2/win.h"
#include "os2/gpi.h"
#include "os2/profile.h"
#include "os2/filedlg.h"
#include "os2/extensions.h"
#include "os2/journal.h"

#endif
