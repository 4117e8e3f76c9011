#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;

// "Welcome to Tessaline": offers a first step (open a sample project with its help topic,
// browse the sample folder with the file manager or the open-project dialog, or start with the
// blank project) and can switch itself off for later start-ups. Shown modally with the main
// window as owner at start-up and from the Help menu. Continue is both the Enter and the Esc
// button. GUI thread only.
class frmWelcome final : public QDialog
{
    Q_OBJECT

public:
    // The ids of optAction.
    enum Choice {
        modemSample = 0,
        pingPongSample = 1,
        exploreSamples = 4,
        openExisting = 5,
        blankProject = 6
    };

    explicit frmWelcome(QWidget *owner);

    // The folder "Samples" beside the program, ending in "/".
    static QString samplesFolder();

    // Sets the skip flag when ticked (never clears it), hides the dialog, carries out the
    // chosen step and closes. A sample opens after the question whether to save the current
    // project, as File > Open does.
    void cmdContinue_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void exploreSamplesFolder();

    QButtonGroup *m_optAction = nullptr;
    QCheckBox *m_chkSkipNextTime = nullptr;
};
