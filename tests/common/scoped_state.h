#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

// Changes of process-wide state that undo themselves at the end of the scope, so that test cases
// running one after the other in one process never see what an earlier case set.
namespace tess::test {

// Sets (or, with nullopt, removes) an environment variable; puts back its earlier value or
// absence afterwards.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char *name, const std::optional<std::string> &value)
        : m_name(name)
    {
        if (const char *earlier = std::getenv(name))
            m_earlier = earlier;
        assign(value);
    }
    ~ScopedEnvironmentVariable() { assign(m_earlier); }

    ScopedEnvironmentVariable(const ScopedEnvironmentVariable &) = delete;
    ScopedEnvironmentVariable &operator=(const ScopedEnvironmentVariable &) = delete;

private:
    void assign(const std::optional<std::string> &value)
    {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_earlier;
};

// Gives a variable of module state (a setting, a tuning value) a value for the scope.
template <class T> class ScopedValue
{
public:
    ScopedValue(T &target, T value)
        : m_target(target)
        , m_earlier(std::exchange(target, std::move(value)))
    {
    }
    ~ScopedValue() { m_target = std::move(m_earlier); }

    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;

private:
    T &m_target;
    T m_earlier;
};

} // namespace tess::test
