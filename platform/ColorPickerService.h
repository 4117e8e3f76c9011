#pragma once

#include <cstdint>
#include <optional>

// The common colour dialog. Colours are the values the program stores: red in the low byte,
// green in the middle byte, blue in the high byte. The program installs the QColorDialog
// implementation (platform/widgets/QtServices.h), owned by the active window; tests install a
// scripted fake; until one is installed every dialog answers as cancelled. GUI thread only.
class ColorPickerService
{
public:
    virtual ~ColorPickerService() = default;

    // The colour the user chose, starting from initial; nothing when the user cancelled.
    virtual std::optional<int32_t> pickColor(int32_t initial) = 0;

    static ColorPickerService &current();
    // Non-owning; nullptr restores the dialog that is always cancelled.
    static void install(ColorPickerService *service);
};
