#include "sequence/ShellFunctions.h"

#include "platform/AnsiCodePage.h"
#include "platform/DesktopService.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessLauncher.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace Common_Function {
namespace {

// A scheme of two or more letters; "C:" and alike are drive letters of a path, not schemes.
const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));

// Compares case-sensitively, so the scheme must come in lower case; openableUrl lowers it first.
bool isWebOrMailScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
}

// The link for an existing local file or folder; an empty link for anything else.
QUrl existingLocalFile(const QString &path)
{
    // A relative path is resolved against the current directory, because the link has to carry a
    // complete path.
    const QFileInfo info(path);
    return info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl();
}

// Web addresses are written "www.example.com" in the program's own texts.
QString withWebScheme(const QString &target)
{
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("https://") + target;
    return target;
}

QUrl openableUrl(const QString &target)
{
    const QRegularExpressionMatch match = schemePattern.match(target);
    if (!match.hasMatch())
        return existingLocalFile(target);
    const QString scheme = match.captured(1).toLower();
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    if (isWebOrMailScheme(scheme))
        return url;
    // A file link is turned back into a path so that it must pass the same existence test as a
    // typed path.
    if (scheme == QLatin1String("file") && url.isLocalFile())
        return existingLocalFile(url.toLocalFile());
    // Any other scheme, ftp for example, ends here as a refusal.
    return {};
}

bool keepsUnencoded(int code)
{
    if (code == '-' || code == '.')
        return true;
    // The range leaves out the space, "#" (35), "%" (37) and "&" (38), so a subject or body cannot
    // end its own field or begin a false escape. "@" (64) lies inside it and stays.
    return code >= 48 && code <= 126 && code != '<' && code != '>' && code != '?';
}

} // namespace

void shellOpen(const QString &target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return;
    const QUrl url = openableUrl(withWebScheme(trimmed));
    if (url.isValid() && !url.isEmpty()) {
        DesktopService::current().openUrl(url);
        return;
    }
    MessageBoxRequest box;
    box.text = refusedLinkText(trimmed);
    box.icon = MsgBoxIcon::exclamation;
    MessageBoxService::current().show(box);
}

QString refusedLinkText(const QString &target)
{
    return QStringLiteral("Could not open \"") + target
        + QStringLiteral(
            "\".\nOnly web addresses (http, https), mail links and existing files or folders are "
            "opened.");
}

QString urlEncode(const QString &text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QString encoded;
    for (const char byte : AnsiCodePage::encode(text)) {
        // Where char is signed, a byte above 127 would be negative and index outside hexDigits. As
        // unsigned, E4 hexadecimal is 228: 228 >> 4 gives 14, the low half 4, hence "%E4".
        const int code = static_cast<uint8_t>(byte);
        if (keepsUnencoded(code)) {
            encoded += QLatin1Char(byte);
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hexDigits[code >> 4]);
            encoded += QLatin1Char(hexDigits[code & 0x0F]);
        }
    }
    return encoded;
}

QString mailToLink(const QString &address, const QString &subject, const QString &body)
{
    QString link = QStringLiteral("mailto:") + urlEncode(address);
    QString bodySeparator = QStringLiteral("?body=");
    // The first field of the link follows "?", a later one "&": subject "Hi" with body "x y" gives
    // "?subject=Hi&body=x%20y", the body alone "?body=x%20y".
    if (!subject.isEmpty()) {
        link += QStringLiteral("?subject=") + urlEncode(subject);
        bodySeparator = QStringLiteral("&body=");
    }
    if (!body.isEmpty())
        link += bodySeparator + urlEncode(body);
    return link;
}

void openMailTo(const QString &address, const QString &subject, const QString &body)
{
    shellOpen(mailToLink(address, subject, body));
}

int32_t shellExecuteAndWait(
    const QString &program, const QStringList &arguments, const QString &directory, int32_t timeoutMs)
{
    return ProcessLauncher::current().startAndWait({ program, arguments, directory, timeoutMs });
}

} // namespace Common_Function
