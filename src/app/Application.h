#pragma once

#include <functional>

class TForm1;

// The program once its QApplication exists: names, the windows in their order, the
// termination signals, then the event loop. main() and the tests that start the program as
// a child process both go through here, so what they exercise is the program itself.
// `beforeShow` runs after the windows are created and before the main window is shown
// (and with it the disclaimer).
int RunQuillmere(const std::function<void(TForm1 &)> &beforeShow = {});
