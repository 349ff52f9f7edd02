#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);

namespace crossthread {
// One address for every hand-off: what the functor captured cannot carry it, since reading
// that is already an access to be ordered.
inline char HandOff;

// Captured last, so that moving the functor into Qt's slot object declares the hand-off
// only once everything else in it is written.
struct ReleaseOnMove
{
    ReleaseOnMove() = default;
    ReleaseOnMove(ReleaseOnMove &&) noexcept { __tsan_release(&HandOff); }
    ReleaseOnMove(const ReleaseOnMove &) { __tsan_release(&HandOff); }
    ReleaseOnMove &operator=(ReleaseOnMove &&) = delete;
    ReleaseOnMove &operator=(const ReleaseOnMove &) = delete;
    ~ReleaseOnMove() = default;
};
} // namespace crossthread
#endif

// Runs `work` in `target`'s thread by Qt's event queue. Qt's queue is synchronized by
// futexes inside Qt; the ThreadSanitizer build links a Qt built without the sanitizer,
// which cannot see that, so the hand-off is declared to it here: what the caller did before
// the call happens before `work`, and with a blocking connection what `work` did happens
// before the call returns. Other builds get the plain call.
template <typename Work> bool RunInThreadOf(QObject *target, Work &&work, Qt::ConnectionType type)
{
#if defined(__SANITIZE_THREAD__)
    const bool posted = QMetaObject::invokeMethod(
        target,
        [work = std::forward<Work>(work), mark = crossthread::ReleaseOnMove()]() mutable {
            __tsan_acquire(&crossthread::HandOff);
            work();
            __tsan_release(&crossthread::HandOff);
        },
        type);
    __tsan_acquire(&crossthread::HandOff);
    return posted;
#else
    return QMetaObject::invokeMethod(target, std::forward<Work>(work), type);
#endif
}

// A thread's end, for the same reason: QThread::wait() waits on a futex inside Qt. The
// thread calls ThreadEnds() last (from QThread::finished, connected directly); the waiting
// thread calls ThreadEnded() once wait() has returned, and may then touch what it left.
inline void ThreadEnds()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&crossthread::HandOff);
#endif
}

inline void ThreadEnded()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(&crossthread::HandOff);
#endif
}
