// Stands in for an outside program that the code under test starts. Writes its working
// directory and then its arguments, argv[0] first, each followed by a NUL byte, into the file
// that ARGV_RECORDER_OUTPUT names. When ARGV_RECORDER_WAIT_FOR names a file, it then runs until
// that file exists (at most a minute), so a test can look at the caller while it waits.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char **argv)
{
    const char *output = std::getenv("ARGV_RECORDER_OUTPUT");
    if (output == nullptr)
        return 2;
    {
        std::ofstream file(output, std::ios::binary);
        file << std::filesystem::current_path().string() << '\0';
        for (int index = 0; index < argc; ++index)
            file << argv[index] << '\0';
    }
    if (const char *waitFor = std::getenv("ARGV_RECORDER_WAIT_FOR")) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(waitFor) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
