#pragma once

// Installs an implementation of a replaceable service (any class with static install(T *))
// for the lifetime of this object and restores the default afterwards; tests use it to put a
// scripted fake in place.
template <class Service> class ScopedInstall
{
public:
    explicit ScopedInstall(Service &implementation) { Service::install(&implementation); }
    ~ScopedInstall() { Service::install(nullptr); }

    ScopedInstall(const ScopedInstall &) = delete;
    ScopedInstall &operator=(const ScopedInstall &) = delete;
};
