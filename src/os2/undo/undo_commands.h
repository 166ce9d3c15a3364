// The journal of writes read back: `kelvor --journal` lists the records,
// newest first, with what each medium holds now; `kelvor --undo N` puts back
// the old bytes of record N when the medium still holds exactly what that
// record wrote. Above media (it opens and writes them) and journal.
#pragma once

#include <cstdint>
#include <cstdio>

namespace os2::undo {

// --journal: exit code 0, or 1 when the journal cannot be read.
int ListJournal(std::FILE* out, std::FILE* err);

// --undo N: exit code 0 when the old bytes are back, 1 when refused.
// Without `yes`, asks on `in` first.
int UndoRecord(std::uint64_t number, bool yes, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace os2::undo
