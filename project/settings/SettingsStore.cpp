#include "project/settings/SettingsStore.h"

#include "platform/AtomicFileWrite.h"
#include "platform/MessageBoxService.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

    const Line *findEntry(const QString &section, const QString &key) const
    {
        return entryIn(*this, section, key);
    }
    void setEntry(const QString &section, const QString &key, const QString &value);

private:
    // One search for both the reading and the writing side.
    template <typename M>
    static auto entryIn(M &model, const QString &section, const QString &key)
        -> decltype(&model.sections[0].lines[0]);
    Section *findSection(const QString &name);
    Section &appendSection(const QString &name);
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

template <typename M>
auto SettingsStore::Model::entryIn(M &model, const QString &section, const QString &key)
    -> decltype(&model.sections[0].lines[0])
{
    for (auto &candidate : model.sections) {
        if (!candidate.hasHeader || !sameName(candidate.name, section))
            continue;
        for (auto &line : candidate.lines) {
            if (line.isEntry() && sameName(line.key, key))
                return &line;
        }
    }
    return nullptr;
}

void SettingsStore::Model::setEntry(const QString &section, const QString &key, const QString &value)
{
    if (Line *existing = entryIn(*this, section, key)) {
        existing->replaceValue(value);
        return;
    }
    Section *target = findSection(section);
    if (!target)
        target = &appendSection(section);
    // A new key goes after the last line with content, so blank separators stay at the end.
    qsizetype position = target->lines.size();
    while (position > 0 && isBlank(target->lines[position - 1]))
        --position;
    target->lines.insert(position, Line::entry(key, value));
}

Section *SettingsStore::Model::findSection(const QString &name)
{
    for (Section &candidate : sections) {
        if (candidate.hasHeader && sameName(candidate.name, name))
            return &candidate;
    }
    return nullptr;
}

Section &SettingsStore::Model::appendSection(const QString &name)
{
    Section &last = sections.last();
    const bool separated = last.lines.isEmpty() ? !last.hasHeader : isBlank(last.lines.last());
    if (!separated)
        last.lines.append(Line {});
    sections.append(Section { true, '[' + name.toUtf8() + ']', name, {} });
    return sections.last();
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
    if (!m_model || !(SettingsFileAccess::stampOf(m_filePath) == m_stamp))
        load();
    return *m_model;
}

void SettingsStore::load() const
{
    using Status = SettingsFileAccess::Content::Status;
    const SettingsFileAccess::Content content = SettingsFileAccess::read(m_filePath);
    holdFile(content.fd);
    m_stamp = content.stamp;
    m_model = std::make_unique<Model>(Model::parse(content.bytes));
    // Writing now would replace a file we could not read; keep it and refuse writes instead.
    m_readFailed = content.status != Status::read && content.status != Status::missing;
    if (!m_readFailed)
        return;
    m_lastError = QStringLiteral("Cannot read the settings file %1: %2").arg(m_filePath, content.reason);
    tellUnusableFile(content);
}

void SettingsStore::holdFile(int fd) const
{
    if (m_heldFd >= 0)
        ::close(m_heldFd);
    m_heldFd = fd;
}

// A folder or a pipe in the file's place is no passing fault: say once that nothing is saved.
void SettingsStore::tellUnusableFile(const SettingsFileAccess::Content &content) const
{
    using Status = SettingsFileAccess::Content::Status;
    if (m_unusableFileTold || (content.status != Status::folder && content.status != Status::notRegular))
        return;
    m_unusableFileTold = true;
    MessageBoxRequest box;
    box.text = content.status == Status::folder
        ? QStringLiteral("The settings file %1 is a folder. No setting is saved while it is there.")
        : QStringLiteral("The settings file %1 is not a regular file and is not read. No setting is "
                         "saved while it is there.");
    box.text = box.text.arg(m_filePath);
    box.icon = MsgBoxIcon::exclamation;
    MessageBoxService::current().show(box);
}

std::optional<QString> SettingsStore::value(const QString &section, const QString &key) const
{
    if (const Line *line = model().findEntry(section.trimmed(), key.trimmed()))
        return line->value;
    return std::nullopt;
}

QList<SettingsStore::Entry> SettingsStore::entries(const QString &section) const
{
    QList<Entry> result;
    for (const Section &candidate : model().sections) {
        if (!candidate.hasHeader || !sameName(candidate.name, section.trimmed()))
            continue;
        for (const Line &line : candidate.lines) {
            const bool seen = std::any_of(result.cbegin(), result.cend(),
                [&](const Entry &entry) { return sameName(entry.first, line.key); });
            if (line.isEntry() && !seen)
                result.append(Entry { line.key, line.value });
        }
    }
    return result;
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
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (const QString refusal = refusalOf(sectionName, keyName, value); !refusal.isEmpty()) {
        m_lastError = refusal;
        return false;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (const QString reason = makeFolder(folder); !reason.isEmpty())
        return failWrite(reason);
    const SettingsFileAccess::FolderLock lock(folder);
    if (!lock.error().isEmpty())
        return failWrite(lock.error());
    return writeLocked(sectionName, keyName, value);
}

// Changes the one key in the file as it is now, which no other instance writes while the lock is
// held, and replaces the file at once, so that a crash or a full disk never leaves a
// half-written settings file behind.
bool SettingsStore::writeLocked(const QString &section, const QString &key, const QString &value)
{
    load();
    if (m_readFailed) {
        m_lastError
            = QStringLiteral("The settings file %1 could not be read and is left unchanged.").arg(m_filePath);
        return false;
    }
    Model updated = *m_model;
    updated.setEntry(section, key, value);
    if (const QString reason = AtomicFileWrite::replaceFile(m_filePath, updated.render(), 0600);
        !reason.isEmpty())
        return failWrite(reason);
    // What was written is what the next read compares with.
    load();
    m_lastError.clear();
    return true;
}

bool SettingsStore::failWrite(const QString &reason)
{
    m_lastError = QStringLiteral("Cannot save the settings to %1: %2").arg(m_filePath, reason);
    return false;
}
