/*
 * Checks the translation of Qt keys and modifiers into the key codes and modifier bits that are
 * stored, one table row per test. Shift counts 1, Control 2 and Alt 4, so Control with Shift gives
 * 3, while the keypad modifier adds no bit.
 */
#include "platform/widgets/VirtualKey.h"

#include <gtest/gtest.h>
#include <string>

struct KeyCase
{
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int16_t keyCode;
    int16_t modifierBits;
};

class VirtualKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(VirtualKeys, qtKeysBecomeStoredKeyCodes)
{
    const VirtualKeyPress press = virtualKeyFromQt(GetParam().qtKey, GetParam().modifiers);
    EXPECT_EQ(press.keyCode, GetParam().keyCode);
    EXPECT_EQ(press.modifiers, GetParam().modifierBits);
}

// A shifted character goes back to its key: the exclamation mark with Shift gives the code of '1'.
// The keypad modifier matters for digits, where 5 becomes 101.
INSTANTIATE_TEST_SUITE_P(Keys, VirtualKeys,
    testing::Values(KeyCase { Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, 13, 3 },
        KeyCase { Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 13, 2 },
        KeyCase { Qt::Key_A, Qt::AltModifier, 65, 4 }, KeyCase { Qt::Key_F1, Qt::NoModifier, 112, 0 },
        KeyCase { Qt::Key_F12, Qt::ShiftModifier, 123, 1 },
        KeyCase { Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, '1', 3 },
        KeyCase { Qt::Key_5, Qt::KeypadModifier, 101, 0 }, KeyCase { Qt::Key_Minus, Qt::NoModifier, 189, 0 },
        KeyCase { Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, 46, 6 }),
    [](const testing::TestParamInfo<KeyCase> &info) {
        // Test names must be unique, so no two rows may share both code and bits; Return gives
        // code13_bits3 and Enter code13_bits2.
        return "code" + std::to_string(info.param.keyCode) + "_bits"
            + std::to_string(info.param.modifierBits);
    });
