#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>

// A check box or option button whose caption wraps with the width the layout gives it, as a
// wrapping label beside it would, while the caption stays the button's own text: a click
// anywhere on it, the text included, clicks the button. Its preferred width is that of a
// wrapping label (at most 80 average characters), so a long caption does not widen its dialog.
// GUI thread only.
template <class Button> class WrappingButton final : public Button
{
public:
    WrappingButton(const QString &text, QWidget *parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override { return this->rect().contains(position); }

private:
    // The option of the first line: the indicator, centred on the first line of the caption.
    QStyleOptionButton firstLineOption(int width) const;
    // Where the caption starts, left of it the indicator and its spacing.
    QRect captionRect(int width) const;
    QSize sizeForCaptionWidth(int captionWidth) const;
};

using WrappingCheckBox = WrappingButton<QCheckBox>;
using WrappingRadioButton = WrappingButton<QRadioButton>;

extern template class WrappingButton<QCheckBox>;
extern template class WrappingButton<QRadioButton>;
