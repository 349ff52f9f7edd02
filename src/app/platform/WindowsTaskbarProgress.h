// Windows only: built into the Windows program, and cross-compiled on Linux by the
// windows_cross_compile check.

#pragma once

#include "app/platform/TaskbarProgress.h"

#include <cstdint>
#include <functional>

struct ITaskbarList3;

// Progress on the program's taskbar button through the shell's taskbar list (Windows 7 and
// later). While a run has started segments the button shows value / maximum; at 0 the
// button goes back to its plain state, so a finished or aborted run leaves no bar behind.
// Where the taskbar list is missing (older Windows) nothing is shown.
// Free of Qt: the window comes in as its plain handle value, asked for on the first change
// because the native window exists only once the main window has been shown.
class WindowsTaskbarProgress : public TaskbarProgress
{
public:
    explicit WindowsTaskbarProgress(std::function<std::uintptr_t()> windowHandle);
    ~WindowsTaskbarProgress() override;
    WindowsTaskbarProgress(const WindowsTaskbarProgress &) = delete;
    WindowsTaskbarProgress &operator=(const WindowsTaskbarProgress &) = delete;

protected:
    void publish(int value, int maximum) override;

private:
    bool attach();

    std::function<std::uintptr_t()> m_windowHandle;
    std::uintptr_t m_window = 0;
    ITaskbarList3 *m_taskbar = nullptr;
    bool m_comInitialized = false;
    bool m_attachTried = false;
};
