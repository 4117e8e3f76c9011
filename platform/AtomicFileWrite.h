#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace AtomicFileWrite {

// Replaces the file at path by bytes so that no moment leaves a partly written file behind: the
// bytes go to a new temporary file in the same folder, which is flushed to the disk and then
// renamed over the old file. A symbolic link at path stays a link; its target is replaced (see
// fileWritten()).
//
// The temporary file is named ".NAME.tessaline-RANDOM.tmp" and locked (flock) by the writer
// until it is renamed. Before it is made, the temporaries of that name pattern in the folder
// that no writer holds any more (left by a writer that was killed) are removed; only regular
// files of this user are touched.
//
// mode: the permissions of the new file; without one, an existing file keeps its permissions
// and a new file gets the ones the process's umask leaves of 0666.
//
// Returns an empty text on success. On failure returns the reason (the system's text); the old
// file is then as it was and no temporary file is left. Any thread; the folder must exist.
QString replaceFile(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode = std::nullopt);

// Replaces the file named path as replaceFile does, but never through a symbolic link: the new
// file is made in path's own folder and renamed over the name itself, so that a link there is
// replaced by the file and whatever it led to stays untouched. mode: the new file's permissions.
// For files of the program's own folders, where a link can only be a plant.
QString replaceName(const QString &path, QByteArrayView bytes, mode_t mode);

// The file replaceFile(path) writes: path itself, or the file a symbolic link at path leads to
// (also when that file does not exist yet).
QString fileWritten(const QString &path);

// Whether a file name is one of the temporaries replaceFile makes.
bool isTemporaryName(const QString &fileName);

} // namespace AtomicFileWrite
