/*
 * Shows a modal message box and turns the button pressed into the caller's result. buttonsOf()
 * supplies pairs of Qt button and result, and show() uses the same list to add the buttons, pick
 * the default and look up the answer. A Help button stays outside that list, because it never ends
 * the question: its topic is shown and the box opens again.
 */
#include "platform/widgets/QtServices.h"

#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <vector>

namespace {

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    MsgBoxResult result;
};

// The order matters: the default button is an index into this list, and its first entry is the
// last resort when a box is closed without a button. The list must never be empty.
std::vector<ButtonChoice> buttonsOf(MsgBoxButtons buttons)
{
    using B = QMessageBox;
    using R = MsgBoxResult;
    switch (buttons) {
    case MsgBoxButtons::okOnly:
        return { { B::Ok, R::ok } };
    case MsgBoxButtons::okCancel:
        return { { B::Ok, R::ok }, { B::Cancel, R::cancel } };
    case MsgBoxButtons::abortRetryIgnore:
        return { { B::Abort, R::abort }, { B::Retry, R::retry }, { B::Ignore, R::ignore } };
    case MsgBoxButtons::yesNoCancel:
        return { { B::Yes, R::yes }, { B::No, R::no }, { B::Cancel, R::cancel } };
    case MsgBoxButtons::yesNo:
        return { { B::Yes, R::yes }, { B::No, R::no } };
    case MsgBoxButtons::retryCancel:
        return { { B::Retry, R::retry }, { B::Cancel, R::cancel } };
    }
    // Reached only by a value outside the enumeration.
    return { { B::Ok, R::ok } };
}

QMessageBox::Icon iconOf(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::none:
        return QMessageBox::NoIcon;
    case MsgBoxIcon::critical:
        return QMessageBox::Critical;
    case MsgBoxIcon::question:
        return QMessageBox::Question;
    case MsgBoxIcon::exclamation:
        return QMessageBox::Warning;
    case MsgBoxIcon::information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The text as the box shows it: a whole line, when there is one, in a paragraph of its own that
// breaks nowhere (the box grows to hold it, up to the screen's width).
QString shownText(const MessageBoxRequest &request)
{
    if (request.wholeLine.isEmpty())
        return request.text;
    // Both texts are escaped because they are shown as HTML, where a line feed would count as a
    // mere space, hence the <br>. Passing them in one arg() call keeps a "%2" inside the first
    // text from being replaced.
    return QStringLiteral("<p>%1</p><p style=\"white-space:pre\">%2</p>")
        .arg(request.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")),
            request.wholeLine.toHtmlEscaped());
}

class QtMessageBoxService final : public MessageBoxService
{
public:
    MsgBoxResult show(const MessageBoxRequest &request) override
    {
        QMessageBox box(iconOf(request.icon),
            request.title.isEmpty() ? ProgramInfo::executableName() : request.title, shownText(request),
            QMessageBox::NoButton, QApplication::activeWindow());
        if (!request.wholeLine.isEmpty())
            box.setTextFormat(Qt::RichText);
        const std::vector<ButtonChoice> choices = buttonsOf(request.buttons);
        for (const ButtonChoice &choice : choices)
            box.addButton(choice.button);
        const int lastIndex = static_cast<int>(choices.size()) - 1;
        // The index counts from 0 and is clamped: for Yes and No, 5 selects No and -1 selects Yes.
        box.setDefaultButton(choices[std::clamp(request.defaultButton, 0, lastIndex)].button);
        QAbstractButton *help = request.helpTopic > 0 ? box.addButton(QMessageBox::Help) : nullptr;
        // The help key clicks the button, so it takes the same path through the loop below as the
        // mouse.
        if (help != nullptr)
            new QShortcut(QKeySequence::HelpContents, &box, help, &QAbstractButton::click);
        // Every button of a QMessageBox closes it; Help shows its topic and opens the box again.
        box.exec();
        while (help != nullptr && box.clickedButton() == help) {
            MessageBoxService::showHelpTopic(request.helpTopic);
            box.exec();
        }
        // If no button was clicked this is NoButton, which matches no choice, and
        // closedWithoutButton() decides.
        const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
        for (const ButtonChoice &choice : choices) {
            if (choice.button == pressed)
                return choice.result;
        }
        return closedWithoutButton(choices);
    }

private:
    // The answer a box closed by its window frame gives: Cancel, else No, else its first button.
    static MsgBoxResult closedWithoutButton(const std::vector<ButtonChoice> &choices)
    {
        // The outer loop runs over the results, so Cancel wins wherever it stands: Yes, No, Cancel
        // gives Cancel although No comes earlier. Abort, Retry, Ignore has neither and gives
        // Abort.
        for (const MsgBoxResult wayOut : { MsgBoxResult::cancel, MsgBoxResult::no }) {
            for (const ButtonChoice &choice : choices) {
                if (choice.result == wayOut)
                    return wayOut;
            }
        }
        return choices.front().result;
    }
};

} // namespace

namespace QtServices {

MessageBoxService &messageBox()
{
    static QtMessageBoxService service;
    return service;
}

} // namespace QtServices
