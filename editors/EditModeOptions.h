#pragma once

class EditSequence;
class QBoxLayout;
class QButtonGroup;
class QWidget;

// The edit mode options of the dialogs with a sequence editor: "OptionEditMode_0" to "_3"
// (ASCII, HEX, Decimal, Binary) in one group whose ids are the representations. The edit mode
// is the one representation of the program: picking an option switches the editor and, once the
// dialog has loaded, the main window's lists too. GUI thread only.
namespace EditModeOptions {

// The group of the four options, children of parent; placed in row, or hidden without one.
QButtonGroup *create(QWidget *parent, QBoxLayout *row);
// Checks the option of the program's edit mode; false when no option stands for it.
bool checkCurrent(const QButtonGroup &group);
// Makes mode the program's edit mode and the editor's; the lists follow unless loading.
void switchTo(EditSequence &editor, int mode, bool loading);

} // namespace EditModeOptions
