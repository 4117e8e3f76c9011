/*
 * Lays out and paints a check box or radio button in two parts: the style draws the indicator on a
 * first line without text, and the caption is drawn beside it with word wrap. The size methods and
 * the painting take their geometry from the same two helpers, so the measured height fits what is
 * painted. Nothing is cached, so a changed font, style or text counts at the next call.
 */
#include "platform/widgets/WrappingButton.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStylePainter>
#include <algorithm>
#include <type_traits>

namespace {

// Measuring and painting must use the same flags, or the text would wrap differently from the
// height reserved for it.
constexpr int captionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// What a wrapping label prefers: lines of at most this many average characters.
constexpr int preferredLineCharacters = 80;

template <class Button> constexpr bool isCheckBox = std::is_same_v<Button, QCheckBox>;

} // namespace

// Adds the height-for-width flag to the button's size policy and leaves its other settings as they
// are.
template <class Button>
WrappingButton<Button>::WrappingButton(const QString &text, QWidget *parent)
    : Button(text, parent)
{
    QSizePolicy policy = this->sizePolicy();
    policy.setHeightForWidth(true);
    this->setSizePolicy(policy);
}

// The text is cleared so that the style draws the indicator alone. The line is as high as the
// taller of font and indicator: 20 for a font of 15 and an indicator of 20.
template <class Button> QStyleOptionButton WrappingButton<Button>::firstLineOption(int width) const
{
    QStyleOptionButton option;
    this->initStyleOption(&option);
    option.text.clear();
    const QStyle::PixelMetric indicator
        = isCheckBox<Button> ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight;
    const int lineHeight
        = std::max(this->fontMetrics().height(), this->style()->pixelMetric(indicator, &option, this));
    option.rect = QRect(0, 0, width, lineHeight);
    return option;
}

// Centres the first text line on the indicator's line: heights 20 and 15 give a top of (20 - 15) /
// 2 = 2. The width stays at least 1 when the button is narrower than its indicator, and the height
// leaves the wrapped text room to grow.
template <class Button> QRect WrappingButton<Button>::captionRect(int width) const
{
    const QStyleOptionButton option = firstLineOption(width);
    const QStyle::SubElement contents
        = isCheckBox<Button> ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    const QRect firstLine = this->style()->subElementRect(contents, &option, this);
    const int top = (option.rect.height() - this->fontMetrics().height()) / 2;
    return QRect(firstLine.left(), top, std::max(width - firstLine.left(), 1), QWIDGETSIZE_MAX);
}

// Three text lines of 15 below a top of 2 need 47; a short or empty caption still gets the
// indicator's full height.
template <class Button> int WrappingButton<Button>::heightForWidth(int width) const
{
    const QRect caption = captionRect(width);
    const int textHeight = this->fontMetrics().boundingRect(caption, captionFlags, this->text()).height();
    return std::max(caption.top() + textHeight, firstLineOption(width).rect.height());
}

// Width 0 serves just to learn where the caption starts; with a start of 20, a caption of 300
// makes a button 320 wide.
template <class Button> QSize WrappingButton<Button>::sizeForCaptionWidth(int captionWidth) const
{
    const int width = captionRect(0).left() + captionWidth;
    return { width, heightForWidth(width) };
}

template <class Button> QSize WrappingButton<Button>::sizeHint() const
{
    const QFontMetrics metrics = this->fontMetrics();
    return sizeForCaptionWidth(std::min(
        metrics.horizontalAdvance(this->text()), metrics.averageCharWidth() * preferredLineCharacters));
}

// The widest single word sets the minimum, so wrapping between words is enough at that width.
// Empty pieces from blanks at the ends measure 0 and change nothing.
template <class Button> QSize WrappingButton<Button>::minimumSizeHint() const
{
    int widestWord = 0;
    for (const QString &word : this->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        widestWord = std::max(widestWord, this->fontMetrics().horizontalAdvance(word));
    return sizeForCaptionWidth(widestWord);
}

template <class Button> void WrappingButton<Button>::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const QStyleOptionButton option = firstLineOption(this->width());
    painter.drawControl(isCheckBox<Button> ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, option);
    painter.drawItemText(captionRect(this->width()), captionFlags, this->palette(), this->isEnabled(),
        this->text(), QPalette::WindowText);
}

// The member definitions are in this source file, so a further button type needs its instantiation
// here, its extern declaration in the header and its own choice of style elements, as isCheckBox
// treats other types as radio buttons.
template class WrappingButton<QCheckBox>;
template class WrappingButton<QRadioButton>;
