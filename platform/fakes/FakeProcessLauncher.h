#pragma once

#include "platform/ProcessLauncher.h"

#include <deque>
#include <vector>

// Records every start request and answers from a script, in order; finished once the script
// has run out.
class FakeProcessLauncher final : public ProcessLauncher
{
public:
    std::vector<ProcessRequest> requests;
    std::deque<int32_t> script;

    int32_t startAndWait(const ProcessRequest &request) override
    {
        requests.push_back(request);
        if (script.empty())
            return finished;
        const int32_t result = script.front();
        script.pop_front();
        return result;
    }
};
