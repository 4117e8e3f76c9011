#pragma once

#include "project/settings/SettingsFileAccess.h"

#include <QHash>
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
// folder, reads the file as it is then, changes its own keys and replaces the file, so that the
// keys others wrote meanwhile stay. A read first looks whether the file changed on the disk (one
// stat) and reads it again if so, so that values written by others or by hand are seen.
//
// Keys saved together (the main window's close, a dialog's OK) are written inside a Batch: they
// wait until the outermost batch ends and then reach the file in one such locked
// read-change-replace, so that a large file is read and written once per batch, not once per key.
// Reads meanwhile see the waiting values. The change is linear in the size of the file.
//
// Only a regular file (or a link to one) is read. A folder or anything else (a pipe) at the
// file's place, a file that cannot be read (no permission), a link to nothing or a loop of links
// is said once in a message box; reads then give nothing and writes fail, so that nothing is
// written through such a link and nothing replaces a file that could not be read.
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
    // Inside a batch the value waits for the batch's end: the result is then false only for a
    // name or value that cannot be stored or a file that cannot be read, and a failure of the
    // write at the end is left in lastError().
    bool setValue(const QString &section, const QString &key, const QString &value);

    // Keys saved while an object of this lives are written when it ends, all in one replacement
    // of the file. A batch opened inside another joins it: the outermost one writes.
    class Batch
    {
    public:
        explicit Batch(SettingsStore &store = SettingsStore::user());
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsStore &m_store;
    };

    // The reason of the last failed write or read; empty when there was none.
    const QString &lastError() const { return m_lastError; }

    // Forgets what was read, so that the next access reads the file again: for a file that
    // changed or went away behind the store's back (tests do that between cases).
    void reload();

private:
    struct Model;
    // A value waiting for the end of its batch; names trimmed, in the spelling first saved.
    struct PendingKey
    {
        QString section;
        QString key;
        QString value;
    };

    // What the file holds now; read again when it changed since the last read.
    const Model &model() const;
    void load() const;
    void loadIfChanged() const;
    void take(const SettingsFileAccess::Content &content, Model *parsed) const;
    void holdFile(int fd) const;
    void tellUnusableFile() const;
    QString refusalOf(const QString &section, const QString &key, const QString &value) const;
    bool stage(const QString &section, const QString &key, const QString &value);
    const PendingKey *pendingKey(const QString &section, const QString &key) const;
    bool writePending();
    bool writeLocked(const QList<PendingKey> &keys);
    bool refuseUnreadFile();
    bool failWrite(const QString &reason);

    QString m_filePath;
    mutable std::unique_ptr<Model> m_model;
    mutable SettingsFileAccess::Stamp m_stamp;
    // The file last read, open so that its inode number stays its own while it is compared.
    mutable int m_heldFd = -1;
    mutable QString m_lastError;
    mutable bool m_readFailed = false;
    // Why the file was not read (folder, not regular, failed): what the message box says.
    mutable SettingsFileAccess::Content::Status m_readStatus = SettingsFileAccess::Content::Status::missing;
    mutable QString m_readReason;
    mutable bool m_unusableFileTold = false;
    int m_batchDepth = 0;
    // In the order first saved; each key once, by its case-folded section and key.
    QList<PendingKey> m_pending;
    QHash<QString, qsizetype> m_pendingIndex;
};
