// Sections "TextSetup" and "Colors": how the communication windows and the lists show data.
#include "project/SettingsFields.h"
#include "project/UserSettings.h"
#include "sequence/modSequenceManagement.h"

#include <algorithm>
#include <array>

namespace ProgramSettings {
namespace {

const QString textSetup = QStringLiteral("TextSetup");
const QString colors = QStringLiteral("Colors");
// Serves both as the default background and as the upper limit of every stored colour.
constexpr int32_t whiteColor = 0xFFFFFF;

// Appends the index directly, as in "CommTextBold0". Loading and saving both build their keys
// here, so they cannot differ.
QString styleKey(const char *stem, std::size_t colourIndex)
{
    return QLatin1String(stem) + QString::number(colourIndex);
}

QString windowModeKey(std::size_t representation)
{
    // The blank before the number is part of the key, as in "CommDisplayModeEnabled 0"; without it
    // stored values would no longer be found.
    return QStringLiteral("CommDisplayModeEnabled ") + QString::number(representation);
}

// One row of the colour table. The field is a reference to the module's variable, so writing
// through a row, even a const one, changes the setting itself.
struct ColourKey
{
    const char *key;
    int32_t defaultColour;
    int32_t &field;
};

// The single list for loadColors() and saveColors(): a colour added here is both read and written.
std::array<ColourKey, 4> colourKeys()
{
    return { { { "DispBack", whiteColor, commWindowBackColor }, { "CmtTextColor", 426244, commTextColor[0] },
        { "Dir1TextColor", 10944549, commTextColor[1] }, { "Dir2TextColor", 208, commTextColor[2] } } };
}

} // namespace

void loadTextSetup()
{
    fields::readInteger<int32_t>(
        textSetup, QStringLiteral("DispSequListRepresentation"), sequenceDisplayMode, 0);
    // The lists, editors and find dialog index by it: a hand-edited value outside the four
    // representations would leave them without one.
    if (sequenceDisplayMode < 0 || sequenceDisplayMode > 3)
        sequenceDisplayMode = 0;
    // Comes after the correction above, so the edit mode also starts within 0 to 3.
    modSequenceManagement::sequenceEditMode = sequenceDisplayMode;
    for (std::size_t index = 0; index < 3; ++index) {
        fields::readBool(textSetup, styleKey("CommTextBold", index), commTextBold[index], false);
        fields::readBool(textSetup, styleKey("CommTextItalics", index), commTextItalics[index], false);
        fields::readBool(textSetup, styleKey("CommTextUnderline", index), commTextUnderline[index], false);
    }
    fields::readInteger<int16_t>(textSetup, QStringLiteral("DispFontSize"), dispFontSize, 10);
    // A stored 3 becomes 6 and a stored 40 becomes 32. The limits also apply to a value that was
    // in the field before and stayed because the text did not convert.
    dispFontSize = std::clamp<int16_t>(dispFontSize, 6, 32);
    fields::readInteger<int16_t>(textSetup, QStringLiteral("DispCommWindowFormat"), commWindowPlainText, 0);
    // Reduces the number to 0 or 1: a stored 5 counts as 1, a stored -1 as 0.
    commWindowPlainText = commWindowPlainText > 0 ? 1 : 0;
    fields::readInteger<int32_t>(textSetup, QStringLiteral("ActualCommDisplayMode"), commTabIndex, 0);
    // Keeps the index within the four representations that the loop below handles.
    commTabIndex = std::clamp(commTabIndex, 0, 3);
    for (std::size_t representation = 0; representation < 4; ++representation) {
        // The setting is a bool but is stored as a number, so it passes through a local integer.
        // Starting from the current state means that a text that does not convert leaves the
        // window as it was.
        int16_t enabled = commWindowModeEnabled[representation] ? 1 : 0;
        // With no stored value the first three windows are on and the fourth is off.
        fields::readInteger<int16_t>(
            textSetup, windowModeKey(representation), enabled, representation < 3 ? 1 : 0);
        // Any number other than 0 switches the window on.
        commWindowModeEnabled[representation] = enabled != 0;
    }
    // The options dialog never lets the last window go; a store that did would leave no
    // window to show and no next window to switch to.
    if (std::none_of(commWindowModeEnabled.begin(), commWindowModeEnabled.end(), [](bool on) { return on; }))
        commWindowModeEnabled[0] = true;
    fields::readBool(textSetup, QStringLiteral("ControlCharNameInASCII"), controlCharNameInASCII, true);
    fields::readBool(textSetup, QStringLiteral("ControlCharSuppress"), controlCharSuppress, false);
}

void saveTextSetup()
{
    // Values are written as they stand, without a range check; the limits are applied when
    // loadTextSetup() reads them back.
    fields::writeInteger(textSetup, QStringLiteral("DispSequListRepresentation"), sequenceDisplayMode);
    for (std::size_t index = 0; index < 3; ++index) {
        saveBoolSetting(textSetup, styleKey("CommTextBold", index), commTextBold[index]);
        saveBoolSetting(textSetup, styleKey("CommTextItalics", index), commTextItalics[index]);
        saveBoolSetting(textSetup, styleKey("CommTextUnderline", index), commTextUnderline[index]);
    }
    fields::writeInteger(textSetup, QStringLiteral("DispFontSize"), dispFontSize);
    fields::writeInteger(textSetup, QStringLiteral("DispCommWindowFormat"), commWindowPlainText);
    fields::writeInteger(textSetup, QStringLiteral("ActualCommDisplayMode"), commTabIndex);
    // Written as the numbers 1 and 0 because loadTextSetup() reads these keys with readInteger(),
    // not as bools.
    for (std::size_t representation = 0; representation < 4; ++representation)
        fields::writeInteger(
            textSetup, windowModeKey(representation), commWindowModeEnabled[representation] ? 1 : 0);
    saveBoolSetting(textSetup, QStringLiteral("ControlCharNameInASCII"), controlCharNameInASCII);
    saveBoolSetting(textSetup, QStringLiteral("ControlCharSuppress"), controlCharSuppress);
}

void loadColors()
{
    for (const ColourKey &colour : colourKeys()) {
        fields::readInteger<int32_t>(colors, QLatin1String(colour.key), colour.field, colour.defaultColour);
        // Brings a value outside the 24-bit range to the nearest end: -1 becomes 0 (black),
        // 0x1000000 becomes 0xFFFFFF (white).
        colour.field = std::clamp(colour.field, 0, whiteColor);
    }
}

void saveColors()
{
    // Goes through the same rows as loadColors(), so each field returns to the key it was read
    // from.
    for (const ColourKey &colour : colourKeys())
        fields::writeInteger(colors, QLatin1String(colour.key), colour.field);
}

} // namespace ProgramSettings
