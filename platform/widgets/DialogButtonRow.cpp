/*
 * Creates the buttons as children of the dialog, settles which one answers Enter and appends their
 * row to the layout; what OK, Cancel and Help do is for the caller to connect.
 */
#include "platform/widgets/DialogButtonRow.h"

#include "platform/widgets/NamedControls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

DialogButtonRow addDialogButtonRow(QWidget *dialog, QBoxLayout *layout, EnterKey enter)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const DialogButtonRow row {
        named(new QPushButton(QStringLiteral("OK"), dialog), QStringLiteral("cmdOK")),
        named(new QPushButton(QStringLiteral("Cancel"), dialog), QStringLiteral("cmdCancel")),
        named(new QPushButton(QStringLiteral("Help"), dialog), QStringLiteral("cmdHelp")),
    };
    for (QPushButton *button : { row.cmdOK, row.cmdCancel, row.cmdHelp }) {
        // Push buttons in a QDialog start as auto-default, and one with the focus would still take
        // Enter.
        if (enter == EnterKey::noButton)
            button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    row.cmdOK->setDefault(enter == EnterKey::ok);
    // F1 anywhere in the dialog asks for its topic, as its texts promise.
    new QShortcut(QKeySequence::HelpContents, dialog, row.cmdHelp, &QAbstractButton::click);
    layout->addLayout(buttons);
    return row;
}
