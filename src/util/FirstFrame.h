#pragma once

class QEvent;
class QObject;

// For the start-up benchmark: with QUILLMERE_PRINT_FIRST_FRAME set, the moment the first
// window of the process has been drawn on the screen is written to standard error once, as
// "first frame <ns>" on the steady clock, so a parent process can tell how long the window
// took from its start. Called by the application object once it has delivered `event` to
// `receiver` (still alive then); does nothing unless asked for.
void NoteFirstFrame(const QObject *receiver, const QEvent *event);
