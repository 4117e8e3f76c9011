// Field checks on leaving a field, on the offscreen platform: the focus really moves, by Tab,
// by mouse and by code.

#include "platform/widgets/FieldValidator.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog with a field that accepts only "ok", a second field, OK and Cancel.
class ValidatedDialog : public ::testing::Test
{
protected:
    // Brings each test to the same start: the dialog is active and the first field has the focus
    // and holds a text its check refuses. The wait matters because a widget gets the real focus
    // only in an active window, and without it the focus changes under test might not happen.
    ValidatedDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *widget : { static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                 static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel) })
            layout->addWidget(widget);
        validator->addField(first, [this] {
            ++checks;
            if (opensWindow) {
                // A message box takes the activation while the check runs.
                QWidget box;
                box.show();
                box.activateWindow();
                if (!QTest::qWaitForWindowActive(&box))
                    ADD_FAILURE() << "the box never took the activation";
            }
            return first->text() == QLatin1String("ok");
        });
        // Moving the focus to Cancel skips the check, so a user can get out of the dialog with a
        // wrong text in the field.
        validator->addBypass(cancel);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        first->setFocus(Qt::OtherFocusReason);
        first->setText(QStringLiteral("wrong"));
    }

    // Members are built in the order they are declared, so the dialog has to stay first: the
    // widgets below take it as their parent, and it deletes them. Their order also gives the Tab
    // order, first to second.
    QDialog dialog;
    QLineEdit *first = new QLineEdit(&dialog);
    QLineEdit *second = new QLineEdit(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    FieldValidator *validator = new FieldValidator(&dialog);
    int checks = 0;
    bool opensWindow = false;
};

TEST_F(ValidatedDialog, leavingByTabChecksAndARefusalKeepsTheFocus)
{
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(first->hasFocus());

    first->setText(QStringLiteral("ok"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(second->hasFocus());
    // The second field was never given to addField(), so leaving it runs no check.
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(checks, 2) << "only the field left is checked";
}

TEST_F(ValidatedDialog, aClickThatARefusalUndidReachesNothing)
{
    QSignalSpy clicked(ok, &QPushButton::clicked);
    // The press moves the focus to OK, which runs the check. The refusal moves it back, and the
    // button must not fire for the same click.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(clicked.count(), 0);

    first->setText(QStringLiteral("ok"));
    // The check runs again and passes this time, so both the focus and the click get through.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1) << "the next click is the user's again";
}

TEST_F(ValidatedDialog, cancelActivationAndTheCheckOwnBoxNeverCheck)
{
    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(checks, 0);

    // The click took the focus to Cancel, so it has to return to the field before the next part
    // can show anything.
    first->setFocus(Qt::OtherFocusReason);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(checks, 0) << "another window taking the activation is no leaving of the field";
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(first->hasFocus());

    opensWindow = true;
    // A plain setFocus() is checked like a move by the user. The check opens its box while it
    // runs, and the field loses the activation to it. The count has to stay at 1 through that and
    // through the dialog's return, or the check would set itself off again.
    second->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(checks, 1);
    // The box gives the activation back as it closes.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(checks, 1);
}

TEST_F(ValidatedDialog, okRechecksTheLastFieldAndCodeMovesTheFocusUnchecked)
{
    // Runs the check of the last field again even though the focus has not moved, and returns its
    // answer.
    EXPECT_FALSE(validator->recheckLastField());
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(first->hasFocus());

    // Unlike setFocus(), this leaves the field without running its check, so the count stays at 1
    // with the wrong text still in place.
    validator->moveFocus(second);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_FALSE(validator->recheckLastField()) << "the last field stays the last one checked";
    // The refusal also brings the focus back from the second field to the one that is wrong.
    EXPECT_TRUE(first->hasFocus());

    first->setText(QStringLiteral("ok"));
    EXPECT_TRUE(validator->recheckLastField());
}

TEST(FieldValidatorWithoutFields, okProceedsWhenNoFieldHadTheFocus)
{
    QDialog dialog;
    FieldValidator validator(&dialog);
    // With no field to check there is nothing to refuse, so the answer is true.
    EXPECT_TRUE(validator.recheckLastField());
}

} // namespace
