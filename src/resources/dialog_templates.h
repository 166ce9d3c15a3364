// The dialog templates of KELVOR, as tables for the window system.
#pragma once

#include "os2.h"

namespace kelvor {

// The .cpp file that defines a template must include this header: a const object at namespace
// scope is otherwise local to its file, and this extern declaration is what lets other files link
// to it.
extern const KVRDLGTEMPLATE warningBoxTemplate;   // 4753
extern const KVRDLGTEMPLATE noticeBoxTemplate;    // 4756
extern const KVRDLGTEMPLATE questionBoxTemplate;  // 4763
extern const KVRDLGTEMPLATE errorModeTemplate;    // 4839
extern const KVRDLGTEMPLATE nonDosFormatTemplate; // 4363
extern const KVRDLGTEMPLATE partitionTableTemplate;      // 4600
extern const KVRDLGTEMPLATE extendedPartitionsTemplate;  // 4601
extern const KVRDLGTEMPLATE partitionHelpTemplate;       // 4602
// Its control table is filled by a function at start-up, so static initialisers in other files
// must not read the controls.
extern const KVRDLGTEMPLATE gptViewTemplate;             // 6100
extern const KVRDLGTEMPLATE surfaceRangeTemplate;        // 4319
extern const KVRDLGTEMPLATE surfaceProgressTemplate;     // 4330
extern const KVRDLGTEMPLATE driveCheckTemplate;          // 4890, unnumbered
extern const KVRDLGTEMPLATE valueEntryTemplate;   // 4727
extern const KVRDLGTEMPLATE panelTemplate;        // 4860, unnumbered
extern const KVRDLGTEMPLATE aboutTemplate;        // 4861, unnumbered
extern const KVRDLGTEMPLATE setColorsTemplate;    // 4297
extern const KVRDLGTEMPLATE availableFontsTemplate;  // 4399
extern const KVRDLGTEMPLATE saveAs16Template;            // 900, KELVOR16
extern const KVRDLGTEMPLATE open16Template;              // 1000, KELVOR16
extern const KVRDLGTEMPLATE clusterListingTemplate;  // 4910, unnumbered
extern const KVRDLGTEMPLATE assistantTemplate;    // 5200, unnumbered
extern const KVRDLGTEMPLATE journalTemplate;      // 6120
// 6110 is also the id of the first header label inside the GPT view. That does not clash, because
// control ids need to differ only within their own dialog.
extern const KVRDLGTEMPLATE findTemplate;          // 6110
extern const KVRDLGTEMPLATE findProgressTemplate;  // 6117
extern const KVRDLGTEMPLATE mapProgressTemplate;   // 6126

}  // namespace kelvor
