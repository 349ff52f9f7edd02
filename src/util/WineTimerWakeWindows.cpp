// Built for Windows only.
#include "util/WineTimerWake.h"

#include <QCoreApplication>
#include <QTimer>

#include <windows.h>

namespace {

void WakeMainThread()
{
    // The platform's event dispatcher may not exist yet while the application is being
    // constructed; a queued call runs in its first event loop pass.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] { KeepTimersAwakeUnderWine(QCoreApplication::instance()); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WakeMainThread)

bool RunningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void KeepTimersAwakeUnderWine(QObject *owner)
{
    static const bool underWine = RunningUnderWine();
    if (!underWine || !owner)
        return;
    // Coarse and above 20 ms, so Qt gives it an ordinary window timer, which Wine delivers.
    auto *beat = new QTimer(owner);
    beat->setTimerType(Qt::CoarseTimer);
    QObject::connect(beat, &QTimer::timeout, beat, [] {});
    beat->start(25);
}
