/*
 * Builds the text of a stamp from the settings, reusing the encoded date text while both date and
 * format stay the same.
 */
#include "display/CommStampFormat.h"

#include "platform/AnsiCodePage.h"

namespace {

void appendTwoDigits(QByteArray &out, int value)
{
    // Keeps the last two digits only: 123 gives "23".
    out.append(char('0' + value / 10 % 10));
    out.append(char('0' + value % 10));
}

} // namespace

QByteArray CommStampFormat::format(const DisplaySettings &settings, const StampTime &time)
{
    QByteArray out;
    if (settings.stampDate) {
        // The format belongs to the key, or a changed setting would show the old text until the
        // next day.
        if (time.date != m_cachedDate || settings.shortDateFormat != m_cachedFormat) {
            m_cachedDate = time.date;
            m_cachedFormat = settings.shortDateFormat;
            m_cachedDateText = AnsiCodePage::encode(time.date.toString(settings.shortDateFormat));
        }
        out.append(m_cachedDateText).append(' ');
    }
    if (!settings.stampTime)
        return out;
    // Second 45296 gives "12:34:56".
    appendTwoDigits(out, time.secondOfDay / 3600);
    out.append(':');
    appendTwoDigits(out, time.secondOfDay / 60 % 60);
    out.append(':');
    appendTwoDigits(out, time.secondOfDay % 60);
    if (settings.stampMilliSeconds && time.milliseconds >= 0) {
        out.append('.');
        if (settings.stampMilliSecondsV18) {
            // Hundredths are cut off, not rounded: 457 ms gives ".45" here and ".457" below.
            appendTwoDigits(out, time.milliseconds / 10);
        } else {
            out.append(char('0' + time.milliseconds / 100 % 10));
            appendTwoDigits(out, time.milliseconds % 100);
        }
    }
    out.append(' ');
    return out;
}
