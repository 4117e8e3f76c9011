#pragma once

#include "platform/DesktopService.h"

#include <vector>

// Records every link handed to the desktop instead of opening it.
class FakeDesktopService final : public DesktopService
{
public:
    std::vector<QUrl> opened;
    bool answer = true;

    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return answer;
    }
};
