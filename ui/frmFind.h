#pragma once

#include <QDialog>
#include <array>

class ClSequence;
class CommWindows;
class EditSequence;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QTabBar;
struct FindDialogState;

// "Find Sequence In Communication Window": finds a send sequence, a receive sequence or a
// sequence typed in its own editor in the text of the selected communication window and selects
// the next match; each Find Next goes on behind the last match, and after the last one the
// dialog says so and the next search starts at the top. Non-modal beside the main window, which
// opens it only while communication is stopped. It opens on the tab and the picks it had when
// last closed by Cancel; a selection in the window becomes its own sequence. GUI thread only.
class frmFind final : public QDialog
{
    Q_OBJECT

public:
    // Neither is owned; both must outlive the dialog. The dialog deletes itself once closed.
    frmFind(CommWindows &windows, FindDialogState &state, QWidget *owner);
    ~frmFind() override;

    // Remembers the dialog's sequence and the two picks, then closes the dialog.
    void closeDialog();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makePage(int index, const QString &caption, QWidget *content, QPushButton *findNext);
    QWidget *makeUserDefinedContent();
    void Form_Load();
    void Form_Unload();
    void tbsFind_Click(int tab);
    void EditSequence1_sequenceChanged();
    void findInCommWindow(const ClSequence &sequence, const QString &name);

    CommWindows &m_windows;
    FindDialogState &m_state;
    bool m_unloaded = false;
    QTabBar *m_tbsFind = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_comboSend = nullptr;
    QComboBox *m_comboReceive = nullptr;
    QPushButton *m_cmdFindSendSequence = nullptr;
    QPushButton *m_cmdFindReceiveSequence = nullptr;
    QPushButton *m_cmdFindDefinedSequence = nullptr;
    QButtonGroup *m_optionEditMode = nullptr;
    EditSequence *m_editSequence1 = nullptr;
};
