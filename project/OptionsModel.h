#pragma once

#include "project/ShortcutGridModel.h"

#include <QString>
#include <array>
#include <cstdint>

// The options dialog without its widgets: what its controls hold (loaded from the user
// settings), the checks of its fields, the colour boxes, and OK, which stores the options, saves
// the user settings and clears the display-overload state. The dialog (frmOptions) shows
// `controls`, writes what the user changed back into it before it calls a member, and shows it
// again afterwards; tests call the members directly. Messages go through MessageBoxService with
// the title "Options", colours through ColorPickerService. Colours are stored values (red in the
// low byte). GUI thread only.
class OptionsModel
{
public:
    enum Tab { displayTab = 0, displayModesTab, stampsTab, shortcutsTab, tabCount };
    // The rows of the text colours and styles: comments, channel 1, channel 2.
    enum ColorBox { commentsColor = 0, channel1Color, channel2Color, backgroundColor };

    static constexpr double stampIntervalMin = 0.1;
    static constexpr double stampPauseMin = 0.002;
    static constexpr double stampMax = 99;

    struct Controls
    {
        int32_t outputFormatting = 0; // 0 formatted, 1 plain text
        int32_t backColor = 0;
        std::array<int32_t, 3> textColor {}; // by row
        std::array<bool, 3> bold {};
        std::array<bool, 3> italics {};
        std::array<bool, 3> underline {};
        QString fontSize;
        std::array<bool, 4> windowModes {}; // by SequenceRepresentation
        bool controlCharName = false;
        bool controlCharSuppress = false;
        bool timeStamp = false;
        bool dateStamp = false;
        bool stampNewLine = false;
        int32_t timeResolution = 0; // 0 1/1000 s, 1 1/100 s, 2 1 s
        bool stampIntervals = false;
        QString stampIntervalText; // seconds, in the user's locale
        bool stampPause = false;
        QString stampPauseText;
        int32_t tab = displayTab;
    };

    // The help topic of a tab's page.
    static int32_t helpTopic(int tab);

    Controls controls;
    ShortcutGridModel shortcuts;

    // Fills the controls from the current options and the working shortcut table from the
    // program's table; the first tab is selected.
    void load();

    // The colour and style controls of the three text rows apply only to formatted output.
    bool formatted() const { return controls.outputFormatting == 0; }

    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, wrapping.
    void selectNextTab(bool backwards);

    // A click on a colour box: the colour dialog opens with the colour last chosen in it during
    // this opening (black at first); a choice goes into the box, a cancel leaves it.
    void pickColor(ColorBox box);
    int32_t colorOf(ColorBox box) const;

    // Leaving the font size: the number it begins with, rounded, held in 6 to 32 without a
    // message; a size in range keeps the text as typed.
    void fontSizeLeft();
    // Leaving the interval or the pause box: a text that is no number or out of range is
    // corrected to the nearest bound with "Illegal value. Please correct." (false); the text is
    // always written anew from its value.
    bool checkStampInterval();
    bool checkStampPause();
    // Leaving window mode box index: when none is ticked any more, that box is ticked again
    // with a message (false).
    bool checkWindowModes(int index);

    // Stores every option and the working shortcut table, saves the user settings and clears
    // the display-overload state; a step that fails is skipped. The caller then applies the
    // options to the windows.
    void ok();

private:
    bool checkStampText(QString &text, double lower);
};
