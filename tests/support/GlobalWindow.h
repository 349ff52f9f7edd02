#pragma once

// Points one of the program's global window pointers (HelpForm, AboutForm) at `window` for
// as long as it lives, then puts back what it held, however the test function is left: a
// failed check must not leave the next row a pointer to a destroyed window. Declare it
// after the window, so that the pointer is cleared before the window goes.
template <typename Window> class GlobalWindow
{
public:
    GlobalWindow(Window *&global, Window *window) : m_global(global), m_previous(global)
    {
        m_global = window;
    }
    ~GlobalWindow() { m_global = m_previous; }
    GlobalWindow(const GlobalWindow &) = delete;
    GlobalWindow &operator=(const GlobalWindow &) = delete;

private:
    Window *&m_global;
    Window *m_previous;
};
