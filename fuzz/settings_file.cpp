// Fuzz target of the per-user settings file: any content is read; a value the program sets is
// read back, and every line of the content is written back byte for byte.

#include "fuzz/fuzz_support.h"
#include "project/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

const QString &filePath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/tessaline-fuzz-settings-")
        + QString::number(getpid()) + QStringLiteral("/Tessaline.conf");
    return path;
}

QByteArray readFile()
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = fuzz::bytesOf(data, size);
    // A section of the probe's own name would take the probe's value elsewhere.
    if (content.toLower().contains("fuzzprobe"))
        return 0;
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    {
        QFile file(filePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(content);
    }
    SettingsStore store(filePath());
    for (const SettingsStore::Entry &entry : store.entries(QStringLiteral("Settings")))
        fuzz::require(
            store.value(QStringLiteral("Settings"), entry.first).has_value(), "a listed key has a value");
    const QString value = QStringLiteral(" probe \u00E9 ");
    fuzz::require(
        store.setValue(QStringLiteral("FuzzProbe"), QStringLiteral("Key"), value), "a value is stored");
    const QByteArray written = readFile();
    const QByteArray kept = content.isEmpty() || content.endsWith('\n') ? content : content + '\n';
    fuzz::require(written.startsWith(kept), "the lines of the file are written back byte for byte");
    SettingsStore reread(filePath());
    fuzz::require(reread.value(QStringLiteral("FuzzProbe"), QStringLiteral("Key")) == value,
        "a stored value reads back");
    return 0;
}
