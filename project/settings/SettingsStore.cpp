#include "project/settings/SettingsStore.h"

#include "platform/AtomicFileWrite.h"
#include "platform/MessageBoxService.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// One line of a section, kept as the bytes that were read (its CR line end included), so that a
// line the program does not change is written back byte for byte, whatever its encoding. A new
// value replaces only the bytes after the "=".
struct Line
{
    QByteArray bytes; // without the "\n"
    QString key; // trimmed; empty for a line that is no entry
    QString value; // without a CR line end
    qsizetype valueStart = 0; // an entry's first byte after its "="

    bool isEntry() const { return !key.isEmpty(); }

    static Line entry(const QString &key, const QString &value)
    {
        const QByteArray head = key.toUtf8() + '=';
        return Line { head + value.toUtf8(), key, value, head.size() };
    }

    void replaceValue(const QString &newValue)
    {
        const bool crEnd = bytes.endsWith('\r');
        bytes = bytes.left(valueStart) + newValue.toUtf8() + (crEnd ? QByteArray("\r") : QByteArray());
        value = newValue;
    }
};

// The lines before the first header form a section without a header; they are kept but
// never read as settings.
struct Section
{
    bool hasHeader = false;
    QByteArray header; // the header line as read
    QString name; // trimmed
    QList<Line> lines;
};

} // namespace

// Moved as plain bytes when a list of them grows: a file of many lines is read in linear time.
Q_DECLARE_TYPEINFO(Line, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Section, Q_RELOCATABLE_TYPE);

namespace {

QString textOf(QByteArray bytes)
{
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(const Line &line)
{
    return !line.isEntry() && line.bytes.trimmed().isEmpty();
}

// New keys of a section go after its last line with content, so blank separators stay at its end.
void insertBeforeClosingBlanks(QList<Line> &lines, const QList<Line> &added)
{
    qsizetype position = lines.size();
    while (position > 0 && isBlank(lines[position - 1]))
        --position;
    const QList<Line> closing = lines.sliced(position);
    lines.resize(position);
    lines += added;
    lines += closing;
}

// One text for a section and a key as they match: without regard to case.
QString matchName(const QString &section, const QString &key)
{
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The settings folder gets mode 0700; the folders above it are made as the system makes them.
// Returns the reason of a failure, or an empty text.
QString makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return QString();
    std::error_code error;
    std::filesystem::create_directories(
        QFile::encodeName(QFileInfo(folder).absolutePath()).toStdString(), error);
    if (error)
        return QString::fromStdString(error.message());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return errnoText();
    return QString();
}

} // namespace

struct SettingsStore::Model
{
    QList<Section> sections;

    static Model parse(const QByteArray &content);
    QByteArray render() const;

    const Line *findEntry(const QString &section, const QString &key) const;
    void merge(const QList<PendingKey> &keys);

private:
    void appendSection(const QString &name);
};

SettingsStore::Model SettingsStore::Model::parse(const QByteArray &content)
{
    Model model;
    model.sections.append(Section {});
    QList<QByteArray> lines = content.split('\n');
    // The line end of the last line makes no line of its own.
    if (content.isEmpty() || content.endsWith('\n'))
        lines.removeLast();
    for (const QByteArray &bytes : lines) {
        const QString trimmed = textOf(bytes).trimmed();
        if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('['))
            && trimmed.endsWith(QLatin1Char(']'))) {
            model.sections.append(Section { true, bytes, trimmed.mid(1, trimmed.size() - 2).trimmed(), {} });
            continue;
        }
        Section &current = model.sections.last();
        // "=" is one byte in UTF-8 and never part of another character.
        const qsizetype equals = bytes.indexOf('=');
        const QString key = equals > 0 ? QString::fromUtf8(bytes.left(equals)).trimmed() : QString();
        if (current.hasHeader && !key.isEmpty())
            current.lines.append(Line { bytes, key, textOf(bytes.mid(equals + 1)), equals + 1 });
        else
            current.lines.append(Line { bytes, {}, {}, 0 });
    }
    return model;
}

QByteArray SettingsStore::Model::render() const
{
    QByteArray content;
    for (const Section &section : sections) {
        if (section.hasHeader)
            content += section.header + '\n';
        for (const Line &line : section.lines)
            content += line.bytes + '\n';
    }
    return content;
}

// The first line of the key in the sections of that name, in the order of the file.
const Line *SettingsStore::Model::findEntry(const QString &section, const QString &key) const
{
    for (const Section &candidate : sections) {
        if (!candidate.hasHeader || !sameName(candidate.name, section))
            continue;
        for (const Line &line : candidate.lines) {
            if (line.isEntry() && sameName(line.key, key))
                return &line;
        }
    }
    return nullptr;
}

// Every key as if each were set one after the other, in one pass over the file whatever the
// number of keys: a key's first line (the one findEntry() reads) takes its new value; a key not
// in the file goes to the end of the first section of its name, or of a new section at the end.
void SettingsStore::Model::merge(const QList<PendingKey> &keys)
{
    // Section, then key, both case-folded: the position of the key in keys.
    QHash<QString, QHash<QString, qsizetype>> wanted;
    for (qsizetype index = 0; index < keys.size(); ++index)
        wanted[keys[index].section.toCaseFolded()].insert(keys[index].key.toCaseFolded(), index);
    QList<bool> placed(keys.size(), false);
    QHash<QString, qsizetype> firstSection;
    for (qsizetype position = 0; position < sections.size(); ++position) {
        Section &section = sections[position];
        const QString name = section.name.toCaseFolded();
        const auto found = section.hasHeader ? wanted.constFind(name) : wanted.cend();
        if (found == wanted.cend())
            continue;
        if (!firstSection.contains(name))
            firstSection.insert(name, position);
        for (Line &line : section.lines) {
            const auto key = line.isEntry() ? found->constFind(line.key.toCaseFolded()) : found->cend();
            if (key != found->cend() && !placed[*key]) {
                line.replaceValue(keys[*key].value);
                placed[*key] = true;
            }
        }
    }
    // Section position: the new lines of the section, in the order the keys were saved.
    QHash<qsizetype, QList<Line>> added;
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (placed[index])
            continue;
        const PendingKey &key = keys[index];
        auto target = firstSection.constFind(key.section.toCaseFolded());
        if (target == firstSection.cend()) {
            appendSection(key.section);
            target = firstSection.insert(key.section.toCaseFolded(), sections.size() - 1);
        }
        added[*target].append(Line::entry(key.key, key.value));
    }
    for (auto section = added.cbegin(); section != added.cend(); ++section)
        insertBeforeClosingBlanks(sections[section.key()].lines, section.value());
}

void SettingsStore::Model::appendSection(const QString &name)
{
    Section &last = sections.last();
    const bool separated = last.lines.isEmpty() ? !last.hasHeader : isBlank(last.lines.last());
    if (!separated)
        last.lines.append(Line {});
    sections.append(Section { true, '[' + name.toUtf8() + ']', name, {} });
}

SettingsStore::SettingsStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

SettingsStore::~SettingsStore()
{
    holdFile(-1);
}

QString SettingsStore::userFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tessaline/Tessaline.conf");
}

SettingsStore &SettingsStore::user()
{
    static SettingsStore store(userFilePath());
    return store;
}

void SettingsStore::reload()
{
    m_model.reset();
    holdFile(-1);
    m_lastError.clear();
    m_readFailed = false;
    m_unusableFileTold = false;
}

const SettingsStore::Model &SettingsStore::model() const
{
    loadIfChanged();
    tellUnusableFile();
    return *m_model;
}

void SettingsStore::load() const
{
    take(SettingsFileAccess::read(m_filePath), nullptr);
}

void SettingsStore::loadIfChanged() const
{
    if (!m_model || !(SettingsFileAccess::stampOf(m_filePath) == m_stamp))
        load();
}

// What was read becomes what reads give and writes change; parsed is its model when the caller
// has it already.
void SettingsStore::take(const SettingsFileAccess::Content &content, Model *parsed) const
{
    using Status = SettingsFileAccess::Content::Status;
    holdFile(content.fd);
    m_stamp = content.stamp;
    m_model = std::make_unique<Model>(parsed ? std::move(*parsed) : Model::parse(content.bytes));
    m_readStatus = content.status;
    m_readReason = content.reason;
    // Writing now would replace a file we could not read, or make the target of a link to
    // nothing; keep it and refuse writes instead.
    m_readFailed = content.status != Status::read && content.status != Status::missing;
    if (m_readFailed)
        m_lastError = QStringLiteral("Cannot read the settings file %1: %2").arg(m_filePath, content.reason);
}

void SettingsStore::holdFile(int fd) const
{
    if (m_heldFd >= 0)
        ::close(m_heldFd);
    m_heldFd = fd;
}

// A file the store cannot read is no passing fault: every setting of the session would be lost
// without a word. Said once.
void SettingsStore::tellUnusableFile() const
{
    using Status = SettingsFileAccess::Content::Status;
    if (!m_readFailed || m_unusableFileTold)
        return;
    m_unusableFileTold = true;
    MessageBoxRequest box;
    switch (m_readStatus) {
    case Status::folder:
        box.text = QStringLiteral("The settings file %1 is a folder. No setting is saved while it is there.")
                       .arg(m_filePath);
        break;
    case Status::notRegular:
        box.text = QStringLiteral("The settings file %1 is not a regular file and is not read. No setting is "
                                  "saved while it is there.")
                       .arg(m_filePath);
        break;
    case Status::danglingLink:
        box.text = QStringLiteral("The settings file %1 is a link to a file that does not exist. No setting "
                                  "is saved while it is there.")
                       .arg(m_filePath);
        break;
    default:
        box.text = QStringLiteral("The settings file %1 cannot be read (%2). No setting is saved until it "
                                  "can be read.")
                       .arg(m_filePath, m_readReason);
        break;
    }
    box.icon = MsgBoxIcon::exclamation;
    MessageBoxService::current().show(box);
}

const SettingsStore::PendingKey *SettingsStore::pendingKey(const QString &section, const QString &key) const
{
    const auto found = m_pendingIndex.constFind(matchName(section, key));
    return found == m_pendingIndex.cend() ? nullptr : &m_pending[*found];
}

std::optional<QString> SettingsStore::value(const QString &section, const QString &key) const
{
    if (const PendingKey *pending = pendingKey(section.trimmed(), key.trimmed()))
        return pending->value;
    if (const Line *line = model().findEntry(section.trimmed(), key.trimmed()))
        return line->value;
    return std::nullopt;
}

// The keys of the sections of that name, each once with its first value; a waiting value in
// place of the file's, and a waiting new key after the keys of the first such section, where
// the write will put it.
QList<SettingsStore::Entry> SettingsStore::entries(const QString &section) const
{
    const QString name = section.trimmed();
    QList<Entry> result;
    QSet<QString> seen;
    std::optional<qsizetype> firstSectionEnd;
    for (const Section &candidate : model().sections) {
        if (!candidate.hasHeader || !sameName(candidate.name, name))
            continue;
        for (const Line &line : candidate.lines) {
            if (!line.isEntry() || seen.contains(line.key.toCaseFolded()))
                continue;
            seen.insert(line.key.toCaseFolded());
            const PendingKey *pending = pendingKey(name, line.key);
            result.append(Entry { line.key, pending ? pending->value : line.value });
        }
        if (!firstSectionEnd)
            firstSectionEnd = result.size();
    }
    QList<Entry> added;
    for (const PendingKey &pending : m_pending) {
        if (sameName(pending.section, name) && !seen.contains(pending.key.toCaseFolded()))
            added.append(Entry { pending.key, pending.value });
    }
    const qsizetype position = firstSectionEnd.value_or(result.size());
    return result.first(position) + added + result.sliced(position);
}

QString SettingsStore::refusalOf(const QString &section, const QString &key, const QString &value) const
{
    const auto breaksLine = [](const QString &text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
            || text.contains(QChar(0));
    };
    if (section.isEmpty() || section.contains(QLatin1Char(']')) || breaksLine(section))
        return QStringLiteral("The settings section name \"%1\" cannot be stored.").arg(section);
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('['))
        || breaksLine(key))
        return QStringLiteral("The settings key name \"%1\" cannot be stored.").arg(key);
    if (breaksLine(value))
        return QStringLiteral("The value of the setting %1/%2 holds a line break and cannot be stored.")
            .arg(section, key);
    return QString();
}

bool SettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!stage(section.trimmed(), key.trimmed(), value))
        return false;
    return m_batchDepth > 0 || writePending();
}

// Keeps the value for the next write, the first spelling of its names with the last value.
bool SettingsStore::stage(const QString &section, const QString &key, const QString &value)
{
    if (const QString refusal = refusalOf(section, key, value); !refusal.isEmpty()) {
        m_lastError = refusal;
        return false;
    }
    model();
    if (m_readFailed)
        return refuseUnreadFile();
    const QString name = matchName(section, key);
    if (const auto found = m_pendingIndex.constFind(name); found != m_pendingIndex.cend()) {
        m_pending[*found].value = value;
        return true;
    }
    m_pendingIndex.insert(name, m_pending.size());
    m_pending.append(PendingKey { section, key, value });
    return true;
}

bool SettingsStore::writePending()
{
    const QList<PendingKey> keys = std::exchange(m_pending, {});
    m_pendingIndex.clear();
    if (keys.isEmpty())
        return true;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (const QString reason = makeFolder(folder); !reason.isEmpty())
        return failWrite(reason);
    bool written = false;
    {
        const SettingsFileAccess::FolderLock lock(folder);
        if (!lock.error().isEmpty())
            return failWrite(lock.error());
        written = writeLocked(keys);
    }
    // Only now: the box waits for the user, and the other instances must not wait for the lock.
    tellUnusableFile();
    return written;
}

// Changes the keys in the file as it is now, which no other instance writes while the lock is
// held, and replaces the file at once, so that a crash or a full disk never leaves a
// half-written settings file behind.
bool SettingsStore::writeLocked(const QList<PendingKey> &keys)
{
    loadIfChanged();
    if (m_readFailed)
        return refuseUnreadFile();
    Model updated = *m_model;
    updated.merge(keys);
    const QByteArray content = updated.render();
    if (const QString reason = AtomicFileWrite::replaceFile(m_filePath, content, 0600); !reason.isEmpty())
        return failWrite(reason);
    // What was written is what the next read compares with. Read back rather than trusted: only
    // writers wait for the lock, a hand edit may have come in between.
    const SettingsFileAccess::Content written = SettingsFileAccess::read(m_filePath);
    take(written, written.bytes == content ? &updated : nullptr);
    m_lastError.clear();
    return true;
}

bool SettingsStore::refuseUnreadFile()
{
    m_lastError
        = QStringLiteral("The settings file %1 could not be read and is left unchanged.").arg(m_filePath);
    return false;
}

bool SettingsStore::failWrite(const QString &reason)
{
    m_lastError = QStringLiteral("Cannot save the settings to %1: %2").arg(m_filePath, reason);
    return false;
}

SettingsStore::Batch::Batch(SettingsStore &store)
    : m_store(store)
{
    ++m_store.m_batchDepth;
}

SettingsStore::Batch::~Batch()
{
    if (--m_store.m_batchDepth == 0)
        m_store.writePending();
}
