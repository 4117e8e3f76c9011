#pragma once

#include "platform/ClipboardService.h"

#include <map>

// An in-memory clipboard holding one text per format. With busy set it behaves as a clipboard
// that another program holds: nothing is stored and nothing is offered.
class FakeClipboard final : public ClipboardService
{
public:
    std::map<ClipboardFormat, QString> contents;
    bool busy = false;

    void clear() override
    {
        if (!busy)
            contents.clear();
    }

    void setText(const QString &text, ClipboardFormat format) override
    {
        if (!busy)
            contents[format] = text;
    }

    QString text(ClipboardFormat format) override
    {
        if (busy)
            return {};
        const auto found = contents.find(format);
        return found == contents.end() ? QString() : found->second;
    }

    bool hasFormat(ClipboardFormat format) override { return !busy && contents.count(format) > 0; }
};
