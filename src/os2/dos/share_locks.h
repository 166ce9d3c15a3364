// DosOpen's share modes between open files, across processes and inside one.
//
// Every open file description announces, with open-file-description read
// locks (F_OFD_SETLK) on bytes far beyond any real data, what it does (reads,
// writes) and what it refuses to others (reading, writing). A new open first
// tests (F_OFD_GETLK) whether its access is refused by someone, or whether
// someone already does what it refuses; the test and the announcement happen
// under an flock() of the file, so two opens never pass each other. Locks of
// an open file description vanish when it is closed, also when its process
// dies. Because the locks belong to the description, two handles of one
// process are checked against each other as two processes would be.
//
// Where the file system keeps no such locks, opens are not restricted.
// A description opened write-only by the host (a file the user may not read)
// cannot hold read locks; its announcements are then left out.
#pragma once

#include "os2.h"

namespace os2::dos {

struct ShareRequest {
  bool reads = false;
  bool writes = false;
  bool deniesRead = false;
  bool deniesWrite = false;
};

// NO_ERROR with the announcements in place, or ERROR_SHARING_VIOLATION.
APIRET AcquireShare(int fd, const ShareRequest& request);

}  // namespace os2::dos
