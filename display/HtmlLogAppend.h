#pragma once

#include "display/OutputFileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Appending to an HTML log keeps one document: the closing "</body>" (and "</html>") of the
// document in the file is taken off, so that the new run continues inside its body, and the new
// run writes only the part of its header after the body's opening tag. GUI thread only.
namespace HtmlLogAppend {

struct Prepared
{
    OutputFileError error;
    // The file holds a document with a body: the new run continues it.
    bool continuesBody = false;
};

// Looks at an existing file and truncates it in place right before a closing "</body>" that
// ends it (only "</html>" and blanks may follow, in any case). A missing or empty file is a new
// document and no error; nothing else of the file is ever rewritten.
Prepared prepare(const QString &path);

// The header written when a run continues a document: what follows the body's opening tag, or
// the whole header when it has none.
QByteArray continuationOf(QByteArrayView header);

} // namespace HtmlLogAppend
