// Templates of the panel dialog (help panels and the volume information
// panel) and of the About box.
#include "resources/dialog_templates.h"
#include "resources/program_version.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kPanelStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kPanelFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kRowStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
constexpr ULONG kLineStyle = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER;

// Rows 0-11 are one line high, row 12 three lines; below them the label of
// the push button that covers the whole panel (so that a click anywhere
// closes it), and at the foot the key line between the two icons. The panel
// is sized to its rows when it opens; this is its largest content.
#define PANEL_ROW(n) {WC_STATIC, ID_PANEL_FIRST_ROW + (n), "", kRowStyle, 8, 168 - 9 * (n), 256, 9}

const KVRCONTROL panelControls[] = {
    {WC_BUTTON, ID_PANEL_WHOLE_BUTTON, "", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT | BS_NOBORDER, 0, 0, 272, 182},
    {WC_STATIC, ID_PANEL_PROGRAM_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 4, 20, 20},
    {WC_STATIC, ID_PANEL_SYSTEM_ICON, "#11", WS_VISIBLE | SS_SYSICON, 244, 4, 20, 20},
    PANEL_ROW(0),
    PANEL_ROW(1),
    PANEL_ROW(2),
    PANEL_ROW(3),
    PANEL_ROW(4),
    PANEL_ROW(5),
    PANEL_ROW(6),
    PANEL_ROW(7),
    PANEL_ROW(8),
    PANEL_ROW(9),
    PANEL_ROW(10),
    PANEL_ROW(11),
    {WC_STATIC, ID_PANEL_FIRST_ROW + 12, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP, 8, 42, 256, 27},
    {WC_STATIC, ID_PANEL_KEY_LINE, "Click or Press any key.", kLineStyle, 32, 8, 208, 10},
};
#undef PANEL_ROW

const KVRCONTROL aboutControls[] = {
    {WC_STATIC, ID_ABOUT_ICON, "#4196", WS_VISIBLE | SS_ICON, 8, 104, 20, 20},
    {WC_STATIC, ID_ABOUT_NAME, "KELVOR - File System Editor", kLineStyle, 32, 112, 180, 10},
    {WC_STATIC, ID_ABOUT_VERSION, kVersionLine, kLineStyle, 32, 100, 180, 10},
    {WC_STATIC, ID_ABOUT_FRAME, "", WS_VISIBLE | SS_GROUPBOX, 8, 66, 204, 28},
    {WC_STATIC, ID_ABOUT_CAUTION, "Caution: Another process can modify the disk !", kLineStyle, 14, 72, 192, 12},
    {WC_STATIC, ID_ABOUT_LINE_1, "", kLineStyle, 8, 50, 204, 10},
    {WC_STATIC, ID_ABOUT_LINE_2, "", kLineStyle, 8, 38, 204, 10},
    {WC_BUTTON, ID_ABOUT_OK, "~Ok", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 86, 8, 48, 14},
};

}  // namespace

const KVRDLGTEMPLATE panelTemplate = {
    IDD_PANEL, "KELVOR", kPanelStyle, kPanelFrame, 40, 20, 272, 182, panelControls, KVR_COUNT(panelControls)};
const KVRDLGTEMPLATE aboutTemplate = {
    IDD_ABOUT, "About KELVOR", kPanelStyle, kPanelFrame, 60, 60, 220, 130, aboutControls, KVR_COUNT(aboutControls)};

}  // namespace kelvor
