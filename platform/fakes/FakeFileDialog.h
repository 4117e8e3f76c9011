#pragma once

#include "platform/FileDialogService.h"

#include <deque>
#include <vector>

// Answers file dialogs from a script, in order, and records every request; an empty script
// answers as a user who cancels.
class FakeFileDialog final : public FileDialogService
{
public:
    std::vector<FileDialogRequest> shown;
    std::deque<FileDialogChoice> script;

    FileDialogChoice getOpenFileName(const FileDialogRequest &request) override { return answer(request); }
    FileDialogChoice getSaveFileName(const FileDialogRequest &request) override { return answer(request); }

private:
    FileDialogChoice answer(const FileDialogRequest &request)
    {
        shown.push_back(request);
        if (script.empty())
            return {};
        const FileDialogChoice choice = script.front();
        script.pop_front();
        return choice;
    }
};
