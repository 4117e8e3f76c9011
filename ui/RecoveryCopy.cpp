#include "ui/RecoveryCopy.h"

#include "platform/MessageBoxService.h"
#include "platform/QuotedExcerpt.h"
#include "project/ProjectFileContent.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "ui/frmMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

QString localTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// What tells two copies of one project apart: when the change was made and by which program.
QString changeText(const RecoveryStore::About &about)
{
    QString text = QStringLiteral("Last change: %1").arg(localTime(about.changed));
    if (about.programId > 0 && about.programStarted.isValid()) {
        text += QStringLiteral(", in the Tessaline started %1 (process %2)")
                    .arg(localTime(about.programStarted))
                    .arg(about.programId);
    } else if (about.programId > 0) {
        text += QStringLiteral(", in Tessaline process %1").arg(about.programId);
    }
    return text + QLatin1Char('.');
}

// The side record is read from a file: the names it quotes are cut to a bounded piece.
QString projectText(const RecoveryStore::About &about)
{
    return about.projectName.isEmpty()
        ? QStringLiteral("an untitled project")
        : QStringLiteral("the project \"%1\"").arg(QuotedExcerpt::of(about.projectName));
}

QString projectFile(const RecoveryStore::About &about)
{
    return about.projectFolder + about.projectName + QStringLiteral(".ptp");
}

QString saveText(const RecoveryStore::About &about)
{
    if (about.projectName.isEmpty())
        return QStringLiteral("Yes opens it; Save then asks where to write it.");
    if (!about.namesProjectFile()) {
        return QStringLiteral("Yes opens it untitled, as its recorded name is no file name; Save then asks "
                              "where to write it.");
    }
    return QStringLiteral("Yes opens it; Save then writes it to %1.")
        .arg(QuotedExcerpt::of(projectFile(about)));
}

MsgBoxResult askAbout(const RecoveryStore::About &about)
{
    MessageBoxRequest box;
    box.title = QStringLiteral("Recover Project");
    box.icon = MsgBoxIcon::question;
    box.buttons = MsgBoxButtons::yesNoCancel;
    box.text = QStringLiteral("Tessaline ended without saving the changes to %1.\n%2\n\nOpen the recovered "
                              "project?\n\n%3\nNo deletes the recovered copy.\nCancel keeps it for the next "
                              "start.")
                   .arg(projectText(about), changeText(about), saveText(about));
    return MessageBoxService::current().show(box);
}

// The copy's folder without its closing separator.
QString folderText(const RecoveryStore::LeftCopy &copy)
{
    return copy.folder().chopped(1);
}

// A copy that is not to be opened, for the reason given, is offered for deletion; otherwise it
// would be asked about at every start, and kept for good.
MsgBoxResult askToDelete(const RecoveryStore::LeftCopy &copy, const QString &reason, const QString &yesText)
{
    const RecoveryStore::About &about = copy.about();
    MessageBoxRequest box;
    box.title = QStringLiteral("Recover Project");
    box.icon = MsgBoxIcon::exclamation;
    box.buttons = MsgBoxButtons::yesNo;
    box.defaultButton = 1;
    box.text = reason + QLatin1Char('\n')
        + (about.projectName.isEmpty() ? QString()
                                       : QStringLiteral("It is a copy of %1. ").arg(projectText(about)))
        + changeText(about) + QStringLiteral("\n\nDelete the recovery copy?\n\n") + yesText
        + QStringLiteral("\nNo keeps it for the next start.");
    return MessageBoxService::current().show(box);
}

// A copy in which a file the program writes is a link (or a pipe, a folder) was not left as the
// program left it; opening it or writing it again would go wherever the link leads.
MsgBoxResult askAboutForeign(const RecoveryStore::LeftCopy &copy)
{
    return askToDelete(copy,
        QStringLiteral(
            "The recovery copy in %1 is not opened: it holds \"%2\" as a symbolic link, a folder or "
            "another special file, where Tessaline keeps only files of its own, so that "
            "opening the copy could read or write a file elsewhere.")
            .arg(QuotedExcerpt::of(folderText(copy)), copy.foreignFile()),
        QStringLiteral("Yes deletes the copy's folder with all it holds; a file or folder that a link "
                       "leads to stays as it is."));
}

// The reader has told why it refused the file; a copy it cannot read now it will not read at the
// next start either.
MsgBoxResult askAboutRefused(const RecoveryStore::LeftCopy &copy, const QString &refusedFile)
{
    return askToDelete(copy,
        QStringLiteral("The recovery copy in %1 could not be opened: its file \"%2\" cannot be read.")
            .arg(QuotedExcerpt::of(folderText(copy)), QuotedExcerpt::of(QFileInfo(refusedFile).fileName())),
        QStringLiteral("Yes deletes the copy's folder."));
}

// Deletes a copy the user chose to delete. What cannot be removed (a subfolder closed to the user)
// keeps the copy, which the next start asks about again; the user is told so now.
void deleteCopy(RecoveryStore::LeftCopy copy)
{
    const QString folder = folderText(copy);
    if (RecoveryStore::discard(std::move(copy)))
        return;
    MessageBoxRequest box;
    box.title = QStringLiteral("Recover Project");
    box.icon = MsgBoxIcon::exclamation;
    box.text
        = QStringLiteral("Not all of the recovery copy in %1 could be deleted. The copy is kept and asked "
                         "about again at the next start.")
              .arg(QuotedExcerpt::of(folder));
    MessageBoxService::current().show(box);
}

// A recorded name that names no file is not taken: Save would write where the question could not
// show.
ProgramSettings::ProjectRead openLeftCopy(const RecoveryStore::LeftCopy &copy)
{
    const RecoveryStore::About &about = copy.about();
    const bool named = about.namesProjectFile();
    return ProgramSettings::openRecoveredProject(copy.folder(), RecoveryStore::projectFileName,
        named ? about.projectFolder : QString(), named ? about.projectName : QString());
}

} // namespace

RecoveryCopy::RecoveryCopy(frmMain &window)
    : m_window(&window)
    , m_started(QDateTime::currentDateTimeUtc())
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &RecoveryCopy::write);
    connect(&window, &frmMain::projectChanged, this, &RecoveryCopy::changed);
    connect(&window, &frmMain::projectSettled, this, &RecoveryCopy::settled);
}

RecoveryCopy::~RecoveryCopy()
{
    keep();
}

QString RecoveryCopy::keep()
{
    if (m_unwrittenSince.isValid())
        write();
    QString folder = m_store.copyFolder();
    folder.chop(1);
    return folder;
}

bool RecoveryCopy::offerLeftCopies()
{
    std::vector<RecoveryStore::LeftCopy> copies = RecoveryStore::leftCopies();
    for (RecoveryStore::LeftCopy &copy : copies) {
        if (!copy.foreignFile().isEmpty()) {
            if (askAboutForeign(copy) == MsgBoxResult::yes)
                deleteCopy(std::move(copy));
            continue;
        }
        switch (askAbout(copy.about())) {
        case MsgBoxResult::yes: {
            const ProgramSettings::ProjectRead opened = openLeftCopy(copy);
            if (opened.read) {
                m_store.adopt(std::move(copy));
                return true;
            }
            if (!opened.refusedFile.isEmpty()
                && askAboutRefused(copy, opened.refusedFile) == MsgBoxResult::yes)
                deleteCopy(std::move(copy));
            break;
        }
        case MsgBoxResult::no:
            deleteCopy(std::move(copy));
            break;
        default:
            break;
        }
    }
    return false;
}

void RecoveryCopy::changed()
{
    m_lastChange = QDateTime::currentDateTimeUtc();
    if (!m_unwrittenSince.isValid())
        m_unwrittenSince.start();
    // Changes that go on without a pause are copied all the same, once the longest wait is over.
    const qint64 left = longestWaitMs - m_unwrittenSince.elapsed();
    m_wait.start(int(std::clamp<qint64>(left, 0, waitMs)));
}

void RecoveryCopy::settled()
{
    m_wait.stop();
    m_unwrittenSince.invalidate();
    m_store.remove();
    tellFailure(QString());
}

void RecoveryCopy::write()
{
    m_wait.stop();
    m_unwrittenSince.invalidate();
    if (!m_window)
        return;
    const bool untitled = ProgramSettings::projectName.isEmpty();
    RecoveryStore::About about;
    about.projectFolder = untitled ? QString() : ProgramSettings::projectPath;
    about.projectName = ProgramSettings::projectName;
    about.changed = m_lastChange;
    about.programId = QCoreApplication::applicationPid();
    about.programStarted = m_started;
    tellFailure(m_store.write(
        ProgramSettings::projectFileBytes(ProjectFileVersion::automatic), m_window->notesFileBytes(), about));
}

// A failure shows until a copy is written or no longer needed; the next failures add nothing.
void RecoveryCopy::tellFailure(const QString &reason)
{
    if (!m_window || reason.isEmpty() == !m_failureTold)
        return;
    m_failureTold = !reason.isEmpty();
    m_window->setStatusNotice(m_failureTold
            ? QStringLiteral("No recovery copy of the project: %1").arg(QuotedExcerpt::of(reason))
            : QString());
}
