#include "platform/widgets/QtServices.h"

#include "platform/ColorPickerService.h"

#include <QApplication>
#include <QColorDialog>

namespace {

class QtColorPicker final : public ColorPickerService
{
public:
    std::optional<int32_t> pickColor(int32_t initial) override
    {
        // Stored colours hold red in the low byte; QColor's packed form holds it in the high one.
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
        if (!chosen.isValid())
            return std::nullopt;
        return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    }
};

} // namespace

namespace QtServices {

ColorPickerService &colorPicker()
{
    static QtColorPicker service;
    return service;
}

} // namespace QtServices
