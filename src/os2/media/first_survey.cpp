/*
 * Keeps the findings of the process's first survey in one shared note and hands them to an
 * observer, whichever of the two arrives first. One lock covers both orders, so the observer
 * cannot miss them.
 */
#include "os2/media/first_survey.h"

#include <mutex>
#include <optional>

#include "os2/media/media_map.h"

namespace os2::media {

namespace {

struct SurveyNote {
  std::mutex lock;
  std::optional<FirstSurveyFindings> findings;
  std::function<void(const FirstSurveyFindings&)> observer;
};

SurveyNote& Note() {
  static SurveyNote note;
  return note;
}

}  // namespace

void WhenFirstSurveyed(std::function<void(const FirstSurveyFindings&)> observer) {
  SurveyNote& note = Note();
  std::lock_guard<std::mutex> guard(note.lock);
  if (note.findings) {
    // Runs with the lock held, so the observer must not call back into these functions.
    observer(*note.findings);
    return;
  }
  note.observer = std::move(observer);
}

void NoteFirstSurvey(const MediaMap& map) {
  SurveyNote& note = Note();
  std::lock_guard<std::mutex> guard(note.lock);
  // Later surveys change nothing.
  if (note.findings) return;
  FirstSurveyFindings findings;
  findings.messages = map.messages;
  findings.anyMedium = map.DiskCount() > 0;
  for (const DriveEntry& drive : map.drives) findings.anyMedium = findings.anyMedium || (drive.exists && drive.medium);
  note.findings = std::move(findings);
  if (note.observer) note.observer(*note.findings);
}

}  // namespace os2::media
