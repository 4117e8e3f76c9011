#pragma once

#include <chrono>
#include <functional>

namespace tess::test {

inline constexpr std::chrono::milliseconds generousLimit { 10000 };

// Polls condition until it holds or the limit passes; false then.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = generousLimit);

// Runs call on a thread of its own and waits for it up to limit. False when it did not return in
// time; the thread is then left behind, stuck, and the test has failed.
bool returnsWithin(const std::function<void()> &call, std::chrono::milliseconds limit = generousLimit);

} // namespace tess::test
