#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

extern char **environ;

namespace tess::test {
namespace {

std::string g_root;

std::string makeRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaline-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a private test folder");
    return pattern;
}

// The folders die with the process that made them; a forked child must not remove them.
struct Cleanup
{
    pid_t owner = getpid();
    ~Cleanup()
    {
        if (!g_root.empty() && getpid() == owner) {
            std::error_code ignored;
            std::filesystem::remove_all(g_root, ignored);
        }
    }
};

std::map<std::string, std::string> environmentNow()
{
    std::map<std::string, std::string> variables;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

void makeEmptyFolders()
{
    std::error_code ignored;
    std::filesystem::remove_all(configHome(), ignored);
    std::filesystem::remove_all(runtimeDir(), ignored);
    std::filesystem::remove_all(stateHome(), ignored);
    std::filesystem::create_directories(configHome());
    std::filesystem::create_directories(stateHome());
    std::filesystem::create_directories(runtimeDir());
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
}

// Every case starts as the first one did: the environment variables as they were, the private
// configuration, runtime and state folders empty. So the cases of an executable can run one after the
// other in one process whatever the earlier ones left behind.
class CaseIsolation final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &) override { m_environment = environmentNow(); }

    void OnTestEnd(const testing::TestInfo &) override
    {
        for (const auto &[name, value] : environmentNow()) {
            if (!m_environment.contains(name))
                unsetenv(name.c_str());
        }
        for (const auto &[name, value] : m_environment)
            setenv(name.c_str(), value.c_str(), 1);
        makeEmptyFolders();
    }

private:
    std::map<std::string, std::string> m_environment;
};

} // namespace

void isolateEnvironment()
{
    static Cleanup cleanup;
    if (!g_root.empty())
        return;
    g_root = makeRoot();
    makeEmptyFolders();
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    setenv("XDG_STATE_HOME", stateHome().c_str(), 1);
    setenv("HOME", g_root.c_str(), 1);
    // An offscreen platform with options (the screens of a set-up) stays as it was given.
    const char *platform = getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string_view(platform).substr(0, 10) != "offscreen:")
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::UnitTest::GetInstance()->listeners().Append(new CaseIsolation);
}

std::string configHome()
{
    return g_root + "/config";
}

std::string runtimeDir()
{
    return g_root + "/runtime";
}

std::string stateHome()
{
    return g_root + "/state";
}

std::string binaryDir()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    buffer[n] = '\0';
    return std::filesystem::path(buffer).parent_path().string();
}

} // namespace tess::test
