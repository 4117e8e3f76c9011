#pragma once

#include "platform/MessageBoxService.h"

#include <QStringList>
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
        return defaultAnswerOf(request);
    }

    // The texts of the boxes shown so far, which are then forgotten.
    QStringList takeTexts()
    {
        QStringList texts;
        for (const MessageBoxRequest &box : shown)
            texts.append(box.text);
        shown.clear();
        return texts;
    }
};
