#include <QNetworkProxy>
#include <gtest/gtest.h>

namespace {

// The program's sockets never ask for a proxy; the tests' own peers (free-port probes, servers,
// clients) must not either, or Qt starts its system proxy lookup on a thread of its own.
class NoProxyEnvironment : public testing::Environment
{
public:
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

[[maybe_unused]] testing::Environment *const noProxy
    = testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

} // namespace
