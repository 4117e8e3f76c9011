#pragma once

#include "platform/HelpViewer.h"

#include <set>
#include <vector>

// Records the help asked for; only the topics in `pages` exist.
class FakeHelpViewer final : public HelpViewer
{
public:
    struct Request
    {
        QString helpFolder;
        int32_t topic;
    };

    std::set<int32_t> pages;
    std::vector<Request> asked;
    int closeAllCalls = 0;

    bool showTopic(const QString &helpFolder, int32_t topic) override
    {
        asked.push_back({ helpFolder, topic });
        return pages.count(topic) > 0;
    }

    void closeAll() override { ++closeAllCalls; }
};
