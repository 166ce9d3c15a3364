// The script host that acts on the program through the layer's own window,
// VIO and GPI calls, and through Qt input events where a real keyboard or
// mouse would be involved.
//
// The main window is the first frame window on the desktop that has a menu
// (FID_MENU), else the first that has a client (FID_CLIENT). The client is its
// FID_CLIENT child, the screen is the client's AVIO presentation space, and the
// status text is what was painted with GPI into the first window of class
// "STATUS" below the main window. The mode is the value the program last
// reported with KvrAutomationReport("mode", ...).
//
//   cmd     WM_COMMAND (CMDSRC_MENU) posted to the main window
//   key     a Qt key press and release posted to the focus widget (else the
//           widget of the PM focus window, else the client's), so that the pm
//           layer's own key translation and accelerators handle it
//   type    one WM_CHAR (KC_CHAR, the CP850 code) per character, posted to the
//           PM focus window, else the client
//   click   Qt mouse events for button 1 at the centre of the cell, from the
//           presentation space's cell size and origin
//   quit    WM_CLOSE posted to the main window (as the window's Close and the
//           Exit command do)
//
// In a dialog, controls are taken in the order in which the dialog's children
// are enumerated (the template's order). Entry fields are class WC_ENTRYFIELD;
// `check` clicks a check box (when it is not checked yet) or a radio button;
// `select` selects a list-box line with LM_SELECTITEM; `press` posts the push
// button's WM_COMMAND (CMDSRC_PUSHBUTTON) to the dialog. Buttons are found by
// id (a number) or by text, with or without the tilde, in any case. A message
// box (template 0) knows "OK", "Cancel", "Yes", "No", "Abort", "Retry",
// "Ignore", "Help" and "Enter" by their MBID_ ids even without such a child.
// Escape is WM_COMMAND DID_CANCEL posted to the dialog.
//
// A dialog is open while it exists and is shown (WinDismissDlg hides it). The
// modeless windows are the dialog frames on the desktop that are shown and
// run no modal loop. The dialog block lists the dialog's children but its
// frame controls, in enumeration order.
//
// The texts a dump lists for a dialog: for a message box its title and its
// text; for any other dialog the first two word-wrapped static texts
// (DT_WORDBREAK), or, when it has none, its first two static texts.
#pragma once

#include <memory>

#include "os2/automation/script_driver.h"

namespace os2::automation {

std::unique_ptr<ScriptHost> MakeWindowHost();

}  // namespace os2::automation
