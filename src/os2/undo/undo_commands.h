// The journal of writes read back: `kelvor --journal` lists the records,
// newest first, with what each medium holds now; `kelvor --undo N` puts back
// the old bytes of record N when the medium still holds exactly what that
// record wrote. The program's own window onto the journal makes the same
// undo through KvrUndoJournalRecord (journal_calls.cpp). Above media (it
// opens and writes them) and journal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "os2/internal/function_ref.h"

namespace os2::undo {

enum class UndoOutcome {
  Done,        // the old bytes are back
  NotWritten,  // the medium holds the bytes from before the record: nothing to put back
  Declined,    // the question was answered no
  Refused,     // not the same medium, changed since, in use, unreadable journal...
};

struct UndoResult {
  UndoOutcome outcome = UndoOutcome::Refused;
  std::string text;    // what to tell: the outcome, or why it was refused
  bool asked = false;  // the question was asked and answered yes
};

// Puts back the old bytes of record `number` when the medium is the same one
// and still holds exactly what the record wrote. `ask` gets the question once
// those checks pass (true: go on); the checks are made again after it, under
// the medium's lock, and the undo is journaled like any write.
UndoResult UndoJournalRecord(std::uint64_t number, FunctionRef<bool(const std::string& question)> ask);

// --journal: exit code 0, or 1 when the journal cannot be read.
int ListJournal(std::FILE* out, std::FILE* err);

// --undo N: exit code 0 when the old bytes are back, 1 when refused.
// Without `yes`, asks on `in` first.
int UndoRecord(std::uint64_t number, bool yes, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace os2::undo
