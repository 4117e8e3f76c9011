/*
 * Ties a group of radio buttons to one program-wide mode value: checkCurrent carries the value to
 * the buttons, switchTo carries a mode to the value, the editor and the lists.
 */
#include "editors/EditModeOptions.h"

#include "editors/EditSequence.h"
#include "platform/widgets/NamedControls.h"
#include "sequence/Common_Function.h"
#include "sequence/MainWindowServices.h"
#include "sequence/modSequenceManagement.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace EditModeOptions {

QButtonGroup *create(QWidget *parent, QBoxLayout *row)
{
    auto *group = new QButtonGroup(parent);
    for (int mode = 0; mode < 4; ++mode) {
        auto *option = named(new QRadioButton(Common_Function::representationName(mode), parent),
            QStringLiteral("OptionEditMode_%1").arg(mode));
        // The id equals the mode, so button(2) finds the option of mode 2 directly.
        group->addButton(option, mode);
        // Without a layout the button would appear at the parent's top-left corner once the parent
        // is shown.
        if (row != nullptr)
            row->addWidget(option);
        else
            option->hide();
    }
    return group;
}

bool checkCurrent(const QButtonGroup &group)
{
    QAbstractButton *option = group.button(modSequenceManagement::sequenceEditMode);
    // A mode outside 0 to 3 leaves the checked option as it was.
    if (option == nullptr)
        return false;
    // Emits toggled if the state changes, but never clicked.
    option->setChecked(true);
    return true;
}

// Leaves the radio buttons untouched; checkCurrent aligns them with the stored mode.
void switchTo(EditSequence &editor, int mode, bool loading)
{
    modSequenceManagement::sequenceEditMode = mode;
    editor.setEditMode(static_cast<int16_t>(mode));
    if (!loading) {
        int16_t representation = static_cast<int16_t>(mode);
        MainWindowServices::current().setSequencesDisplayMode(representation);
    }
}

} // namespace EditModeOptions
