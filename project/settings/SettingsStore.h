#pragma once

#include "project/settings/SettingsFileAccess.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

// The per-user settings file: "[Section]" lines followed by "key=value" lines. Section and key
// names are matched without regard to case; a value is everything after the first "=" of its
// line, blanks included (a CR line end is not part of it). Every line the program does not change
// (comments, sections it never reads, other values) is written back byte for byte, its CR line
// end and bytes that are no UTF-8 included, so a user's hand edits survive the program's writes.
// Every write replaces the whole file atomically (temporary file, then rename) with mode 0600.
//
// Several instances of the program share the file: a write takes the lock of the settings
// folder, reads the file as it is then, changes its one key and replaces the file, so that the
// keys others wrote meanwhile stay. A read first looks whether the file changed on the disk (one
// stat) and reads it again if so, so that values written by others or by hand are seen.
//
// Only a regular file is read. A folder or anything else (a pipe) at the file's place is said
// once in a message box, reads then give nothing and writes fail.
//
// Not thread-safe: the program uses it from the GUI thread only.
class SettingsStore
{
public:
    using Entry = QPair<QString, QString>;

    // A store on the given file; the file is read at the first access, not here.
    explicit SettingsStore(QString filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // $XDG_CONFIG_HOME/Tessaline/Tessaline.conf (~/.config when XDG_CONFIG_HOME is unset).
    static QString userFilePath();

    // The process-wide store on userFilePath(), created at its first use.
    static SettingsStore &user();

    const QString &filePath() const { return m_filePath; }

    // The value of a key, or nothing when the section or the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Every key and value of a section, in the order of the file.
    QList<Entry> entries(const QString &section) const;

    // Creates the section and the key when missing, replaces the value in place otherwise, and
    // rewrites the file with every other line as it is on the disk now. On failure the file keeps
    // its old contents, the result is false and lastError() says why. Names and values cannot hold line
    // breaks or NUL; a key cannot hold "=", a section name cannot hold "]".
    bool setValue(const QString &section, const QString &key, const QString &value);

    // The reason of the last failed write or read; empty when there was none.
    const QString &lastError() const { return m_lastError; }

    // Forgets what was read, so that the next access reads the file again: for a file that
    // changed or went away behind the store's back (tests do that between cases).
    void reload();

private:
    struct Model;

    // What the file holds now; read again when it changed since the last read.
    const Model &model() const;
    void load() const;
    void holdFile(int fd) const;
    void tellUnusableFile(const SettingsFileAccess::Content &content) const;
    QString refusalOf(const QString &section, const QString &key, const QString &value) const;
    bool writeLocked(const QString &section, const QString &key, const QString &value);
    bool failWrite(const QString &reason);

    QString m_filePath;
    mutable std::unique_ptr<Model> m_model;
    mutable SettingsFileAccess::Stamp m_stamp;
    // The file last read, open so that its inode number stays its own while it is compared.
    mutable int m_heldFd = -1;
    mutable QString m_lastError;
    mutable bool m_readFailed = false;
    mutable bool m_unusableFileTold = false;
};
