#pragma once

// Installs an implementation of a replaceable service (any class with static current() and
// install(T *)) for the lifetime of this object and then puts back the one that was in use
// before; tests use it to put a scripted fake in place.
template <class Service> class ScopedInstall
{
public:
    explicit ScopedInstall(Service &implementation)
        : m_previous(&Service::current())
    {
        Service::install(&implementation);
    }
    ~ScopedInstall() { Service::install(m_previous); }

    ScopedInstall(const ScopedInstall &) = delete;
    ScopedInstall &operator=(const ScopedInstall &) = delete;

private:
    Service *m_previous;
};
