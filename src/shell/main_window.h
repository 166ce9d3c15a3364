// The main window: a standard frame (resource 4196) whose client is the text
// window "AVIO" with the 32 x 76 presentation space, the "STATUS" bar and
// the navigation buttons; the frame is subclassed with "SUBFRAME".
#pragma once

#include "os2.h"

namespace kelvor {

inline constexpr char kClientClass[] = "AVIO";
inline constexpr char kFrameSubclass[] = "SUBFRAME";

// Registers the classes and creates the main window, hidden until the start
// state is set; reads programTitle, subclasses the frame, resets the shell and
// allocates the path buffer with the file argument. False when the window
// cannot be made.
bool CreateMainWindow();

MRESULT EXPENTRY ClientWindowProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY SubframeProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Minimize, maximize and restore of the frame, as forwarded to the client
// with the new window position.
MRESULT HandleMinMax(PSWP position);

// Copies the file argument into pathBuffer (maximumPath + 1 bytes) as its
// fully qualified name, or as given when that does not fit: at most
// maximumPath characters, always terminated.
void CopyFileArgument(char* pathBuffer, ULONG maximumPath, const char* argument);

}  // namespace kelvor
