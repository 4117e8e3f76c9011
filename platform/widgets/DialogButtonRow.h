#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// The OK, Cancel and Help buttons of the settings dialogs, right-aligned in a row at the end of
// the dialog's layout, named cmdOK, cmdCancel and cmdHelp; F1 in the dialog clicks Help.
struct DialogButtonRow
{
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};

// Who answers Enter: OK as the default button, or none of the row (a dialog whose own controls
// take Enter).
enum class EnterKey { ok, noButton };

DialogButtonRow addDialogButtonRow(QWidget *dialog, QBoxLayout *layout, EnterKey enter = EnterKey::ok);
