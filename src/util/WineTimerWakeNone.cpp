// Built everywhere but Windows, where no Wine can run the program.
#include "util/WineTimerWake.h"

void KeepTimersAwakeUnderWine(QObject *) {}

bool RunningUnderWine()
{
    return false;
}
