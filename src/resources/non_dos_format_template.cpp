// Template of the "Non Dos Format" dialog.
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kLabelStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// Without ES_AUTOSCROLL the text does not move sideways while typing, unlike a field meant for
// long paths; these fields take short numbers.
constexpr ULONG kFieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN;

// A label and its field share the same y, at 92, 76 and 60, so a row must be moved as a pair. The
// fields start empty, and any current values have to be filled in when the dialog opens. Ok is the
// only button, which leaves the system menu or Esc as the way to leave without it.
const KVRCONTROL nonDosFormatControls[] = {
    {WC_STATIC, ID_NON_DOS_CAPTION, "Force Values for Non-Dos/OS2 media",
     WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 8, 112, 184, 10},
    {WC_STATIC, ID_NON_DOS_HEADS_LABEL, "Number of heads", kLabelStyle, 8, 92, 110, 10},
    {WC_ENTRYFIELD, ID_NON_DOS_HEADS, "", kFieldStyle, 124, 92, 64, 10},
    {WC_STATIC, ID_NON_DOS_SECTORS_LABEL, "Sectors per track", kLabelStyle, 8, 76, 110, 10},
    {WC_ENTRYFIELD, ID_NON_DOS_SECTORS_PER_TRACK, "", kFieldStyle, 124, 76, 64, 10},
    {WC_STATIC, ID_NON_DOS_SIZE_LABEL, "Sector size in bytes", kLabelStyle, 8, 60, 110, 10},
    {WC_ENTRYFIELD, ID_NON_DOS_SECTOR_SIZE, "", kFieldStyle, 124, 60, 64, 10},
    {WC_STATIC, ID_NON_DOS_NOTE,
     "The OS/2 disk device driver may produce DMA error if the sector size is not 512 bytes",
     WS_VISIBLE | SS_TEXT | DT_CENTER | DT_WORDBREAK, 8, 28, 184, 26},
    {WC_BUTTON, ID_NON_DOS_OK, "~Ok", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 76, 6, 48, 14},
};

}  // namespace

// The caption ends at y 122, which leaves 6 units below the top of the 128-unit dialog.
const KVRDLGTEMPLATE nonDosFormatTemplate = {
    IDD_NON_DOS_FORMAT,
    "Non Dos Format",
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    60,
    60,
    200,
    128,
    nonDosFormatControls,
    KVR_COUNT(nonDosFormatControls)};

}  // namespace kelvor
