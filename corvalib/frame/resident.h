#pragma once

#include <new>

namespace corvalib {

// Library state that lives for the whole load. It is built on first use and torn down only by
// the detach step (release()), never by a static destructor: at process exit the static
// destructors of a shared library run before its detach step, and the detach step still needs
// the tables and queues while it stops the workers. State that workers use and nothing releases
// (the clock) is simply never released.
template <class T> class Resident
{
public:
    template <class... Args> explicit Resident(Args &&...args)
    {
        ::new (static_cast<void *>(storage)) T(static_cast<Args &&>(args)...);
    }
    Resident(const Resident &) = delete;
    Resident &operator=(const Resident &) = delete;
    ~Resident() = default;

    T &operator*() { return *std::launder(reinterpret_cast<T *>(storage)); }
    T *operator->() { return &**this; }

    // Destroys the held object; nothing may touch it afterwards.
    void release() { (**this).~T(); }

private:
    alignas(T) unsigned char storage[sizeof(T)];
};

} // namespace corvalib
