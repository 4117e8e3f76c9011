/*
 * Checks file replacement on real files in temporary folders: content, permissions, links, error
 * texts and leftovers. The helpers read and write directly, so the results are judged
 * independently of the code under test. replaceFile() writes through a link to its target, whereas
 * replaceName() replaces the link itself.
 */
#include "platform/AtomicFileWrite.h"

#include "tests/common/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString &path)
{
    // A file that can't be opened reads as empty, so the tests compare with non-empty content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    // Drops the file type bits: 0100640 becomes 0640. As stat follows links, a link gives its
    // target's mode.
    return info.st_mode & 07777;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here ends only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(AtomicFileWrite, replacesTheFileKeepingItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.ptp"));
    write(path, "old");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    EXPECT_EQ(AtomicFileWrite::replaceFile(path, "new content"), QString());
    EXPECT_EQ(contentOf(path), QByteArray("new content"));
    EXPECT_EQ(modeOf(path), mode_t(0640));
    // Hidden files are listed too, so a leftover temporary file would show up beside the project.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("project.ptp") });

    // A mode passed in wins over the one the existing file has.
    EXPECT_EQ(AtomicFileWrite::replaceFile(path, "private", 0600), QString());
    EXPECT_EQ(modeOf(path), mode_t(0600));
}

TEST(AtomicFileWrite, aNewFileGetsTheUsualPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ptp"));
    // A fixed mask makes the result predictable: 0666 without 022 is 0644. The old mask is put
    // back before the mode is checked.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(AtomicFileWrite::replaceFile(path, "x"), QString());
    ::umask(mask);
    EXPECT_EQ(modeOf(path), mode_t(0644));
}

TEST(AtomicFileWrite, aLinkStaysALinkToTheReplacedFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.ptp"));
    const QString link = dir.filePath(QStringLiteral("link.ptp"));
    write(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(AtomicFileWrite::replaceFile(link, "new"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(target), QByteArray("new"));
}

// A name written without following links: whatever a link there led to, an existing file or one
// it would create, stays as it was; the name becomes the new file.
TEST(AtomicFileWrite, replacingANameReplacesALinkThereAndNeverItsTarget)
{
    for (const bool targetExists : { true, false }) {
        SCOPED_TRACE(targetExists ? "link to a file" : "link to no file");
        QTemporaryDir outside;
        QTemporaryDir dir;
        const QString target = outside.filePath(QStringLiteral("users.txt"));
        if (targetExists)
            write(target, "the user's own");
        const QString name = dir.filePath(QStringLiteral("about"));
        // The link is created even when the target doesn't exist, which gives the dangling case.
        ASSERT_TRUE(QFile::link(target, name));

        EXPECT_EQ(AtomicFileWrite::replaceName(name, "copy", 0600), QString());
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(contentOf(name), QByteArray("copy"));
        EXPECT_EQ(modeOf(name), mode_t(0600));
        // In the dangling case this proves that nothing was created through the link.
        EXPECT_EQ(QFileInfo::exists(target), targetExists);
        if (targetExists) {
            EXPECT_EQ(contentOf(target), QByteArray("the user's own"));
            // Had the mode been applied through the link, the target would now be 0600.
            EXPECT_NE(modeOf(target), mode_t(0600));
        }
        // QDir::System also lists broken links, which QDir::Files alone would miss.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList { QStringLiteral("about") });
    }
}

TEST(AtomicFileWrite, aFailureSaysWhyAndChangesNothing)
{
    QTemporaryDir dir;
    const QString folderAsFile = dir.filePath(QStringLiteral("plain"));
    write(folderAsFile, "I am a file");
    // The parent of the new file is itself a plain file, so no file can be created there.
    EXPECT_EQ(AtomicFileWrite::replaceFile(folderAsFile + QStringLiteral("/x.ptp"), "x"),
        QStringLiteral("Not a directory"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(AtomicFileWrite::replaceFile(folder, "x"), QStringLiteral("Is a directory"));
    // The folder is not listed because only files are asked for; any further entry would be a
    // leftover of the failed attempts.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("plain") });
    EXPECT_EQ(contentOf(folderAsFile), QByteArray("I am a file"));
}
