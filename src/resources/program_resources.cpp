/*
 * Gathers the dialog templates, menu, accelerator table, strings and pointer into the one set that
 * is bound at start-up.
 */
#include "resources/program_resources.h"

#include "resources/dialog_templates.h"
#include "resources/main_resources.h"

namespace kelvor {
namespace {

// A template left out of this list is not part of the set; the two 16-bit file dialogs join it
// only when KELVOR16 is defined.
const KVRDLGTEMPLATE* const programDialogs[] = {
    &warningBoxTemplate, &noticeBoxTemplate, &questionBoxTemplate, &errorModeTemplate, &nonDosFormatTemplate,
    &partitionTableTemplate, &extendedPartitionsTemplate, &partitionHelpTemplate, &gptViewTemplate,
    &surfaceRangeTemplate, &surfaceProgressTemplate,
    &driveCheckTemplate,
    &panelTemplate, &aboutTemplate, &setColorsTemplate, &availableFontsTemplate,
    &valueEntryTemplate,
    &assistantTemplate,
#ifdef KELVOR16
    &saveAs16Template, &open16Template,
#endif
    &clusterListingTemplate,
    &journalTemplate,
    &findTemplate, &findProgressTemplate,
    &mapProgressTemplate,
};

}  // namespace

// Each 1 is the count for the single object before it.
const KVRRESOURCES programResources = {
    kProgramTitle,
    programDialogs,
    KVR_COUNT(programDialogs),
    &mainMenu,
    1,
    &mainAccelerators,
    1,
    stringResources,
    stringResourceCount,
    &programPointer,
    1,
};

}  // namespace kelvor
