#pragma once

#include "platform/PrintDialogService.h"

#include <deque>
#include <vector>

// Answers printer dialogs from a script, in order, and records the flags of every dialog shown;
// an empty script answers as a user who cancels.
class FakePrintDialog final : public PrintDialogService
{
public:
    std::vector<int32_t> shown;
    std::deque<std::optional<PrintDialogChoice>> script;

    std::optional<PrintDialogChoice> showPrinter(int32_t flags) override
    {
        shown.push_back(flags);
        if (script.empty())
            return std::nullopt;
        std::optional<PrintDialogChoice> choice = script.front();
        script.pop_front();
        return choice;
    }
};
