// The one look of the program's forms: a compact font and tight spacing, so that the order
// windows stand whole in a main window of 800 by 600. Every window and dialog takes it from the
// application; no form sets a font or a spacing of its own.
#pragma once

namespace zentu::ui {

// Sets the forms' font and spacing on the application, once; later calls do nothing.
// Requires: a QApplication exists. The main window, every FormDialog and every FormWindow
// call it.
void installFormStyle();

} // namespace zentu::ui
