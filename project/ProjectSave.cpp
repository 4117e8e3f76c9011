#include "project/ProjectLifeCycle.h"

#include "platform/AnsiCodePage.h"
#include "platform/AtomicFileWrite.h"
#include "platform/BusyPointer.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectLifeCycleServices.h"
#include "project/ProjectMessages.h"
#include "project/SiblingFiles.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "sequence/modSequenceManagement.h"

#include <span>

namespace ProgramSettings {

namespace {

const QString saveFailedText = QStringLiteral("Error while saving the project");

std::span<const SendSequenceRecord> definedSendSequences()
{
    return std::span(modSequenceManagement::sendSeqList)
        .first(std::size_t(modSequenceManagement::sendSeqCount));
}

std::span<const ReceiveSequenceRecord> definedReceiveSequences()
{
    return std::span(modSequenceManagement::receiveSeqList)
        .first(std::size_t(modSequenceManagement::receiveSeqCount));
}

// Why a file cannot be replaced by a save; empty when it can (also for an empty path). A folder
// cannot be, and a new file in the place of a pipe or a device is not what its owner made it for.
QString notReplaceable(const QString &file)
{
    const QString wrong = SiblingFiles::whatIsWrong(file);
    return wrong.isEmpty() ? QString() : QStringLiteral("It %1.").arg(wrong);
}

// Writes the project file; the reason of a failure, or an empty text.
QString writeProjectFile(const QString &file, int16_t version)
{
    BusyPointer busy;
    return AtomicFileWrite::replaceFile(file, projectFileBytes(version));
}

void tellFailure(const QString &file, const QString &reason)
{
    ProjectMessages::tell(
        saveFailedText + QStringLiteral("\n\n%1:\n%2").arg(file, reason), MsgBoxIcon::critical);
}

} // namespace

QByteArray projectFileBytes(int16_t version)
{
    if (version == ProjectFileVersion::automatic)
        version = ProjectFileWriter::automaticVersion(definedSendSequences(), definedReceiveSequences());
    return AnsiCodePage::encode(ProjectFileWriter::projectFileText(
        version, commSettings, commDisplayMode, definedSendSequences(), definedReceiveSequences()));
}

bool saveProjectFile(const QString &path, const QString &name, int16_t &version)
{
    if (version == ProjectFileVersion::automatic)
        version = ProjectFileWriter::automaticVersion(definedSendSequences(), definedReceiveSequences());
    if (version < ProjectFileVersion::oldestWritten || version > ProjectFileVersion::newest) {
        Common_Function::raiseInternalError(Common_Function::illegalValueError,
            QStringLiteral("Illegal project file version"), QStringLiteral("ProgramSettings"));
    }
    const QString file = SiblingFiles::pathForWriting(path, name, QStringLiteral(".ptp"));
    // Version 6 has no notes file; one left from an earlier save stays as it is.
    const QString notes
        = version >= 7 ? SiblingFiles::pathForWriting(path, name, QStringLiteral(".ptn")) : QString();
    // Neither file is written when one of them cannot be.
    for (const QString &written : { file, notes }) {
        if (const QString reason = notReplaceable(written); !reason.isEmpty()) {
            tellFailure(written, reason);
            return false;
        }
    }
    const QString reason = writeProjectFile(file, version);
    if (!reason.isEmpty()) {
        tellFailure(file, reason);
        return false;
    }
    ProjectLifeCycleServices &services = ProjectLifeCycleServices::current();
    if (!notes.isEmpty()) {
        if (const QString notesReason = services.SaveDocumentation(notes); !notesReason.isEmpty()) {
            tellFailure(notes, notesReason);
            return false;
        }
    }
    services.setCurrentFile(path, name);
    services.DisableSave();
    return true;
}

} // namespace ProgramSettings
