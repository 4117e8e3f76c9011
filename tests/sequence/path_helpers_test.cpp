/*
 * Checks the path text helpers and the lookup of the user's documents folder. The PathHelpers
 * tables compare texts only, so the paths in them need not exist. The DocumentsFolder tests work
 * on the real file system: setDocumentsDir writes the desktop's folder setting first, and the
 * lookup that follows reads it and may create the folder.
 */
#include "sequence/MdGetSpecialFolders.h"
#include "sequence/PathHelpers.h"
#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Common_Function;

TEST(PathHelpers, splitOnBothSeparators)
{
    struct Case
    {
        const char *path;
        const char *fileName;
        const char *directory;
    };
    // The cut comes after the last separator of either kind, and the directory keeps that
    // separator. Blanks in front of the whole path are dropped, but one behind a separator belongs
    // to the name: the padded row gives "/padded/dir/" and " name.txt".
    const Case cases[] = {
        { "/home/user/project.ptp", "project.ptp", "/home/user/" },
        { "C:\\Projects\\demo.ptp", "demo.ptp", "C:\\Projects\\" },
        { "C:\\Projects/mixed\\last.log", "last.log", "C:\\Projects/mixed\\" },
        { "/data\\win/unix.txt", "unix.txt", "/data\\win/" },
        { "bare.ptp", "bare.ptp", "" },
        { "/ends/in/slash/", "", "/ends/in/slash/" },
        { "C:\\ends\\in\\backslash\\", "", "C:\\ends\\in\\backslash\\" },
        { "", "", "" },
        { "  /padded/dir/ name.txt", " name.txt", "/padded/dir/" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fileNameOfPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(directoryOfPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.directory)) << c.path;
    }
}

TEST(PathHelpers, removeThreeLetterExtension)
{
    struct Case
    {
        const char *path;
        const char *expected;
    };
    // Only a dot with exactly three characters behind it and something before it is cut, so
    // ".html", ".tx" and a bare ".ptp" stay.
    const Case cases[] = {
        { "a.ptp", "a" },
        { " /dir/project.ptp ", "/dir/project" },
        { "C:\\dir\\project.log", "C:\\dir\\project" },
        { ".ptp", ".ptp" },
        { "name.html", "name.html" },
        { "name.tx", "name.tx" },
        { "noextension", "noextension" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(removeThreeLetterExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;
}

TEST(PathHelpers, addTrailingSeparatorKeepsEitherSeparator)
{
    struct Case
    {
        const char *path;
        const char *expected;
    };
    // Blanks at the end go before the last character is judged, and a closing backslash counts as
    // well as a slash. Empty text becomes "/".
    const Case cases[] = {
        { "/home/user", "/home/user/" },
        { "/home/user/", "/home/user/" },
        { "C:\\Projects\\", "C:\\Projects\\" },
        { "/home/user   ", "/home/user/" },
        { "", "/" },
    };
    for (const Case &c : cases) {
        QString path = QString::fromUtf8(c.path);
        MdGetSpecialFolders::addTrailingSeparator(path);
        EXPECT_EQ(path, QString::fromUtf8(c.expected)) << c.path;
    }
}

TEST(PathHelpers, programAndCurrentFolderEndInOneSlash)
{
    EXPECT_EQ(appPathWithSlash(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // The root path already ends in its slash, so the expected text is "/" and not "//".
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    EXPECT_EQ(curDirWithSlash(), QStringLiteral("/"));
}

namespace {

// Points the desktop's documents folder at the given path for this test process.
void setDocumentsDir(const QString &path)
{
    QFile dirs(QString::fromStdString(tess::test::configHome()) + QStringLiteral("/user-dirs.dirs"));
    // Truncate drops the entry of an earlier test. The file is flushed and closed when dirs leaves
    // its scope, so the caller's lookup finds it complete.
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + path.toUtf8() + "\"\n");
}

} // namespace

TEST(DocumentsFolder, isCreatedWithSubPathAndClosingSlash)
{
    const QString documents = QDir::homePath() + QStringLiteral("/MyDocs");
    setDocumentsDir(documents);

    EXPECT_EQ(MdGetSpecialFolders::getDocumentsFolder(QString()), documents + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(documents).isDir());
    EXPECT_EQ(MdGetSpecialFolders::getDocumentsFolder(QStringLiteral("logs")),
        documents + QStringLiteral("/logs/"));
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/logs")).isDir());
}

TEST(DocumentsFolder, fallsBackToHomeWhenItCannotBeCreated)
{
    // Folders cannot be created under /proc, not even by root. The plain lookup then gives empty
    // text, and getDocumentsFolder answers with the home folder instead.
    setDocumentsDir(QStringLiteral("/proc/no-such-folder/Documents"));

    EXPECT_EQ(
        MdGetSpecialFolders::getSpecialFolderPath(MdGetSpecialFolders::personalFolder, true), QString());
    EXPECT_EQ(MdGetSpecialFolders::getDocumentsFolder(QString()), QDir::homePath() + QLatin1Char('/'));
}

TEST(DocumentsFolder, unknownFolderNumberGivesEmptyText)
{
    EXPECT_EQ(MdGetSpecialFolders::getSpecialFolderPath(26, false), QString());
}
