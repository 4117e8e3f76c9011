#pragma once

#include "platform/ColorPickerService.h"

#include <deque>
#include <vector>

// Answers colour dialogs from a script, in order (nothing: cancelled), and records the colour
// each one opened with; an empty script cancels.
class FakeColorPicker final : public ColorPickerService
{
public:
    std::vector<int32_t> openedWith;
    std::deque<std::optional<int32_t>> script;

    std::optional<int32_t> pickColor(int32_t initial) override
    {
        openedWith.push_back(initial);
        if (script.empty())
            return std::nullopt;
        const std::optional<int32_t> choice = script.front();
        script.pop_front();
        return choice;
    }
};
