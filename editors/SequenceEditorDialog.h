#pragma once

#include "editors/ClProjectNotesMgr.h"
#include "platform/MessageBoxService.h"
#include "sequence/ClChecksumCalc.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>

class EditSequence;
class FieldValidator;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTextEdit;
class QVBoxLayout;
class SequenceEditorHost;

// What the send and the receive sequence editor share: a modal dialog that edits the project's
// list of one kind in place, at the editor index of that kind (the count is the empty slot of a
// new sequence). It shows the record at the index, browses with "<" and ">" (asking whether
// pending changes are to be applied), applies into the record and the list pane, deletes, and
// enters new sequences in a row with a plain Enter (name, Enter, sequence, Enter). The modified state
// is the enabled state of Apply. The edit mode is the one representation of the program: a
// switch here switches the main window's lists too. Each subclass builds its own pages under
// the tab strip and commits its own fields. The dialog is built afresh for every opening and
// comes up on its first show; it hands the sequence editor's clipboard back when it goes.
// GUI thread only.
class SequenceEditorDialog : public QDialog
{
    Q_OBJECT

public:
    ~SequenceEditorDialog() override;

    // Apply: commits the dialog into the record and the list; true when committed (or nothing
    // was there to commit).
    virtual bool applySequence() = 0;
    // Asks about pending changes; true means go on (applied, or changes dropped).
    bool confirmApplyChanges();
    // Brings the index into the list, shows its record and clears the modified state.
    void showCurrentSequence();
    bool isModified() const;

protected:
    // The names and texts that tell the two editors apart.
    struct Form
    {
        QString formName;
        QString caption;
        QString nameBox;
        QString indexLabel;
        QString sectionTitle; // of the tab strip's section
        QString tabStrip;
        QString pageName; // pages are pageName_0, _1, ...
        QStringList tabs;
        int32_t helpTopic = 0;
        QString specialCharactersAllowed;
    };

    SequenceEditorDialog(const Form &form, SequenceEditorHost &host, QWidget *owner);

    // The parts of the load that follow the subclass's own building.
    void load();

    // --- What the subclass says about its list -------------------------------------------
    virtual int16_t &editorIndex() const = 0;
    virtual int16_t sequenceCount() const = 0;
    virtual void clampIndex(int16_t &index) const = 0;
    virtual const QString &recordName(int16_t index) const = 0;
    virtual const ClSequence &recordSequence(int16_t index) const = 0;
    // Shows the subclass's fields of the record at index (name and elements are shown).
    virtual void displayFields(int16_t index) = 0;
    virtual MessageBoxRequest deleteQuestion(int16_t index) const = 0;
    virtual void deleteSequence(int16_t index) = 0;
    // The documentation of the record at index in the documentation box (showDocumentationOf).
    virtual void showDocumentation(int16_t index) = 0;

    // --- Routines the subclasses call -----------------------------------------------------
    // Loads the record at the index into the controls.
    void displaySequence(int16_t index);
    // True when the name box holds more than blanks or the record's stored sequence has elements.
    bool isSequenceDefined() const;
    void markModified();
    void updateChecksumPreview();
    // The checksum line to store: empty when it names no algorithm, else the text as typed.
    QString checksumSpecToStore() const;
    // The pages under the tab strip, one per tab.
    QWidget *page(int index) const;
    // Puts the checksum line, the preview and the description on a page; extra goes between
    // the line and the preview.
    void buildChecksumPage(QWidget *page, QWidget *extra);
    // The documentation box shows the documentation of the send or the receive sequence, or the
    // text that asks to define the sequence first.
    void showDocumentationOf(int16_t sendIndex, int16_t receiveIndex);
    // What the documentation box holds, to store with the record; empty for a default text.
    QString documentationToStore();
    // After a committed new sequence: Delete is offered.
    void enableDelete() { setDeleteEnabled(true); }
    void setLoading(bool loading) { m_isLoading = loading; }
    bool isLoading() const { return m_isLoading; }

    QLineEdit *nameBox() const { return m_txtName; }
    EditSequence *editor() const { return m_editSequence1; }
    QComboBox *checksumCombo() const { return m_comboChecksumSpec; }
    QTextEdit *documentationBox() const { return m_rtfDoc; }
    FieldValidator &fieldValidator() const { return *m_validator; }
    SequenceEditorHost &host() const { return m_host; }
    const Form &form() const { return m_form; }

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopRow(QVBoxLayout *layout);
    void buildDefinition(QVBoxLayout *layout);
    void buildDocumentation(QVBoxLayout *layout);
    void buildButtons(QVBoxLayout *layout);
    void connectControls();
    void installKeyPreview();

    // The first show, and the return from the options dialog.
    void activate();
    void bindDocumentation();
    void updateDocumentationState();
    void loadControlCharShortcuts();
    void updateBackButton();
    void updateForwardButton();
    void setDeleteEnabled(bool enabled);
    void selectTabPage();
    bool enterNewSequence();

    void OptionEditMode_Click(int mode);
    void EditSequence1_cursorMoved(int32_t position);
    void updateLengthNote();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdBack_Click();
    void cmdForward_Click();
    void cmdDelete_Click();
    void labClickShortcut_Click();

    const Form m_form;
    SequenceEditorHost &m_host;
    bool m_isLoading = true;
    bool m_activated = false;
    ClChecksumCalc m_checksumCalc;
    FieldValidator *m_validator = nullptr;

    QLabel *m_lblIndex = nullptr;
    QPushButton *m_cmdBack = nullptr;
    QPushButton *m_cmdForward = nullptr;
    QLabel *m_labClickShortcut = nullptr;
    QLineEdit *m_txtName = nullptr;
    QButtonGroup *m_optionEditMode = nullptr;
    QLabel *m_labCursorPos = nullptr;
    EditSequence *m_editSequence1 = nullptr;
    QLabel *m_labLengthNote = nullptr;
    QTabBar *m_tabStrip = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_comboChecksumSpec = nullptr;
    QLabel *m_labChecksumExample = nullptr;
    QLabel *m_labChecksumExplained = nullptr;
    QGroupBox *m_documentationFrame = nullptr;
    QTextEdit *m_rtfDoc = nullptr;
    ClProjectNotesMgr m_notesMgr;
    // Set while the dialog itself changes the documentation box: no edit of the user's.
    bool m_fillingDocumentation = false;
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdApply = nullptr;
};
