// The journal of writes as the program's own window reads it: extension calls
// of this layer (OS/2 has no journal), beside `kelvor --journal` and
// `kelvor --undo N`, which make the same checks.
#pragma once

#include <cstdint>

#include "os2/base.h"

// The room for a medium's name in a record; a longer name is cut.
#define KVR_CCHMAXMEDIUM 512

// What a record tells of.
#define KVRJR_WRITE 0     // bytes overwritten in place at ullOffset
#define KVRJR_REPLACED 1  // a whole file written anew (its old contents kept)

typedef struct _KVRJOURNALRECORD {
  std::uint64_t ullNumber;  // the number `--undo` takes
  std::int64_t llTime;      // when it was written, seconds since 1970 (UTC)
  std::uint64_t ullOffset;  // the first byte written, from the start of the medium
  ULONG cbWritten;          // the bytes written over (of a replaced file: its old length)
  ULONG fsKind;             // KVRJR_WRITE or KVRJR_REPLACED
  CHAR szMedium[KVR_CCHMAXMEDIUM];  // the medium as the user named it ("disk 0=PATH")
} KVRJOURNALRECORD;
typedef KVRJOURNALRECORD* PKVRJOURNALRECORD;

// The records of the journal, newest first, into paRecords (room for cRoom;
// with 0 only the count is answered): *pcTotal receives how many there are,
// and the newest min(cRoom, *pcTotal) are filled. A stretch of the journal
// that is damaged is skipped and named in pszProblems (one a line, empty when
// none, cut to cbProblems). NO_ERROR, also when no write was ever journaled;
// ERROR_READ_FAULT when the journal cannot be read, with the reason in
// pszProblems. The completion of a replaced file is no record of its own here.
APIRET APIENTRY KvrQueryJournal(PKVRJOURNALRECORD paRecords, ULONG cRoom, PULONG pcTotal, PSZ pszProblems,
                                ULONG cbProblems);

// What KvrUndoJournalRecord did.
#define KVRUNDO_DONE 0         // the old bytes are back (and the undo is journaled)
#define KVRUNDO_NOT_WRITTEN 1  // the medium still holds the bytes from before: nothing to put back
#define KVRUNDO_DECLINED 2     // the question was answered no: nothing was written
#define KVRUNDO_REFUSED 3      // another medium now, changed since, in use, no such record...

// The question of an undo: TRUE to go on.
typedef BOOL(APIENTRY KVRUNDOASK)(PCSZ pszQuestion, PVOID pUser);
typedef KVRUNDOASK* PKVRUNDOASK;

// Puts back the bytes record ullNumber overwrote, as `kelvor --undo N` does:
// only when the medium is the same one and still holds exactly what the
// record wrote, and never on a medium with a mounted file system. Once those
// checks pass, pfnAsk (NULL: no question) is asked with pUser; the checks are
// made again after it, under the medium's lock. pszText receives what to tell
// the user (the outcome, or why it was refused), cut to cbText.
ULONG APIENTRY KvrUndoJournalRecord(std::uint64_t ullNumber, PKVRUNDOASK pfnAsk, PVOID pUser, PSZ pszText,
                                    ULONG cbText);
