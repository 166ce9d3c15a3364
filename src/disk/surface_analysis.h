// Surface analysis: every track of a cylinder range of a diskette (A, B) or a
// hard disk (0-3) is read whole on a worker thread, and the tracks the driver
// cannot read are listed as "C=%d H=%d" in a progress window owned by the
// desktop, so that the editor stays usable meanwhile. One analysis at a time.
#pragma once

#include "os2.h"

namespace kelvor {

// The six targets in the order of surfaceBusy.
inline constexpr unsigned kSurfaceDisketteA = 4;
inline constexpr unsigned kSurfaceDisketteB = 5;

// True while any target's analysis is set up or running.
bool AnySurfaceAnalysisBusy();

// View > Surface analysis > Disk 0-3 (target 0-3), Diskette A (4), B (5):
// refused with a short beep while any analysis is busy; otherwise sets the
// mode, the target's flag and its name and starts the analysis.
void AnalyseSurface(unsigned target);

// Called with mode (SurfaceDiskette or SurfaceDisk), the target's surfaceBusy
// flag and driveSpec or diskSpec set: the range dialog, then the worker and
// its progress window.
void StartSurfaceAnalysis();

// At shutdown: every worker still running stops after the track it reads, and
// this returns once all have ended (serving their calls to the window thread
// meanwhile), so that nothing they use is freed under them.
void StopSurfaceAnalyses();

}  // namespace kelvor
