// Built for Windows only.
#include "util/RunningMark.h"

#include <windows.h>

void HoldRunningMark(const wchar_t *name)
{
    // Never closed: Windows lets go of it when the process ends, however it ends. A second
    // copy opens the same mutex, which is just as good a mark; a failure leaves the
    // installer's own check of the files in use.
    CreateMutexW(nullptr, FALSE, name);
}
