#pragma once

#include "platform/MessageBoxService.h"

#include <deque>
#include <vector>

// Answers message boxes from a script, in order, and records every box shown. When the
// script has run out it answers with the box's default button, as a user pressing Enter.
class FakeMessageBox final : public MessageBoxService
{
public:
    std::vector<MessageBoxRequest> shown;
    std::deque<MsgBoxResult> script;

    MsgBoxResult show(const MessageBoxRequest &request) override
    {
        shown.push_back(request);
        if (!script.empty()) {
            const MsgBoxResult answer = script.front();
            script.pop_front();
            return answer;
        }
        return defaultAnswer(request);
    }

private:
    static MsgBoxResult defaultAnswer(const MessageBoxRequest &request)
    {
        using R = MsgBoxResult;
        std::vector<R> buttons;
        switch (request.buttons) {
        case MsgBoxButtons::okOnly:
            buttons = { R::ok };
            break;
        case MsgBoxButtons::okCancel:
            buttons = { R::ok, R::cancel };
            break;
        case MsgBoxButtons::abortRetryIgnore:
            buttons = { R::abort, R::retry, R::ignore };
            break;
        case MsgBoxButtons::yesNoCancel:
            buttons = { R::yes, R::no, R::cancel };
            break;
        case MsgBoxButtons::yesNo:
            buttons = { R::yes, R::no };
            break;
        case MsgBoxButtons::retryCancel:
            buttons = { R::retry, R::cancel };
            break;
        }
        const auto index = static_cast<std::size_t>(request.defaultButton);
        return index < buttons.size() ? buttons[index] : buttons.front();
    }
};
