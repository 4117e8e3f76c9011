#include "corvalib/frame/library_state.h"

#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"
#include "corvalib/library_modules.h"

#include <array>
#include <atomic>
#include <cstddef>

#include <dlfcn.h>
#include <link.h>

// The C++ runtime's exit registration of a handler for the library it belongs to (dso).
extern "C" int __cxa_atexit(void (*handler)(void *), void *argument, void *dso);
extern "C" void *__dso_handle;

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
    bool exitStopRegistered = false;
    unsigned long long loadsAtExitStop = 0;
};

// Workers left running by a stop that timed out, and not ended yet.
std::atomic<int> abandonedWorkers { 0 };

Registry &registry()
{
    static Registry instance;
    return instance;
}

void runDetachStep(DetachStep step)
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
    for (std::size_t i = 0; i < count; ++i) {
        if (steps[i] == step)
            actions[i]();
    }
}

void stopPortsAtExit(void *)
{
    runDetachStep(DetachStep::stopPorts);
}

// How many libraries the process has loaded so far.
unsigned long long libraryLoads()
{
    unsigned long long loads = 0;
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *data) {
            *static_cast<unsigned long long *>(data) = info->dlpi_adds;
            return 1;
        },
        &loads);
    return loads;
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
    runDetachStep(DetachStep::stopPorts);
    // An abandoned worker still reads the queues and may still call the D2XX library.
    if (abandonedWorkers.load(std::memory_order_acquire) > 0)
        return;
    runDetachStep(DetachStep::releaseBindings);
    releaseRxQueue();
    releaseTxQueues();
}

void stopWorkersAtExit()
{
    // exit() runs its handlers, static destructors included, in the reverse order of their
    // registration. A library loaded after the last registration (the D2XX library at the first
    // tap start) would have its destructors run first, so a load since then registers again.
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    const unsigned long long loads = libraryLoads();
    if (r.exitStopRegistered && loads == r.loadsAtExitStop)
        return;
    // Registered for this library, so that an unload runs it and takes it off the list; a plain
    // atexit may be tied to the process (ThreadSanitizer's is), and would run unloaded code.
    if (__cxa_atexit(&stopPortsAtExit, nullptr, &__dso_handle) == 0) {
        r.exitStopRegistered = true;
        r.loadsAtExitStop = loads;
    }
}

void keepLoadedForAbandonedWorker()
{
    abandonedWorkers.fetch_add(1, std::memory_order_acq_rel);
    // A reference of our own that is never given back, and no unmapping at all.
    Dl_info self {};
    if (dladdr(reinterpret_cast<void *>(&keepLoadedForAbandonedWorker), &self) != 0 && self.dli_fname)
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void abandonedWorkerEnded()
{
    abandonedWorkers.fetch_sub(1, std::memory_order_acq_rel);
}

} // namespace corvalib
