// Qt's font database (every family the desktop has, from fontconfig), which
// Qt fills the first time a widget measures text: filled on a thread of its
// own as soon as the program's application exists, so that the first menu
// bar and dialog find it ready instead of filling it on the window thread.
#pragma once

namespace os2 {

// Asks for the fill at the application's start; the process entry of a
// program does, a test that drives the layer alone does not.
void ArmFontDatabasePreload();

// Starts the fill when it was asked for, once the font configuration is
// loaded. Called once, right after the QApplication is made; Qt's font
// database serialises its users, so the first text measured on the window
// thread waits for the fill at worst.
void StartFontDatabasePreload();

// Waits for the fill to end, so that the process never goes down under it.
void FinishFontDatabasePreload();

}  // namespace os2
