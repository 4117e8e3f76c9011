#pragma once

// Shows the busy mouse pointer for the lifetime of this object; nothing without a GUI
// application. GUI thread only.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_shown = false;
};
