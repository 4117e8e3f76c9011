#pragma once

#include <QString>

enum class ClipboardFormat { plainText, richText };

// The system clipboard as text in two formats: plain text and RTF ("text/rtf", stored in the
// ANSI code page). Setting one format keeps the others already on the clipboard, so plain text
// and RTF of one selection can go on it one after the other. The program installs the QClipboard
// implementation (platform/widgets/QtServices.h); tests install a fake; until one is installed a
// clipboard of this process serves. GUI thread only; failures give empty results.
class ClipboardService
{
public:
    virtual ~ClipboardService() = default;

    virtual void clear() = 0;
    virtual void setText(const QString &text, ClipboardFormat format) = 0;
    // "" when the clipboard does not offer the format.
    virtual QString text(ClipboardFormat format) = 0;
    virtual bool hasFormat(ClipboardFormat format) = 0;

    static ClipboardService &current();
    // Non-owning; nullptr restores the clipboard of this process.
    static void install(ClipboardService *service);
};
