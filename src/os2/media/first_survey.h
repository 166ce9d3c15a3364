// What the first survey of the media in this process found, told to whoever
// asks (the process entry's start-up notice): media know nothing of windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace os2::media {

struct MediaMap;

struct FirstSurveyFindings {
  std::vector<std::string> messages;  // the statements that could not be used, sectors out of reach
  bool anyMedium = false;             // a disk, or a drive with a medium
};

// `observer` is told the findings of the first survey once: at that survey,
// or at once when it has already happened.
void WhenFirstSurveyed(std::function<void(const FirstSurveyFindings&)> observer);

// Called by the media map at its first survey.
void NoteFirstSurvey(const MediaMap& map);

}  // namespace os2::media
