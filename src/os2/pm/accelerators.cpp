// Accelerator tables: a key that matches an entry becomes WM_COMMAND (or
// WM_SYSCOMMAND / WM_HELP) with CMDSRC_ACCELERATOR, posted to the frame.
#include <cctype>

#include "os2/pm/frames.h"
#include "os2/pm/keys.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Guards the table map and the handle counter, which any thread may reach through the Win calls
// below.
std::mutex tablesMutex;
std::map<HACCEL, std::vector<ACCEL>> tables;
// Counts upwards without going back, so a destroyed table's handle is not handed out again for the
// next one.
HACCEL nextTable = 0x6000;

// Control and Alt must agree both ways. With shiftMatters so must Shift; without it, an entry that
// asks for Shift still needs it, but a Shift the entry does not mention is let through, since
// typing the character itself may take it.
bool FlagsMatch(USHORT accelFlags, USHORT keyFlags, bool shiftMatters) {
  if (((accelFlags & AF_CONTROL) != 0) != ((keyFlags & KC_CTRL) != 0)) return false;
  if (((accelFlags & AF_ALT) != 0) != ((keyFlags & KC_ALT) != 0)) return false;
  if (shiftMatters && ((accelFlags & AF_SHIFT) != 0) != ((keyFlags & KC_SHIFT) != 0)) return false;
  if (!shiftMatters && (accelFlags & AF_SHIFT) && !(keyFlags & KC_SHIFT)) return false;
  return true;
}

}  // namespace

// The first matching entry wins, so the order within a table counts. The outputs are written only
// on a match, and releasing a key matches nothing.
bool MatchAccelerator(HACCEL table, const CharMessage& key, USHORT& command, USHORT& flags) {
  if (table == NULLHANDLE || (key.flags & KC_KEYUP)) return false;
  std::lock_guard lock(tablesMutex);
  auto found = tables.find(table);
  if (found == tables.end()) return false;
  for (const ACCEL& accel : found->second) {
    bool matched = false;
    // The entry's kind decides what is compared: virtual key, then scan code, otherwise the
    // character. The character case passes over keys that carry a virtual key, except space, which
    // is both.
    if (accel.fs & AF_VIRTUALKEY) {
      matched = (key.flags & KC_VIRTUALKEY) && key.virtualKey == accel.key && FlagsMatch(accel.fs, key.flags, true);
    } else if (accel.fs & AF_SCANCODE) {
      matched = (key.flags & KC_SCANCODE) && key.scanCode == accel.key && FlagsMatch(accel.fs, key.flags, true);
    } else if (key.character != 0 && !(key.flags & KC_VIRTUALKEY && key.virtualKey != VK_SPACE)) {
      // Character accelerators do not tell upper from lower case.
      matched = std::tolower(key.character & 0xff) == std::tolower(accel.key & 0xff) &&
                FlagsMatch(accel.fs, key.flags, false);
    }
    if (matched) {
      command = accel.cmd;
      flags = accel.fs;
      return true;
    }
  }
  return false;
}

// A frame's own table hides the one of its queue; the two are not searched in turn.
HACCEL AccelTableOf(const WindowPtr& frame) {
  if (frame) {
    if (FrameState* state = frame->As<FrameState>(); state && state->accelTable) return state->accelTable;
    if (frame->queue && frame->queue->accelTable) return frame->queue->accelTable;
  }
  return NULLHANDLE;
}

// AF_SYSCOMMAND takes precedence when an entry carries AF_HELP as well.
ULONG AcceleratorMessage(USHORT accelFlags) {
  if (accelFlags & AF_SYSCOMMAND) return WM_SYSCOMMAND;
  if (accelFlags & AF_HELP) return WM_HELP;
  return WM_COMMAND;
}

}  // namespace os2::pm

using namespace os2::pm;

// Each call copies the resource into a new table, so loading the same id twice gives two handles
// that are destroyed separately.
HACCEL APIENTRY WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccelTable) {
  const KVRACCELTABLE* resource = hmod == NULLHANDLE ? FindAccelResource(idAccelTable) : nullptr;
  if (!resource) {
    RecordError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  std::lock_guard lock(tablesMutex);
  HACCEL handle = nextTable++;
  auto& entries = tables[handle];
  if (resource->pAccels) entries.assign(resource->pAccels, resource->pAccels + resource->cAccels);
  return handle;
}

// NULLHANDLE as the table is accepted and removes the setting; a frame then falls back to its
// queue's table in AccelTableOf. Without a frame, the table goes to the calling thread's queue.
BOOL APIENTRY WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
  {
    std::lock_guard lock(tablesMutex);
    if (haccel != NULLHANDLE && !tables.count(haccel)) {
      RecordError(PMERR_INVALID_HACCEL);
      return FALSE;
    }
  }
  if (hwndFrame == NULLHANDLE) {
    std::shared_ptr<Queue> queue = CurrentQueue();
    if (!queue) {
      RecordError(PMERR_INVALID_HMQ);
      return FALSE;
    }
    queue->accelTable = haccel;
    return TRUE;
  }
  WindowPtr frame = FindWindowOrFail(hwndFrame);
  if (!frame) return FALSE;
  FrameState* state = frame->As<FrameState>();
  if (!state) {
    RecordError(PMERR_INVALID_HWND);
    return FALSE;
  }
  state->accelTable = haccel;
  return TRUE;
}

// Reports the frame's own setting only, without the fallback to the queue that AccelTableOf
// applies.
HACCEL APIENTRY WinQueryAccelTable(HAB, HWND hwndFrame) {
  if (hwndFrame == NULLHANDLE) {
    std::shared_ptr<Queue> queue = CurrentQueue();
    return queue ? queue->accelTable : NULLHANDLE;
  }
  WindowPtr frame = FindWindowOrFail(hwndFrame);
  FrameState* state = frame ? frame->As<FrameState>() : nullptr;
  return state ? state->accelTable : NULLHANDLE;
}

// Frames and queues that still hold the handle are not changed: MatchAccelerator no longer finds
// the table and matches nothing for them.
BOOL APIENTRY WinDestroyAccelTable(HACCEL haccel) {
  std::lock_guard lock(tablesMutex);
  if (tables.erase(haccel) == 0) {
    RecordError(PMERR_INVALID_HACCEL);
    return FALSE;
  }
  return TRUE;
}

// Rewrites the caller's message in place on a match and leaves it alone otherwise. An entry with
// command 100 and AF_HELP turns WM_CHAR into WM_HELP with 100 in mp1.
BOOL APIENTRY WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
  if (!pqmsg || pqmsg->msg != WM_CHAR) return FALSE;
  USHORT command = 0, flags = 0;
  if (!MatchAccelerator(haccel, CharMessageFromParams(pqmsg->mp1, pqmsg->mp2), command, flags)) return FALSE;
  pqmsg->hwnd = hwnd;
  pqmsg->msg = AcceleratorMessage(flags);
  pqmsg->mp1 = MPFROMSHORT(command);
  pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  return TRUE;
}
