#pragma once

// The busy mouse pointer of the toolkit. The program installs it (platform/widgets/QtServices.h);
// until then, and in tests, no pointer changes. GUI thread only.
class BusyPointerService
{
public:
    virtual ~BusyPointerService() = default;

    // Calls nest: the pointer is busy until as many restores as shows have been made.
    virtual void show() = 0;
    virtual void restore() = 0;

    static BusyPointerService &current();
    // Non-owning; nullptr restores the pointer that never changes.
    static void install(BusyPointerService *service);
};

// Shows the busy mouse pointer for the lifetime of this object. GUI thread only.
class BusyPointer
{
public:
    BusyPointer() { BusyPointerService::current().show(); }
    ~BusyPointer() { BusyPointerService::current().restore(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};
