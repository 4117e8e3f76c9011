/*
 * Gives sequence editor tests a common base: dialogs open against recording doubles, and a test
 * then reads back what the dialog asked of its host and of the main window. The constructor sets
 * the edit mode and installs the main window recorder, so both are in place before open() builds a
 * dialog. The static helpers find controls by object name and type into them as a user would.
 */
#pragma once

#include "editors/EditSequence.h"
#include "editors/SequenceEditorHost.h"
#include "sequence/MainWindowServices.h"
#include "tests/common/sequence_lists.h"
#include "tests/editors/editors_test_support.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

namespace editorstest {

using tess::test::addReceive;
using tess::test::addSend;

// The list pane rows the editor asked for.
class RecordingEditorHost final : public SequenceEditorHost
{
public:
    std::vector<int16_t> updated;
    std::vector<int16_t> added;
    void updateRow(int16_t index) override { updated.push_back(index); }
    void addRow(int16_t index) override { added.push_back(index); }
    bool optionsAvailable() const override { return false; }
    void showOptions(int) override { }
};

class RecordingMainWindow final : public NullMainWindowServices
{
public:
    int enableSave = 0;
    int receiveRefreshes = 0;
    std::vector<int16_t> displayModes;
    void EnableSave() override { ++enableSave; }
    // Derived from the save count, which nothing here resets: after one EnableSave() the project
    // counts as modified.
    bool projectModified() const override { return enableSave > 0; }
    void RefreshReceiveSeqList1() override { ++receiveRefreshes; }
    // Stores the value at the time of the call; the caller's variable is left unchanged although
    // it comes by reference.
    void setSequencesDisplayMode(int16_t &representation) override { displayModes.push_back(representation); }
};

// An editor dialog shown offscreen over the lists the test fills, controls by object name.
class SequenceEditorTest : public EditorsTest
{
protected:
    SequenceEditorTest()
    {
        // The mode is static and outlives a test, so it is set afresh each time; typeSequence()
        // relies on HEX.
        modSequenceManagement::sequenceEditMode = SequenceRepresentation::HEX;
        MainWindowServices::install(&mainWindow);
    }
    // Runs before the mainWindow member is destroyed, so the installed pointer never outlives it.
    ~SequenceEditorTest() override { MainWindowServices::install(nullptr); }

    template <typename Dialog> std::unique_ptr<Dialog> open()
    {
        auto dialog = std::make_unique<Dialog>(host, nullptr);
        dialog->show();
        // Not fatal: the dialog is returned even when the window was not exposed in time.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static QPushButton *button(const QWidget &dialog, const char *name)
    {
        return control<QPushButton>(dialog, QLatin1String(name));
    }
    static QLineEdit *lineEdit(const QWidget &dialog, const char *name)
    {
        return control<QLineEdit>(dialog, QLatin1String(name));
    }
    static QComboBox *combo(const QWidget &dialog, const char *name)
    {
        return control<QComboBox>(dialog, QLatin1String(name));
    }
    static EditSequence *editor(const QWidget &dialog)
    {
        return control<EditSequence>(dialog, QStringLiteral("EditSequence1"));
    }
    // Replaces the sequence in the editor by typing it (HEX digits).
    static void typeSequence(const QWidget &dialog, const QString &hex)
    {
        editor(dialog)->clearSequence();
        QTest::keyClicks(editor(dialog), hex);
    }
    static void typeText(QLineEdit *box, const QString &text)
    {
        // The first key replaces the selected text. An empty text sends no key and so leaves the
        // old content.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    RecordingEditorHost host;
    RecordingMainWindow mainWindow;
};

} // namespace editorstest
