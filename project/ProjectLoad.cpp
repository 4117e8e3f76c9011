#include "project/ProjectLifeCycle.h"

#include "comm/ChannelSettingsString.h"
#include "comm/MdCommunication.h"
#include "platform/BusyPointer.h"
#include "platform/QuotedExcerpt.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectLifeCycleServices.h"
#include "project/ProjectMessages.h"
#include "project/SiblingFiles.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/MainWindowServices.h"
#include "sequence/modSequenceManagement.h"

#include <QFileInfo>
#include <exception>
#include <optional>

namespace ProgramSettings {

namespace {

const QString projectEnding = QStringLiteral(".ptp");
const QString notesEnding = QStringLiteral(".ptn");
const QString scriptingProjectText = QStringLiteral("This is a Tessaline Scripting project ");

bool isDevicePort(const QString &channel)
{
    return channel.startsWith(QLatin1String("COM")) || channel.startsWith(QLatin1String("TAP"))
        || channel.startsWith(QLatin1String("WTP"));
}

QString readErrorText(const QString &fileName, const ProjectFileReader::Error &error)
{
    const QString text = QStringLiteral("Error opening project file ") + fileName;
    if (error.kind == ProjectFileReader::Error::Kind::unknownVersion)
        return text + QStringLiteral(" - unknown project file version");
    if (error.reason.isEmpty())
        return text;
    if (error.line == 0)
        return text + QStringLiteral("\n\n") + error.reason;
    return text + QStringLiteral("\n\nLine %1: %2").arg(error.line).arg(error.reason);
}

ProjectFileReader::Result readFile(const QString &file, const ProjectFileReader::Options &options)
{
    BusyPointer busy;
    ClInputFile input;
    if (!input.OpenFile(file)) {
        ProjectFileReader::Result result;
        result.error
            = ProjectFileReader::Error { ProjectFileReader::Error::Kind::notReadable, 0, input.lastError() };
        return result;
    }
    return ProjectFileReader::read(input, options);
}

ProjectFileReader::Options readOptions(bool addToExistingProject)
{
    ProjectFileReader::Options options;
    options.readSettings = !addToExistingProject;
    options.commSettings = commSettings;
    options.commDisplayMode = commDisplayMode;
    if (addToExistingProject) {
        options.sendStart = modSequenceManagement::sendSeqCount;
        options.receiveStart = modSequenceManagement::receiveSeqCount;
    }
    // The lists still hold the old project while an open reads; records go from the start
    // positions on, which the list's own test counts from its current count.
    options.canAddSend = [start = options.sendStart](int32_t read) {
        return modSequenceManagement::canAddSendSeq(start + read - modSequenceManagement::sendSeqCount);
    };
    options.canAddReceive = [start = options.receiveStart](int32_t read) {
        return modSequenceManagement::canAddReceiveSeq(start + read - modSequenceManagement::receiveSeqCount);
    };
    return options;
}

// Appends the records read; the reader has checked that they fit.
void appendSequences(ProjectFileContent &content)
{
    using namespace modSequenceManagement;
    for (const SendSequenceRecord &record : content.sendSequences) {
        copySendSeqRecord(sendSeqList[std::size_t(sendSeqCount)], record);
        sendSeq_addNewElement();
    }
    for (const ReceiveSequenceRecord &record : content.receiveSequences) {
        copyReceiveSeqRecord(receiveSeqList[std::size_t(receiveSeqCount)], record);
        receiveSeq_addNewElement();
    }
}

// The project takes what was read: an open replaces it, an import adds to it.
void applyContent(ProjectFileContent &content, bool addToExistingProject)
{
    if (!addToExistingProject) {
        newProject();
        commSettings = content.commSettings;
        commDisplayMode = content.commDisplayMode;
    }
    appendSequences(content);
}

// The project a recovery copy was made of: its folder and name, both empty for an untitled one.
struct Origin
{
    QString folder;
    QString name;
};

// How a message names a file read: a recovery copy's file by the project's own name, as the user
// knows the project by it and the copy's names are the same for every project.
QString shownFileName(const QString &file, const QString &ending, const Origin *recovered)
{
    if (!recovered)
        return QFileInfo(file).fileName();
    return (recovered->name.isEmpty() ? QStringLiteral("of an untitled project") : recovered->name + ending)
        + QStringLiteral(" (recovery copy)");
}

void refreshLists()
{
    MainWindowServices &mainWindow = MainWindowServices::current();
    mainWindow.setMainScreenDisplayStatus();
    mainWindow.RefreshSendSeqList1();
    mainWindow.RefreshReceiveSeqList1();
}

// The notes file beside the project; a project without one is no error. What stands under its
// name but is no regular file (a folder, a pipe) is not read and fails the read as unreadable
// notes do. The notes file that could not be read; nothing when they were read or there are none.
std::optional<QString> loadNotes(const QString &path, const QString &name, bool addToExistingProject,
    const ProjectFileReader::Options &options, const Origin *recovered)
{
    QString notes;
    QString reason;
    if (const std::optional<QString> file = SiblingFiles::find(path, name, notesEnding)) {
        notes = *file;
        reason = ProjectLifeCycleServices::current().LoadDocumentation(
            notes, addToExistingProject, options.sendStart, options.receiveStart);
    } else if (const std::optional<QString> other = SiblingFiles::findNonRegular(path, name, notesEnding)) {
        notes = *other;
        reason = SiblingFiles::notReadText(QStringLiteral("notes file"), notes);
    }
    if (reason.isEmpty())
        return std::nullopt;
    ProjectMessages::tell(QStringLiteral("Error opening project documentation ")
            + shownFileName(notes, notesEnding, recovered)
            + QStringLiteral(" - check if file is already open in second application, e.g. Word.")
            + QStringLiteral("\n\n") + reason,
        MsgBoxIcon::critical);
    if (addToExistingProject) {
        MainWindowServices::current().EnableSave();
        refreshLists();
    } else {
        newProject();
    }
    return notes;
}

// Sequences and names longer than the program holds, told once in one box, with the fault a
// longer sequence would have caused.
void warnTruncated(const ProjectFileReader::Result &result, const ProjectFileReader::Options &options)
{
    QStringList texts;
    if (result.truncated) {
        const QString limit = QString::number(options.longestSequence);
        texts.append(QStringLiteral("Non-standard project file which uses sequence sizes > ") + limit
            + QStringLiteral(" bytes. The sequences have been truncated to max. ") + limit
            + QStringLiteral(" bytes. Please contact our support for more information.")
            + QStringLiteral("\n\nA longer sequence could not be sent: a channel transmits at most ") + limit
            + QStringLiteral(" bytes at a time."));
    }
    if (result.namesTruncated) {
        const QString limit = QString::number(modSequenceManagement::maximumNameLength);
        texts.append(QStringLiteral("Non-standard project file which uses sequence names longer than ")
            + limit + QStringLiteral(" characters. The names have been truncated to max. ") + limit
            + QStringLiteral(" characters."));
    }
    if (!texts.isEmpty())
        ProjectMessages::tell(texts.join(QStringLiteral("\n\n")), MsgBoxIcon::exclamation);
}

// An import that failed part-way keeps the records read before the error, and the records that
// fitted into a full list.
void keepRecordsRead(ProjectFileContent &content)
{
    if (content.sendSequences.empty() && content.receiveSequences.empty())
        return;
    appendSequences(content);
    MainWindowServices::current().EnableSave();
    refreshLists();
}

// Open: true when the user agrees to go on without the removed characters. Import: says so.
bool acceptRemovedCharacters(QString &name, bool addToExistingProject)
{
    const QString text = scriptingProjectText
        + QStringLiteral(
            "that contains special Function Characters not supported by this Tessaline version. ");
    if (addToExistingProject) {
        ProjectMessages::tell(text
                + QStringLiteral("Unsupported Function Characters in the added sequences have been removed."),
            MsgBoxIcon::exclamation);
        return true;
    }
    if (!ProjectMessages::askToProceed(
            text + QStringLiteral("Proceed and delete the unsupported Function Characters?")))
        return false;
    name += QStringLiteral("_UnsupportedFctChr");
    return true;
}

// True when both channels are ports this program can open, or the user agrees to replace them.
bool acceptSerialChannels(QString &name)
{
    if (isDevicePort(commSettings.CommChannelA) && isDevicePort(commSettings.CommChannelB))
        return true;
    if (!ProjectMessages::askToProceed(scriptingProjectText
            + QStringLiteral("for network communications (TCP/IP, UDP), Named Pipes or USB HID connections. "
                             "This Tessaline version only supports serial COM port connections and the "
                             "Tessaline Tap/Tap Kestro/Tap Lumo accessories. ")
            + QStringLiteral("Proceed and reset the communication channels to serial COM ports?")))
        return false;
    name += QStringLiteral("_SerialOnly");
    return true;
}

// What the reader mended on the way, told once after reading.
void tellRepairs(const ProjectFileReader::Result &result)
{
    QStringList notes;
    if (result.lineFeedLineEnds) {
        notes.append(
            QStringLiteral("The project file ends its lines with LF alone, as files copied through "
                           "Linux tools often do. It was read as usual and will be saved with CR LF."));
    }
    if (result.clearedAnswers > 0) {
        notes.append(
            QStringLiteral("%1 receive sequence(s) answered with a send sequence that the file does not "
                           "hold. Their automatic answer has been cleared.")
                .arg(result.clearedAnswers));
    }
    if (!notes.isEmpty())
        ProjectMessages::tell(notes.join(QStringLiteral("\n\n")), MsgBoxIcon::information);
}

// Channel texts that no channel takes, told once: the channels keep their previous settings
// until the project's are corrected. Channel 2 counts in Monitoring mode only.
void tellIllegalChannels()
{
    QStringList faults;
    const int channels = commSettings.CommType == 1 ? 2 : 1;
    for (int index = 0; index < channels; ++index) {
        const ChannelSettingsParse parse
            = ChannelSettingsString::parse(MdCommunication::channelSettingsString(index));
        if (parse.isLegal())
            continue;
        const QString &text = index == 0 ? commSettings.CommChannelA : commSettings.CommChannelB;
        faults.append(QStringLiteral("Channel %1 is \"%2\". ").arg(index + 1).arg(QuotedExcerpt::of(text))
            + ChannelSettingsString::illegalSettingsMessage(parse.kind, parse.preparedText));
    }
    if (faults.isEmpty())
        return;
    ProjectMessages::tell(faults.join(QStringLiteral("\n\n"))
            + QStringLiteral("\n\nCorrect the channel in Tools > Project Settings before starting the "
                             "communication."),
        MsgBoxIcon::exclamation);
}

// A recovered project takes its origin's name, with what the read added to the copy's name; the
// recent-projects list is left alone, as the copy is no file of the user's.
void takeOriginName(const Origin &origin, const QString &addedToName)
{
    if (!origin.folder.isEmpty())
        projectPath = origin.folder;
    projectName = origin.name.isEmpty() ? QString() : origin.name + addedToName;
    ProjectLifeCycleServices::current().setWindowCaption();
}

// The project read becomes the program's: channels, stored settings, name and display.
void finishRead(const QString &path, const QString &name, bool addToExistingProject, const Origin *recovered,
    const QString &addedToName)
{
    ProjectLifeCycleServices &services = ProjectLifeCycleServices::current();
    services.applyChannelSettings();
    if (addToExistingProject) {
        MainWindowServices::current().EnableSave();
    } else {
        services.validateCommSettings();
        const SettingsStore::Batch settingsBatch;
        if (recovered)
            takeOriginName(*recovered, addedToName);
        else
            services.setCurrentFile(path, name);
        services.saveCommSettings();
    }
    services.setSequenceVisibility(true);
    refreshLists();
    services.ResetSequenceDoc();
    if (!addToExistingProject)
        tellIllegalChannels();
}

ProjectRead readProject(
    const QString &path, QString &name, bool addToExistingProject, const Origin *recovered)
{
    const qsizetype givenLength = name.size();
    MainWindowServices::current().closeFindDialog();
    const ProjectFileReader::Options options = readOptions(addToExistingProject);
    const QString file = SiblingFiles::pathForWriting(path, name, projectEnding);
    ProjectFileReader::Result result = readFile(file, options);
    if (result.error) {
        ProjectMessages::tell(readErrorText(shownFileName(file, projectEnding, recovered), *result.error),
            MsgBoxIcon::critical);
        // Opening replaces the project only by a whole file.
        if (addToExistingProject)
            keepRecordsRead(result.content);
        return { false, file };
    }
    applyContent(result.content, addToExistingProject);
    if (const std::optional<QString> notes = loadNotes(path, name, addToExistingProject, options, recovered))
        return { false, *notes };
    warnTruncated(result, options);
    if ((result.unsupportedFound && !acceptRemovedCharacters(name, addToExistingProject))
        || (!addToExistingProject && !acceptSerialChannels(name))) {
        newProject();
        return {};
    }
    tellRepairs(result);
    finishRead(path, name, addToExistingProject, recovered, name.mid(givenLength));
    return { true, QString() };
}

} // namespace

bool loadProjectFile(const QString &path, QString &name, bool addToExistingProject)
{
    return readProject(path, name, addToExistingProject, nullptr).read;
}

ProjectRead openRecoveredProject(
    const QString &path, const QString &name, const QString &originalFolder, const QString &originalName)
{
    const Origin origin { originalFolder, originalName };
    QString copyName = name;
    ProjectRead opened;
    try {
        opened = readProject(path, copyName, false, &origin);
    } catch (const std::exception &) {
        const QString file = path + name + projectEnding;
        ProjectMessages::tell(QStringLiteral("Error while trying to open project ")
                + shownFileName(file, projectEnding, &origin),
            MsgBoxIcon::critical);
        return { false, file };
    }
    if (opened.read)
        MainWindowServices::current().EnableSave();
    return opened;
}

} // namespace ProgramSettings
