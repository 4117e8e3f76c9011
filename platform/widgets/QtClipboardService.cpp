/*
 * Puts text on the system clipboard and reads it back, as RTF or as plain text. The format a
 * caller names selects the MIME type, and RTF is converted between string and bytes on the way.
 * Without a clipboard, writing does nothing and reading finds no text.
 */
#include "platform/widgets/QtServices.h"

#include "platform/ClipboardService.h"

#include "platform/AnsiCodePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace {

const QString rtfMimeType = QStringLiteral("text/rtf");
const QString plainMimeType = QStringLiteral("text/plain");

const QString &mimeTypeOf(ClipboardFormat format)
{
    return format == ClipboardFormat::richText ? rtfMimeType : plainMimeType;
}

class QtClipboardService final : public ClipboardService
{
public:
    void clear() override
    {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->clear();
    }

    void setText(const QString &text, ClipboardFormat format) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        // Setting new data replaces all that the clipboard holds, so the present formats are
        // copied first. Plain text set after rich text therefore joins it; a caller that wants
        // only the new text calls clear() before.
        auto data = std::make_unique<QMimeData>();
        if (const QMimeData *present = clipboard->mimeData()) {
            for (const QString &type : present->formats())
                data->setData(type, present->data(type));
        }
        if (format == ClipboardFormat::richText)
            data->setData(rtfMimeType, AnsiCodePage::encode(text));
        else
            data->setText(text);
        // The clipboard takes ownership of the data, hence the release.
        clipboard->setMimeData(data.release());
    }

    QString text(ClipboardFormat format) override
    {
        const QMimeData *data = presentData();
        if (!data || !data->hasFormat(mimeTypeOf(format)))
            return {};
        if (format == ClipboardFormat::richText)
            return AnsiCodePage::decode(data->data(rtfMimeType));
        return data->text();
    }

    bool hasFormat(ClipboardFormat format) override
    {
        const QMimeData *data = presentData();
        return data && data->hasFormat(mimeTypeOf(format));
    }

private:
    static const QMimeData *presentData()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->mimeData() : nullptr;
    }
};

} // namespace

namespace QtServices {

ClipboardService &clipboard()
{
    static QtClipboardService service;
    return service;
}

} // namespace QtServices
