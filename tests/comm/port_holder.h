#pragma once

#include <string>
#include <sys/types.h>

namespace tess::test {

// Another process that holds a device open exclusively (TIOCEXCL and an exclusive lock, as a
// serial program does) for the lifetime of this object.
class PortHolder
{
public:
    explicit PortHolder(const std::string &devicePath);
    ~PortHolder();
    PortHolder(const PortHolder &) = delete;
    PortHolder &operator=(const PortHolder &) = delete;

    // The device is open and locked by the other process.
    bool holding() const { return m_holding; }

private:
    pid_t m_child = -1;
    int m_release = -1; // closing it lets the child end
    bool m_holding = false;
};

} // namespace tess::test
