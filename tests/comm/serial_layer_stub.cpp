#include "tests/comm/serial_layer_stub.h"

#include "binding/modDLLSupport.h"
#include "tests/comm/channel_test_support.h"
#include "tests/common/test_environment.h"

#include <sstream>
#include <stdexcept>

namespace tess::test {
namespace {

// The cast is unchecked: Function must match the export's real signature.
template <typename Function> Function stubExport(const char *name)
{
    return reinterpret_cast<Function>(modDLLSupport::resolveExport(name));
}

} // namespace

SerialLayerStub::SerialLayerStub()
    : library(QString::fromStdString(binaryDir() + "/channel-serial-stub"))
{
    if (!library.start())
        throw std::runtime_error("the stand-in library did not load");
}

std::vector<std::string> SerialLayerStub::calls() const
{
    const auto log = stubExport<int32_t (*)(char *, int32_t)>("stubCallLog");
    // The first call, without a buffer, yields the text length; one more byte holds the
    // terminator, which pop_back removes again. A log of 15 characters gets a buffer of 16.
    std::string text(static_cast<std::size_t>(log(nullptr, 0)) + 1, '\0');
    log(text.data(), static_cast<int32_t>(text.size()));
    text.pop_back();
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SerialLayerStub::callsOf(const std::string &name) const
{
    std::vector<std::string> matching;
    for (const std::string &line : calls()) {
        // The added space makes the whole name match: "SioBrk" does not find "SioBrkSig 0 65".
        if (line.rfind(name + " ", 0) == 0)
            matching.push_back(line);
    }
    return matching;
}

void SerialLayerStub::clearCalls()
{
    stubExport<void (*)()>("stubClearCallLog")();
}

void SerialLayerStub::refuse(const char *exportName, int32_t result)
{
    stubExport<void (*)(const char *, int32_t)>("stubRefuse")(exportName, result);
}

void SerialLayerStub::setModemLines(int32_t lines)
{
    stubExport<void (*)(int32_t)>("stubSetModemLines")(lines);
}

void SerialLayerStub::setWaiting(int32_t bytes)
{
    stubExport<void (*)(int32_t)>("stubSetWaiting")(bytes);
}

int32_t SerialLayerStub::largestRead() const
{
    return stubExport<int32_t (*)()>("stubLargestRead")();
}

} // namespace tess::test
