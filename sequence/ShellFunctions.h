#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Opening links and documents, mail links, and starting outside programs. Nothing here goes
// through a shell or a command interpreter. GUI thread only.
namespace Common_Function {

// Opens an http, https or mailto link (a text beginning with "www." as https), or an existing
// local file or folder (a path or a file link), with the desktop's program for it. Anything
// else is refused with a message box (refusedLinkText); an empty or blank text is ignored.
// A failure of the desktop to open what it was handed is swallowed.
void shellOpen(const QString &target);

// The message of a refused link: what was refused and what would be opened.
QString refusedLinkText(const QString &target);

// Percent-encodes the text by its ANSI codes: "-", "." and the codes 48 to 126 except "<", ">"
// and "?" stay; every other code becomes "%" and two upper-case hexadecimal digits.
QString urlEncode(const QString &text);

// The "mailto:" link with the encoded address and, where not empty, subject and body.
QString mailToLink(const QString &address, const QString &subject, const QString &body);

// Opens mailToLink(address, subject, body) with shellOpen.
void openMailTo(const QString &address, const QString &subject, const QString &body);

// Starts the program (an absolute path) directly with the arguments, in directory (empty: the
// current one), and waits: timeoutMs negative does not wait, 0 waits without limit. Returns
// 0 when started and (if waited for) ended in time, -2 when it was killed at the time-out,
// -1 when it could not be started (a relative path is never started). Blocks the GUI thread
// without processing events while it waits.
int32_t shellExecuteAndWait(
    const QString &program, const QStringList &arguments, const QString &directory, int32_t timeoutMs);

} // namespace Common_Function
