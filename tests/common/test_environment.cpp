#include "tests/common/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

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

} // namespace

void isolateEnvironment()
{
    static Cleanup cleanup;
    if (!g_root.empty())
        return;
    g_root = makeRoot();
    std::filesystem::create_directories(configHome());
    std::filesystem::create_directories(runtimeDir());
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    setenv("HOME", g_root.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

std::string configHome()
{
    return g_root + "/config";
}

std::string runtimeDir()
{
    return g_root + "/runtime";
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
