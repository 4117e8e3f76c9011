#pragma once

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
    // rewrites the file. On failure the store and the file keep their old contents, the result
    // is false and lastError() says why. Names and values cannot hold line breaks or NUL; a key
    // cannot hold "=", a section name cannot hold "]".
    bool setValue(const QString &section, const QString &key, const QString &value);

    // The reason of the last failed write or read; empty when there was none.
    const QString &lastError() const { return m_lastError; }

    // Forgets what was read, so that the next access reads the file again: for a file that
    // changed or went away behind the store's back (tests do that between cases).
    void reload();

private:
    struct Model;

    const Model &model() const;
    QString refusalOf(const QString &section, const QString &key, const QString &value) const;
    bool writeFile(const Model &model);

    QString m_filePath;
    mutable std::unique_ptr<Model> m_model;
    mutable QString m_lastError;
    mutable bool m_readFailed = false;
};
