#include "tests/ftdi/loaded_corvalib.h"

#include "tests/common/test_environment.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace tess::test {
namespace {

template <typename Function> Function bind(void *handle, const char *name)
{
    auto function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        throw std::runtime_error(std::string("libcorvalib.so lacks ") + name);
    return function;
}

} // namespace

std::string RxRecord::text() const
{
    return std::string(data.begin(), data.end());
}

LoadedCorvalib::LoadedCorvalib(const std::string &d2xxLibrary)
{
    setenv("TESSALINE_D2XX_LIBRARY", (binaryDir() + "/" + d2xxLibrary).c_str(), 1);
    handle = dlopen((binaryDir() + "/libcorvalib.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(dlerror());
    initFtdiMonitor = bind<decltype(initFtdiMonitor)>(handle, "libInitFTDIMonitor");
    closeFtdiMonitor = bind<decltype(closeFtdiMonitor)>(handle, "libCloseFTDIMonitor");
    initKestroMonitor = bind<decltype(initKestroMonitor)>(handle, "libInitKestroMonitor");
    closeKestroMonitor = bind<decltype(closeKestroMonitor)>(handle, "libCloseKestroMonitor");
    initHiresTime = bind<decltype(initHiresTime)>(handle, "libInitHiresTime");
    getHiresTime = bind<decltype(getHiresTime)>(handle, "libGetHiresTime");
    rxQueueRead = bind<decltype(rxQueueRead)>(handle, "libRXQueueRead");
    bind<decltype(&::libInit)>(handle, "libInit")();
    initHiresTime(0);
}

LoadedCorvalib::~LoadedCorvalib()
{
    dlclose(handle);
}

std::optional<RxRecord> LoadedCorvalib::read()
{
    std::vector<int16_t> buffer(8288);
    const int32_t n = rxQueueRead(buffer.data());
    if (n < 0)
        return std::nullopt;
    RxRecord record;
    record.channel = buffer[0];
    uint16_t *fields[] = { &record.year, &record.month, &record.day, &record.hour, &record.minute,
        &record.second, &record.millisecond, &record.status };
    for (int i = 0; i < 8; ++i)
        *fields[i] = static_cast<uint16_t>(buffer[static_cast<size_t>(i + 1)]);
    for (int32_t i = 0; i < n; ++i)
        record.data.push_back(static_cast<uint16_t>(buffer[static_cast<size_t>(9 + i)]));
    EXPECT_EQ(buffer[static_cast<size_t>(9 + n)], -1);
    return record;
}

bool LoadedCorvalib::collectUntil(
    std::vector<RxRecord> &records, const RecordPredicate &done, std::chrono::milliseconds limit)
{
    return waitUntil(
        [&] {
            while (auto record = read())
                records.push_back(*record);
            return done(records);
        },
        limit);
}

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<RxRecord> onQueue(const std::vector<RxRecord> &records, int channel)
{
    std::vector<RxRecord> result;
    for (const RxRecord &record : records) {
        if (record.channel == channel)
            result.push_back(record);
    }
    return result;
}

std::string dataText(const std::vector<RxRecord> &records, int channel)
{
    std::string text;
    for (const RxRecord &record : onQueue(records, channel))
        text += record.text();
    return text;
}

} // namespace tess::test
