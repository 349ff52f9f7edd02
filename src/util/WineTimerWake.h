#pragma once

class QObject;

// Under Wine, Qt's precise timers on Windows (multimedia timers, and every timer of 20 ms or
// less) post their event but do not wake a thread blocked waiting for events: a pause would
// end only when something else happened. A real Windows does not need this and gets
// nothing. Under Wine, a coarse 25 ms beat owned by `owner` (call it in owner's thread)
// wakes that thread so those events are handled at most one beat late. The main thread
// gets its beat when the application starts.
void KeepTimersAwakeUnderWine(QObject *owner);

// True when the Windows program runs under Wine rather than on Windows.
bool RunningUnderWine();
