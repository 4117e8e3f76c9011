#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tess::test {

// Lets the permission bits of files bind the calling thread while the object lives, also when
// the tests run as the super-user (as CI does), so that a file of mode 000 cannot be read: the
// two capabilities that override them leave the thread's effective set and come back at the end.
// For anyone else it changes nothing.
class ScopedFilePermissions
{
public:
    ScopedFilePermissions()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct bound[2] = { m_saved[0], m_saved[1] };
        bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, bound) == 0;
    }
    ~ScopedFilePermissions()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedFilePermissions(const ScopedFilePermissions &) = delete;
    ScopedFilePermissions &operator=(const ScopedFilePermissions &) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
};

} // namespace tess::test
