#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace AtomicFileWrite {

// Replaces the file at path by bytes so that no moment leaves a partly written file behind: the
// bytes go to a new temporary file in the same folder, which is flushed to the disk and then
// renamed over the old file. A symbolic link at path stays a link; its target is replaced.
//
// mode: the permissions of the new file; without one, an existing file keeps its permissions
// and a new file gets the ones the process's umask leaves of 0666.
//
// Returns an empty text on success. On failure returns the reason (the system's text); the old
// file is then as it was and no temporary file is left. Any thread; the folder must exist.
QString replaceFile(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode = std::nullopt);

} // namespace AtomicFileWrite
