// The options dialog on the offscreen platform, controls found by their names: every option
// reaches the program's settings and the settings file on OK and nothing on Cancel; the enabled
// states, the tab keys and the field checks as the user meets them.

#include "project/UserSettings.h"
#include "project/frmOptions.h"
#include "project/settings/ProgramSettings.h"
#include "tests/project/options_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <functional>

using namespace optionstest;
namespace PS = ProgramSettings;

namespace {

// Adds to the shared options fixture the input a user gives to this dialog: a mouse press, text
// typed into a field and a key for a shortcut. Controls are addressed by their object names, so
// renaming one in the dialog breaks the tests that use it.
class OptionsDialog : public OptionsTest
{
protected:
    // A click on a control that acts on the mouse press, such as a colour box.
    static void press(QWidget &dialog, const QString &name)
    {
        QWidget *widget = control(dialog, name);
        const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press at once, so what it sets off, such as the colour choice, is
        // finished when this returns.
        QCoreApplication::sendEvent(widget, &event);
    }

    static void setText(QWidget &dialog, const QString &name, const QString &text)
    {
        // The name has to belong to an editable combo box or a line edit; nothing else is handled.
        // For the combo box the text is typed into its edit field, so values outside its list can
        // be tried.
        QWidget *widget = control(dialog, name);
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setEditText(text);
        else
            qobject_cast<QLineEdit *>(widget)->setText(text);
    }

    // Double-clicks a cell of the shortcut grid (its model row) and types a key into it.
    static void giveShortcut(
        QWidget &dialog, int row, int column, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        auto *grid = control<QTableWidget>(dialog, QStringLiteral("gridCtrlCharacters"));
        // Model rows count from 1 and grid rows from 0, so model row 3 is grid row 2. The column
        // is used as it is.
        QTableWidgetItem *item = grid->item(row - 1, column);
        // The clicks go to a position in the viewport, so the cell has to be scrolled into view
        // before its rectangle is taken.
        grid->scrollToItem(item);
        // The grid takes its size from the layout of its page once that page is shown.
        QCoreApplication::processEvents();
        // As the desktop sends a double click: a click, then the double click.
        const QPoint centre = grid->visualItemRect(item).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::keyClick(grid, key, modifiers);
    }
};

// One row of the table below: how the user changes an option, how to see it in the program's
// settings, and the section, key and text expected in the store. Both sides are checked because a
// value can be applied without being saved.
struct OptionCase
{
    const char *what;
    std::function<void(QWidget &dialog, FakeColorPicker &colors)> change;
    std::function<bool()> applied;
    const char *section;
    const char *key;
    const char *storedText;
};

} // namespace

TEST_F(OptionsDialog, eachOptionIsAppliedAndPersistedOnOk)
{
    const auto tick = [](const char *name) {
        // The lambda keeps the pointer to the name, not a copy. That holds because string literals
        // live as long as the program.
        return [name](QWidget &dialog, FakeColorPicker &) { click(dialog, QLatin1String(name)); };
    };
    const auto pickColor = [](const char *box, int32_t colour) {
        return [box, colour](QWidget &dialog, FakeColorPicker &picker) {
            // The colour is scripted before the press, since the picker is asked while the press
            // is being handled.
            picker.script.push_back(colour);
            press(dialog, QLatin1String(box));
        };
    };
    // Colours are stored in decimal: 0x123456 appears as 1193046 and 0x00FF00 as 65280. Several
    // cases expect "false" or "0" because the option is on at the start and the click turns it
    // off.
    const OptionCase cases[] = {
        { "plain text", tick("OptionOutputFormatting_1"), [] { return PS::commWindowPlainText == 1; },
            "TextSetup", "DispCommWindowFormat", "1" },
        { "background colour", pickColor("PicOp1PicDispBackColor", 0x123456),
            [] { return PS::commWindowBackColor == 0x123456; }, "Colors", "DispBack", "1193046" },
        { "comments colour", pickColor("PicOp1PicCmtColor", 0x0000FF),
            [] { return PS::commTextColor[0] == 0xFF; }, "Colors", "CmtTextColor", "255" },
        { "channel 1 colour", pickColor("PicOp1PicDir1Color", 0x00FF00),
            [] { return PS::commTextColor[1] == 0xFF00; }, "Colors", "Dir1TextColor", "65280" },
        { "channel 2 colour", pickColor("PicOp1PicDir2Color", 1), [] { return PS::commTextColor[2] == 1; },
            "Colors", "Dir2TextColor", "1" },
        { "bold channel 1", tick("CheckBld_1"), [] { return PS::commTextBold[1]; }, "TextSetup",
            "CommTextBold1", "true" },
        { "italic comments", tick("CheckItl_0"), [] { return PS::commTextItalics[0]; }, "TextSetup",
            "CommTextItalics0", "true" },
        { "underlined channel 2", tick("CheckUndrln_2"), [] { return PS::commTextUnderline[2]; }, "TextSetup",
            "CommTextUnderline2", "true" },
        { "font size typed with a tail",
            [](QWidget &dialog, FakeColorPicker &) {
                setText(dialog, QStringLiteral("ComboFontSize"), "12abc");
            },
            [] { return PS::dispFontSize == 12; }, "TextSetup", "DispFontSize", "12" },
        { "binary window", tick("CheckCommWindowModes_3"), [] { return PS::commWindowModeEnabled[3]; },
            "TextSetup", "CommDisplayModeEnabled 3", "1" },
        { "no HEX window", tick("CheckCommWindowModes_1"), [] { return !PS::commWindowModeEnabled[1]; },
            "TextSetup", "CommDisplayModeEnabled 1", "0" },
        { "no control character names", tick("CheckControlCharName"),
            [] { return !PS::controlCharNameInASCII; }, "TextSetup", "ControlCharNameInASCII", "false" },
        { "control characters suppressed", tick("CheckControlCharSuppress"),
            [] { return PS::controlCharSuppress; }, "TextSetup", "ControlCharSuppress", "true" },
        { "no time stamp", tick("PicOp1CheckTimeStamp"), [] { return !PS::stampTime; }, "Stamp", "Time",
            "false" },
        { "no date stamp", tick("PicOp1CheckDateStamp"), [] { return !PS::stampDate; }, "Stamp", "Date",
            "false" },
        { "no new line", tick("PicOp1CheckStampReturnToLine"), [] { return !PS::stampNewLine; }, "Stamp",
            "NewLine", "false" },
        { "hundredths", tick("optTimeResolution_1"),
            [] { return PS::stampMilliSeconds && PS::stampMilliSecondsV18; }, "Stamp", "MilliSecondsV18Stamp",
            "true" },
        { "whole seconds", tick("optTimeResolution_2"),
            [] { return !PS::stampMilliSeconds && !PS::stampMilliSecondsV18; }, "Stamp", "MilliSeconds",
            "false" },
        { "clock stamps every 2.5 s",
            [](QWidget &dialog, FakeColorPicker &) {
                // The box has to be ticked first, as it enables the text field. The time is held
                // as 2500 ms, but stored in hundredths of a second with a leading blank: 2.5 s
                // becomes " 250".
                click(dialog, QStringLiteral("chkStampIntervals"));
                setText(dialog, QStringLiteral("txtStampIntervals"), QStringLiteral("2.5"));
            },
            [] { return PS::additionalStampIntervals && PS::additionalStampIntervalMs == 2500; }, "Stamp",
            "AdditionalStampIntervalsSeconds", " 250" },
        { "pause stamps after 2 ms",
            [](QWidget &dialog, FakeColorPicker &) {
                // The same rule with a small number: 0.002 s is 2 ms in memory and 0.2 hundredths
                // in the store, written " .2" without the zero before the point.
                click(dialog, QStringLiteral("chkStampPause"));
                setText(dialog, QStringLiteral("txtStampPause"), QStringLiteral("0.002"));
            },
            [] { return PS::additionalStampPause && PS::additionalStampPauseMs == 2; }, "Stamp",
            "AdditionalStampPauseSeconds", " .2" },
        { "a shortcut for STX",
            [](QWidget &dialog, FakeColorPicker &) {
                // Brings the shortcuts page to the front, so that the grid has its real size when
                // the cell is clicked. Model row 3 belongs to character 2, STX, and the first four
                // fields stored hold that character, the modifier 2, the key code 66 and the
                // letter b.
                control<QTabBar>(dialog, QStringLiteral("tbsOptions"))->setCurrentIndex(3);
                giveShortcut(dialog, 3, ShortcutGridModel::shortcutColumn, Qt::Key_B, Qt::ControlModifier);
            },
            [] { return modShortcutManagement::findShortcutCharacter(66, 2) == 2; }, "Edit", "Usershortcuts",
            "2,2,66,b,10,3,13,n,13,2,13,r," },
    };
    for (const OptionCase &option : cases) {
        // Gives each case settings of its own, in place before the dialog is built. Otherwise a
        // click that toggles a box would start from the state an earlier case had left.
        tess::test::ScopedUserSettings fresh;
        resetShortcuts();
        frmOptions dialog(nullptr);
        dialog.show();
        option.change(dialog, colors);
        click(dialog, QStringLiteral("cmdOK"));

        EXPECT_EQ(dialog.result(), QDialog::Accepted) << option.what;
        // Looks at the variables in memory; the next check looks at what was saved.
        EXPECT_TRUE(option.applied()) << option.what;
        EXPECT_EQ(stored(option.section, option.key), QLatin1String(option.storedText)) << option.what;
        EXPECT_EQ(takeMessages(), QStringList()) << option.what;
    }
}

TEST_F(OptionsDialog, cancelLeavesOptionsShortcutsAndFileAsTheyWere)
{
    frmOptions dialog(nullptr);
    dialog.show();
    // One change of each kind is made, colour, style, format, time resolution and shortcut, so a
    // setting written before OK would be noticed.
    colors.script.push_back(0x010203);
    press(dialog, QStringLiteral("PicOp1PicDispBackColor"));
    click(dialog, QStringLiteral("CheckBld_0"));
    click(dialog, QStringLiteral("OptionOutputFormatting_1"));
    click(dialog, QStringLiteral("optTimeResolution_2"));
    giveShortcut(dialog, 3, ShortcutGridModel::shortcutColumn, Qt::Key_B, Qt::ControlModifier);
    click(dialog, QStringLiteral("cmdCancel"));

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(PS::commWindowBackColor, 0xFFFFFF);
    EXPECT_FALSE(PS::commTextBold[0]);
    EXPECT_EQ(PS::commWindowPlainText, 0);
    EXPECT_TRUE(PS::stampMilliSeconds);
    // The table is compared as text, which covers the whole of it and not just the character that
    // was given a key.
    EXPECT_EQ(modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable()),
        defaultShortcuts);
    // The file must not exist at all: cancelling writes neither the changes nor the old values.
    EXPECT_FALSE(QFile::exists(SettingsStore::userFilePath()));
}

TEST_F(OptionsDialog, okClearsTheDisplayOverloadAlsoWithoutChanges)
{
    // Set before the dialog is opened, and no option is touched, so OK itself has to clear it.
    communication.displayTooSlow = true;
    frmOptions dialog(nullptr);
    click(dialog, QStringLiteral("cmdOK"));
    EXPECT_FALSE(communication.displayTooSlow);
}

TEST_F(OptionsDialog, plainTextDisablesTheRowsColoursAndStylesButNotBackgroundOrFontSize)
{
    frmOptions dialog(nullptr);
    // Labels, colour boxes and style captions are listed, with one check box taken from each style
    // column in a different row.
    const QStringList rowControls { "PicOp1lblCmtColor", "PicOp1PicCmtColor", "PicOp1lblDir1Color",
        "PicOp1PicDir1Color", "PicOp1lblDir2Color", "PicOp1PicDir2Color", "PictBld", "PictItl", "PictUndrln",
        "CheckBld_0", "CheckItl_1", "CheckUndrln_2" };
    // Plain text comes first and formatted output second, so the controls are seen to be disabled
    // and then enabled again.
    for (int format : { 1, 0 }) {
        click(dialog, QStringLiteral("OptionOutputFormatting_%1").arg(format));
        for (const QString &name : rowControls)
            EXPECT_EQ(control(dialog, name)->isEnabledTo(&dialog), format == 0) << name.toStdString();
        EXPECT_TRUE(control(dialog, QStringLiteral("PicOp1PicDispBackColor"))->isEnabledTo(&dialog));
        EXPECT_TRUE(control(dialog, QStringLiteral("ComboFontSize"))->isEnabledTo(&dialog));
    }
    for (const char *stamp : { "Intervals", "Pause" }) {
        QWidget *text = control(dialog, QStringLiteral("txtStamp%1").arg(QLatin1String(stamp)));
        // The text fields start disabled and follow their check boxes. isEnabledTo also counts a
        // disabled parent between the field and the dialog.
        EXPECT_FALSE(text->isEnabledTo(&dialog));
        click(dialog, QStringLiteral("chkStamp%1").arg(QLatin1String(stamp)));
        EXPECT_TRUE(text->isEnabledTo(&dialog));
    }
}

TEST_F(OptionsDialog, tabKeysWrapAndOnlyTheSelectedPageIsEnabled)
{
    frmOptions dialog(nullptr);
    dialog.show();
    dialog.activateWindow();
    // Keys and focus need an active window, so the test ends here if the platform does not grant
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *tabs = control<QTabBar>(dialog, QStringLiteral("tbsOptions"));
    const QStringList captions { "Display ", "Display Modes", "Date/Time Stamps",
        "Control Characters Shortcuts" };
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(tabs->tabText(tab), captions[tab]);

    // openOnTab counts from 1 while the tab bar counts from 0: 4 is the last tab, index 3. The
    // next Ctrl+Tab therefore has to wrap to index 0, and the step back has to wrap to 3.
    dialog.openOnTab(4);
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Qt reports Shift+Tab as the key Backtab, so the way back is sent in that form.
    QTest::keyClick(&dialog, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 3);
    // Pages that are not selected have to be disabled, which keeps their controls out of the tab
    // order.
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(
            control(dialog, QStringLiteral("picOptions_%1").arg(page))->isEnabledTo(&dialog), page == 3);
}

// The checks run as the user leaves a field; OK checks the field the focus is in.
TEST_F(OptionsDialog, okRefusesAFieldThatFailsItsCheck)
{
    frmOptions dialog(nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.openOnTab(2);
    // The boxes are cleared directly, which makes the state that OK must refuse.
    for (int mode = 0; mode < 4; ++mode)
        control<QCheckBox>(dialog, QStringLiteral("CheckCommWindowModes_%1").arg(mode))->setChecked(false);
    auto *ascii = control<QCheckBox>(dialog, QStringLiteral("CheckCommWindowModes_0"));
    // OK checks the field that has the focus, so without this line the missing display mode might
    // not be looked at.
    ascii->setFocus();
    click(dialog, QStringLiteral("cmdOK"));

    EXPECT_TRUE(dialog.isVisible());
    // The refusal also repairs the state: the box is ticked again, so one mode stays selected.
    EXPECT_TRUE(ascii->isChecked());
    EXPECT_EQ(takeMessages(),
        QStringList {
            QStringLiteral("At least one of the display modes (ASCII, HEX, ...) must be selected.") });
    EXPECT_FALSE(QFile::exists(SettingsStore::userFilePath()));
}

TEST_F(OptionsDialog, numberBoxesTakeOnlyDigitsSignAndDecimalSeparator)
{
    frmOptions dialog(nullptr);
    dialog.show();
    click(dialog, QStringLiteral("chkStampPause"));
    QCoreApplication::processEvents();
    auto *pause = control<QLineEdit>(dialog, QStringLiteral("txtStampPause"));
    // Removes the value loaded from the settings, so the text compared below is just what was
    // typed.
    pause->clear();
    // The filter works on single characters, not on the form of the number: "x" and "e" are
    // dropped, while the minus sign is kept even at the end, which gives "1.5-".
    QTest::keyClicks(pause, QStringLiteral("1x.5e-"));
    EXPECT_EQ(pause->text(), QStringLiteral("1.5-"));
}
