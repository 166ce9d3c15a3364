#include "resources/program_resources.h"

#include "resources/dialog_templates.h"

namespace kelvor {
namespace {

const KVRDLGTEMPLATE* const programDialogs[] = {
    &warningBoxTemplate, &noticeBoxTemplate, &questionBoxTemplate, &errorModeTemplate, &nonDosFormatTemplate,
};

}  // namespace

// The menu, the accelerator table, the string resources and the program
// pointer join this set as they are written.
const KVRRESOURCES programResources = {
    "KELVOR - File System Editor",
    programDialogs,
    KVR_COUNT(programDialogs),
    nullptr,
    0,
    nullptr,
    0,
    nullptr,
    0,
    nullptr,
    0,
};

}  // namespace kelvor
