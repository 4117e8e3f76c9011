/*
 * Passes colour requests to the installed picker, or to one that returns no colour without asking,
 * so callers get a usable object before install too.
 */
#include "platform/ColorPickerService.h"

namespace {

// Without a desktop to ask, every choice is cancelled.
class NoColorPicker final : public ColorPickerService
{
public:
    std::optional<int32_t> pickColor(int32_t) override { return std::nullopt; }
};

ColorPickerService *installedService = nullptr;

} // namespace

ColorPickerService &ColorPickerService::current()
{
    static NoColorPicker noPicker;
    return installedService ? *installedService : noPicker;
}

void ColorPickerService::install(ColorPickerService *service)
{
    installedService = service;
}
