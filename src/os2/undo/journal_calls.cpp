// KvrQueryJournal and KvrUndoJournalRecord: the journal of writes for the
// program's window, from the same reader and the same undo as --journal and
// --undo N.
#include <algorithm>
#include <cstdio>
#include <string>

#include "os2.h"
#include "os2/journal/journal.h"
#include "os2/undo/undo_commands.h"

namespace {

using os2::journal::JournalContents;
using os2::journal::JournalRecord;
using os2::journal::RecordKind;

void CopyText(const std::string& text, PSZ to, ULONG room) {
  // With no room there is not even a place for the terminator. Otherwise snprintf cuts a long text
  // to room - 1 characters and still ends it with a NUL.
  if (to == nullptr || room == 0) return;
  std::snprintf(to, room, "%s", text.c_str());
}

void FillRecord(const JournalRecord& record, KVRJOURNALRECORD& entry) {
  entry.ullNumber = record.number;
  entry.llTime = record.time;
  entry.ullOffset = record.offset;
  // A length beyond 32 bits is reported as 0xFFFFFFFF instead of losing its high bits and looking
  // small.
  entry.cbWritten = static_cast<ULONG>(std::min<std::size_t>(record.oldBytes.size(), 0xFFFFFFFFu));
  entry.fsKind = record.kind == RecordKind::FileReplaced ? KVRJR_REPLACED : KVRJR_WRITE;
  CopyText(record.label, entry.szMedium, sizeof entry.szMedium);
}

}  // namespace

// Fills the newest records first and counts those that do not fit too, so a caller can pass no
// array and a room of 0 to learn the size it needs. With five records to tell and room for three,
// three entries are filled and *pcTotal is 5.
APIRET APIENTRY KvrQueryJournal(PKVRJOURNALRECORD paRecords, ULONG cRoom, PULONG pcTotal, PSZ pszProblems,
                                ULONG cbProblems) {
  if (pcTotal != nullptr) *pcTotal = 0;
  CopyText("", pszProblems, cbProblems);
  if (pcTotal == nullptr || (paRecords == nullptr && cRoom != 0)) return ERROR_INVALID_PARAMETER;
  JournalContents contents;
  std::string error;
  if (!os2::journal::ReadJournal(contents, error)) {
    CopyText(error, pszProblems, cbProblems);
    return ERROR_READ_FAULT;
  }
  std::string problems;
  for (const std::string& problem : contents.problems) problems += (problems.empty() ? "" : "\n") + problem;
  CopyText(problems, pszProblems, cbProblems);
  ULONG total = 0;
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    if (record->kind == RecordKind::ReplacementDone) continue;  // told with the record it completes
    if (total < cRoom) FillRecord(*record, paRecords[total]);
    ++total;
  }
  *pcTotal = total;
  return NO_ERROR;
}

ULONG APIENTRY KvrUndoJournalRecord(std::uint64_t ullNumber, PKVRUNDOASK pfnAsk, PVOID pUser, PSZ pszText,
                                    ULONG cbText) {
  using os2::undo::UndoOutcome;
  // Without a callback the undo goes ahead as if the answer were yes. The question's text belongs
  // to the undo, so the callback may use the pointer only until it returns.
  const os2::undo::UndoResult result = os2::undo::UndoJournalRecord(ullNumber, [&](const std::string& question) {
    return pfnAsk == nullptr || pfnAsk(question.c_str(), pUser) != FALSE;
  });
  CopyText(result.text, pszText, cbText);
  switch (result.outcome) {
    case UndoOutcome::Done: return KVRUNDO_DONE;
    // Before the question this means there was nothing to undo. After a yes it means the old bytes
    // came back in the meantime, which is told as a refusal.
    case UndoOutcome::NotWritten: return result.asked ? KVRUNDO_REFUSED : KVRUNDO_NOT_WRITTEN;
    case UndoOutcome::Declined: return KVRUNDO_DECLINED;
    case UndoOutcome::Refused: return KVRUNDO_REFUSED;
  }
  return KVRUNDO_REFUSED;
}
