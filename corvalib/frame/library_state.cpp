#include "corvalib/frame/library_state.h"

#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"
#include "corvalib/library_modules.h"

#include <array>
#include <cstddef>

namespace corvalib {

std::mutex rxQueueLock;
std::mutex txQueueLock;
std::mutex clockLock;
std::mutex accessoryLock;

namespace {

// Plain arrays, never undone by a static destructor: the detach step runs after the static
// destructors at unload. A handful of modules register; the bound only guards against a mistake.
constexpr std::size_t maxRegistrations = 16;

struct Registry
{
    std::mutex lock;
    bool tablesReady = false;
    std::array<TableInitialiser, maxRegistrations> initialisers {};
    std::size_t initialiserCount = 0;
    std::array<DetachAction, maxRegistrations> detachActions {};
    std::array<DetachStep, maxRegistrations> detachSteps {};
    std::size_t detachCount = 0;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

bool registerChannelTables(TableInitialiser initialiser)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    if (r.tablesReady) {
        initialiser();
        return true;
    }
    if (r.initialiserCount == maxRegistrations)
        return false;
    r.initialisers[r.initialiserCount++] = initialiser;
    return true;
}

bool registerDetachAction(DetachStep step, DetachAction action)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    if (r.detachCount == maxRegistrations)
        return false;
    r.detachActions[r.detachCount] = action;
    r.detachSteps[r.detachCount] = step;
    ++r.detachCount;
    return true;
}

void initChannelTables()
{
    static std::once_flag modulesRegistered;
    std::call_once(modulesRegistered, registerLibraryModules);
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    if (r.tablesReady)
        return;
    for (std::size_t i = 0; i < r.initialiserCount; ++i)
        r.initialisers[i]();
    r.tablesReady = true;
}

void processAttach()
{
    initChannelTables();
}

void processDetach()
{
    Registry &r = registry();
    std::array<DetachAction, maxRegistrations> actions {};
    std::array<DetachStep, maxRegistrations> steps {};
    std::size_t count = 0;
    {
        // The actions stop workers, which may still call into the frame; run them unlocked.
        std::lock_guard guard(r.lock);
        actions = r.detachActions;
        steps = r.detachSteps;
        count = r.detachCount;
    }
    for (DetachStep step : { DetachStep::stopPorts, DetachStep::releaseBindings }) {
        for (std::size_t i = 0; i < count; ++i) {
            if (steps[i] == step)
                actions[i]();
        }
    }
    releaseRxQueue();
    releaseTxQueues();
}

} // namespace corvalib
