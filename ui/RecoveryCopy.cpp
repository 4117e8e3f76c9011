#include "ui/RecoveryCopy.h"

#include "platform/MessageBoxService.h"
#include "project/ProjectFileContent.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "ui/frmMain.h"

#include <algorithm>

namespace {

QString projectFile(const RecoveryStore::About &about)
{
    return about.projectFolder + about.projectName + QStringLiteral(".ptp");
}

MsgBoxResult askAbout(const RecoveryStore::About &about)
{
    const bool untitled = about.projectName.isEmpty();
    MessageBoxRequest box;
    box.title = QStringLiteral("Recover Project");
    box.icon = MsgBoxIcon::question;
    box.buttons = MsgBoxButtons::yesNoCancel;
    box.text
        = QStringLiteral("Tessaline ended without saving the changes to the project \"%1\" (%2). Open the "
                         "recovered project?\n\n")
              .arg(untitled ? QStringLiteral("untitled") : about.projectName,
                  about.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        + (untitled ? QStringLiteral("Yes opens it; Save then asks where to write it.")
                    : QStringLiteral("Yes opens it; Save then writes it to %1.").arg(projectFile(about)))
        + QStringLiteral("\nNo deletes the recovered copy.\nCancel keeps it for the next start.");
    return MessageBoxService::current().show(box);
}

} // namespace

RecoveryCopy::RecoveryCopy(frmMain &window)
    : m_window(&window)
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
        switch (askAbout(copy.about())) {
        case MsgBoxResult::yes:
            // A copy that cannot be read (the reader has said why) stays for a later start.
            if (ProgramSettings::openRecoveredProject(copy.folder(), RecoveryStore::projectFileName,
                    copy.about().projectFolder, copy.about().projectName)) {
                m_store.adopt(std::move(copy));
                return true;
            }
            break;
        case MsgBoxResult::no:
            RecoveryStore::discard(std::move(copy));
            break;
        default:
            break;
        }
    }
    return false;
}

void RecoveryCopy::changed()
{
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
    const RecoveryStore::About about { untitled ? QString() : ProgramSettings::projectPath,
        ProgramSettings::projectName, QDateTime::currentDateTimeUtc() };
    tellFailure(m_store.write(
        ProgramSettings::projectFileBytes(ProjectFileVersion::automatic), m_window->notesFileBytes(), about));
}

// A failure shows until a copy is written or no longer needed; the next failures add nothing.
void RecoveryCopy::tellFailure(const QString &reason)
{
    if (!m_window || reason.isEmpty() == !m_failureTold)
        return;
    m_failureTold = !reason.isEmpty();
    m_window->setStatusNotice(
        m_failureTold ? QStringLiteral("No recovery copy of the project: %1").arg(reason) : QString());
}
