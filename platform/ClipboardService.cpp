/*
 * Serves clipboard calls from the installed service or, without one, from a map in memory that
 * holds one text per format.
 */
#include "platform/ClipboardService.h"

#include <map>

namespace {

// Without a desktop session the program's own copies still reach its own pastes.
class ProcessClipboard final : public ClipboardService
{
public:
    void clear() override { contents.clear(); }
    void setText(const QString &text, ClipboardFormat format) override { contents[format] = text; }
    // Checked first because operator[] would insert an empty entry, and hasFormat would then
    // report a format nobody set.
    QString text(ClipboardFormat format) override { return hasFormat(format) ? contents[format] : QString(); }
    bool hasFormat(ClipboardFormat format) override { return contents.contains(format); }

private:
    std::map<ClipboardFormat, QString> contents;
};

ClipboardService *installedService = nullptr;

} // namespace

ClipboardService &ClipboardService::current()
{
    static ProcessClipboard processClipboard;
    return installedService ? *installedService : processClipboard;
}

void ClipboardService::install(ClipboardService *service)
{
    installedService = service;
}
