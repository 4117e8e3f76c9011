#pragma once

#include "platform/InternalErrorReporter.h"
#include "platform/MessageBoxService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/ProjectFileContent.h"
#include "project/ProjectLifeCycleServices.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/sequence_lists.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace projecttest {

using namespace tess::test::special;
using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::receiveNames;
using tess::test::sendNames;
using tess::test::sequenceOf;

// The lines of a file, each ended by CR LF.
inline QByteArray crlfLines(std::initializer_list<const char *> lines)
{
    QByteArray bytes;
    // The last line gets its line end too: "a" and "b" become "a\r\nb\r\n", and an empty list
    // gives no bytes.
    for (const char *line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// Records the main window's calls of the project routines, in order, into a list it shares with
// RecordingServices.
class RecordingMainWindow final : public NullMainWindowServices
{
public:
    // Keeps a reference, so the list must outlive this object.
    explicit RecordingMainWindow(QStringList &calls)
        : m_calls(calls)
    {
    }

    void closeFindDialog() override { m_calls.append(QStringLiteral("closeFindDialog")); }
    void EnableSave() override { m_calls.append(QStringLiteral("EnableSave")); }
    void setMainScreenDisplayStatus() override
    {
        m_calls.append(QStringLiteral("setMainScreenDisplayStatus"));
    }
    void RefreshSendSeqList1() override { m_calls.append(QStringLiteral("RefreshSendSeqList1")); }
    void RefreshReceiveSeqList1() override { m_calls.append(QStringLiteral("RefreshReceiveSeqList1")); }

private:
    QStringList &m_calls;
};

// Records the life-cycle services in order into the same list as the main window, with
// scripted answers for the notes.
class RecordingServices final : public DefaultProjectLifeCycleServices
{
public:
    explicit RecordingServices(QStringList &calls)
        : m_calls(calls)
    {
    }

    // Why the notes cannot be read or written; empty: they can.
    QString notesLoadError;
    // Returned as it stands by SaveDocumentation(); the call and the file are recorded even when
    // an error is scripted.
    QString notesSaveError;
    QStringList loadedNotes; // "file add sendStart receiveStart"
    QStringList savedNotes;
    // The channels of the record when validation ran.
    QStringList validatedChannels;

    void DisableSave() override { m_calls.append(QStringLiteral("DisableSave")); }
    void setWindowCaption() override { m_calls.append(QStringLiteral("setWindowCaption")); }
    void setSequenceVisibility(bool visible) override
    {
        // The flag is written as a number, so showing the sequences is recorded as
        // "setSequenceVisibility 1" and hiding them as "setSequenceVisibility 0".
        m_calls.append(QStringLiteral("setSequenceVisibility %1").arg(visible));
    }
    void ResetSequenceDoc() override { m_calls.append(QStringLiteral("ResetSequenceDoc")); }
    void resetFindDialogState() override { m_calls.append(QStringLiteral("resetFindDialogState")); }
    void clearDocumentation() override { m_calls.append(QStringLiteral("clearDocumentation")); }
    QString LoadDocumentation(const QString &file, bool add, int16_t sendStart, int16_t receiveStart) override
    {
        m_calls.append(QStringLiteral("LoadDocumentation"));
        // Only the file name is kept, because the temporary folder differs from run to run. Adding
        // notes.txt at 3 and 4 reads "notes.txt 1 3 4".
        loadedNotes.append(QStringLiteral("%1 %2 %3 %4")
                               .arg(QFileInfo(file).fileName())
                               .arg(add)
                               .arg(sendStart)
                               .arg(receiveStart));
        return notesLoadError;
    }
    QString SaveDocumentation(const QString &file) override
    {
        m_calls.append(QStringLiteral("SaveDocumentation"));
        savedNotes.append(file);
        return notesSaveError;
    }
    void validateCommSettings() override
    {
        m_calls.append(QStringLiteral("validateCommSettings"));
        // Copies the channels at the moment of the call, as "COM1 COM2", so a test can tell
        // whether the record was already filled when validation ran, even if it changes later.
        validatedChannels.append(ProgramSettings::commSettings.CommChannelA + QLatin1Char(' ')
            + ProgramSettings::commSettings.CommChannelB);
    }
    void saveCommSettings() override { m_calls.append(QStringLiteral("saveCommSettings")); }
    void applyChannelSettings() override { m_calls.append(QStringLiteral("applyChannelSettings")); }
    void setCurrentFile(const QString &folder, const QString &name) override
    {
        m_calls.append(QStringLiteral("setCurrentFile"));
        // The one recorded service here that also does its real work, by passing the call on to
        // the default implementation.
        DefaultProjectLifeCycleServices::setCurrentFile(folder, name);
    }

private:
    QStringList &m_calls;
};

// A fresh project state with every outside service replaced by a recording fake, and a
// temporary folder for files. Restores the module state it changed.
class ProjectTest : public ::testing::Test
{
protected:
    // The limits are set first, so that they are in force when resetProjectState() allocates the
    // sequence lists.
    ProjectTest()
    {
        ProgramSettings::maximumSequenceListSize = 1024;
        ProgramSettings::maximumSequenceLen = 1024;
        resetProjectState();
    }

    // The body of a destructor runs before the members are destroyed, so the fakes are still
    // installed during this reset.
    ~ProjectTest() override { resetProjectState(); }

    static void resetProjectState()
    {
        // A default-constructed record replaces all fields at once, so a field added later is
        // reset as well.
        ProgramSettings::commSettings = CommSettingsRecord();
        ProgramSettings::commDisplayMode = 0;
        ProgramSettings::projectPath.clear();
        ProgramSettings::projectName.clear();
        modSequenceManagement::allocateSequenceLists();
    }

    // The temporary folder with its closing "/".
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    QString writeFile(const QString &fileName, const QByteArray &bytes) const
    {
        // Opened without text translation, so the bytes land as given, CR LF included. The file is
        // closed when this object goes out of scope, and the caller gets the path with the folder.
        QFile file(folder() + fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
        file.write(bytes);
        return file.fileName();
    }

    QByteArray readFile(const QString &fileName) const
    {
        QFile file(folder() + fileName);
        // A file that cannot be opened reads as empty, so an empty result does not show whether
        // the file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void addSend(const QString &name, const Elements &elements = { 0x41 })
    {
        using namespace modSequenceManagement;
        // The count is the index of the next free slot: with two sequences present the new one
        // goes to index 2. The slot is filled before sendSeq_addNewElement() is called.
        SendSequenceRecord &record = sendSeqList[static_cast<std::size_t>(sendSeqCount)];
        record.name = name;
        record.sequence = sequenceOf(elements);
        sendSeq_addNewElement();
    }

    // Works like addSend() on the receive list, but the answer index has no default, so each test
    // states which answer it means.
    static void addReceive(const QString &name, int16_t answerIndex, const Elements &elements = { 0x42 })
    {
        using namespace modSequenceManagement;
        ReceiveSequenceRecord &record = receiveSeqList[static_cast<std::size_t>(receiveSeqCount)];
        record.name = name;
        record.sequence = sequenceOf(elements);
        record.answerIndex = answerIndex;
        receiveSeq_addNewElement();
    }

    // Copies the texts and leaves the recorded requests in place, so it can be called repeatedly
    // and gives all messages so far.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest &request : messageBox.shown)
            texts.append(request.text);
        return texts;
    }

    QTemporaryDir dir;
    // Declared before the two recorders, which hold references to it; members are built in this
    // order and destroyed in reverse.
    QStringList calls;
    RecordingMainWindow mainWindow { calls };
    RecordingServices services { calls };
    FakeMessageBox messageBox;
    FakeInternalErrorReporter errorReporter;

private:
    // The installs come after the fakes they refer to, so they are destroyed first and no fake
    // goes away while it is still installed.
    ScopedInstall<MainWindowServices> installedMainWindow { mainWindow };
    ScopedInstall<ProjectLifeCycleServices> installedServices { services };
    ScopedInstall<MessageBoxService> installedMessageBox { messageBox };
    ScopedInstall<InternalErrorReporter> installedErrorReporter { errorReporter };
};

} // namespace projecttest
