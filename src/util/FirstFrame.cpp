#include "util/FirstFrame.h"

#include <QByteArray>
#include <QEvent>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

// Decided once: the check runs for every event the program handles.
bool &StillWatching()
{
    static bool watching = !qEnvironmentVariableIsEmpty("QUILLMERE_PRINT_FIRST_FRAME");
    return watching;
}

} // namespace

void NoteFirstFrame(const QObject *receiver, const QEvent *event)
{
    if (!StillWatching() || event->type() != QEvent::Expose || !receiver->isWindowType())
        return;
    // A widget window paints and flushes its content while handling the expose, so once it
    // has been delivered to an exposed window the frame is on the screen.
    if (!static_cast<const QWindow *>(receiver)->isExposed())
        return;
    StillWatching() = false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::fprintf(stderr, "first frame %lld\n", static_cast<long long>(ns));
    std::fflush(stderr);
}
