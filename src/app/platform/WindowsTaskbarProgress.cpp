// Windows only: built into the Windows program, and cross-compiled on Linux by the
// windows_cross_compile check.

#include "app/platform/WindowsTaskbarProgress.h"

#include <windows.h>

#include <shobjidl.h>

#include <utility>

WindowsTaskbarProgress::WindowsTaskbarProgress(std::function<std::uintptr_t()> windowHandle)
    : m_windowHandle(std::move(windowHandle))
{
}

WindowsTaskbarProgress::~WindowsTaskbarProgress()
{
    if (m_taskbar)
        m_taskbar->Release();
    if (m_comInitialized)
        CoUninitialize();
}

// Looked up once: on a system without the interface every later change stays a no-op.
bool WindowsTaskbarProgress::attach()
{
    if (m_attachTried)
        return m_taskbar != nullptr;
    m_attachTried = true;

    m_window = m_windowHandle ? m_windowHandle() : 0;
    if (m_window == 0)
        return false;
    // The user-interface thread normally has COM already (S_FALSE, still to be balanced);
    // a thread in the other apartment mode can use the object all the same.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_comInitialized = SUCCEEDED(init);

    void *object = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(TaskbarList), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(ITaskbarList3), &object)))
        return false;
    m_taskbar = static_cast<ITaskbarList3 *>(object);
    if (FAILED(m_taskbar->HrInit())) {
        m_taskbar->Release();
        m_taskbar = nullptr;
    }
    return m_taskbar != nullptr;
}

void WindowsTaskbarProgress::publish(int value, int maximum)
{
    if (!attach())
        return;
    // Failures (for example before the shell has created the button) are not worth a
    // message: the window's own bar shows the same count.
    const auto window = reinterpret_cast<HWND>(m_window);
    if (value > 0 && maximum > 0)
        m_taskbar->SetProgressValue(window, ULONGLONG(value), ULONGLONG(maximum));
    else
        m_taskbar->SetProgressState(window, TBPF_NOPROGRESS);
}
