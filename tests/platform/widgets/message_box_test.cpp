/*
 * Shows real message boxes and presses their buttons from a timer, because show() returns only
 * after the box has been answered. The timer fires in the box's own event loop, finds the box as
 * the active modal widget and acts on it, and the test then checks the result that show() returns.
 * The help action is shared by the whole service, so the test that sets it also clears it.
 */
#include "platform/MessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shows the request in the real message box and lets `answer` act on it as the user would,
// as soon as the box is up. The timer keeps looking until the box appears.
MsgBoxResult showAndAnswer(const MessageBoxRequest &request, const std::function<void(QMessageBox &)> &answer)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the box is up there is no modal widget, the cast gives null and the timer tries
        // again a millisecond later.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, so a further tick cannot answer a second time.
            poll.stop();
            answer(*box);
        }
    });
    poll.start(1);
    // Blocks until the box closes, which keeps the timer and the captured references alive for as
    // long as they are used.
    return MessageBoxService::current().show(request);
}

} // namespace

TEST(QtMessageBox, pressedButtonGivesItsResult)
{
    struct Case
    {
        MsgBoxButtons buttons;
        QMessageBox::StandardButton press;
        MsgBoxResult expected;
    };
    const Case cases[] = {
        { MsgBoxButtons::yesNoCancel, QMessageBox::No, MsgBoxResult::no },
        { MsgBoxButtons::abortRetryIgnore, QMessageBox::Ignore, MsgBoxResult::ignore },
        { MsgBoxButtons::retryCancel, QMessageBox::Retry, MsgBoxResult::retry },
        { MsgBoxButtons::okCancel, QMessageBox::Cancel, MsgBoxResult::cancel },
    };
    for (const Case &c : cases) {
        MessageBoxRequest request;
        request.text = QStringLiteral("Question");
        request.buttons = c.buttons;
        const MsgBoxResult result = showAndAnswer(request, [&](QMessageBox &box) {
            ASSERT_NE(box.button(c.press), nullptr);
            box.button(c.press)->click();
        });
        EXPECT_EQ(result, c.expected) << static_cast<int>(c.buttons);
    }
}

TEST(QtMessageBox, defaultButtonTitleAndIcon)
{
    MessageBoxRequest request;
    request.text = QStringLiteral("Save changes?");
    request.buttons = MsgBoxButtons::yesNoCancel;
    request.icon = MsgBoxIcon::exclamation;
    // Counted from zero: of Yes, No and Cancel, 2 is Cancel, as the result below confirms.
    request.defaultButton = 2;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    const MsgBoxResult result = showAndAnswer(request, [&](QMessageBox &box) {
        // Read while the box is up, since it is out of reach once show() has returned. The request
        // sets no title, so this is the one the service supplies.
        title = box.windowTitle();
        icon = box.icon();
        box.defaultButton()->click();
    });

    EXPECT_EQ(result, MsgBoxResult::cancel);
    EXPECT_EQ(title, QStringLiteral("Tessaline"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(QtMessageBox, helpShowsTheTopicAndKeepsTheBoxForTheAnswer)
{
    std::vector<int32_t> topics;
    // The action holds a reference to the local list and must be cleared before the test returns.
    MessageBoxService::setHelpAction([&](int32_t topic) { topics.push_back(topic); });
    MessageBoxRequest request;
    request.text = QStringLiteral("Port in use");
    request.buttons = MsgBoxButtons::okCancel;
    request.helpTopic = 24;

    // First Help, then, once the box is back, Cancel.
    int clicks = 0;
    // showAndAnswer stops after one answer, whereas this box needs two clicks, so the timer here
    // keeps running.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Clicks and shown topics must agree before the next click. After Help, clicks is 1 and
        // the list still empty, so ticks do nothing until the action has added 24; then 1 equals 1
        // and Cancel follows.
        if (box == nullptr || !box->isVisible() || clicks != static_cast<int>(topics.size()))
            return;
        // The count rises before click() runs, so a tick arriving during the click already sees it
        // as made.
        box->button(clicks++ == 0 ? QMessageBox::Help : QMessageBox::Cancel)->click();
    });
    poll.start(1);
    const MsgBoxResult result = MessageBoxService::current().show(request);
    MessageBoxService::setHelpAction(nullptr);

    EXPECT_EQ(result, MsgBoxResult::cancel);
    EXPECT_EQ(topics, std::vector<int32_t> { 24 });
}

TEST(QtMessageBox, noHelpButtonWithoutATopic)
{
    MessageBoxRequest request;
    request.text = QStringLiteral("Plain");
    // Starts as true, so the test fails if the answer never ran.
    bool hasHelp = true;
    showAndAnswer(request, [&](QMessageBox &box) {
        hasHelp = box.button(QMessageBox::Help) != nullptr;
        box.defaultButton()->click();
    });
    EXPECT_FALSE(hasHelp);
}
