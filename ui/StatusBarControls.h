#pragma once

#include "ui/StatusBarFit.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <array>
#include <vector>

// The controls of the main window's state display: the five-panel status bar under the
// toolbar and the lamp panel with the six modem-line lamps. They hold what they are given; the
// window works out what that is (StatusBarTexts).

// A label of the status bar that may show less than its whole text: the bar gives it its width
// and the text that fits; cut, its tool tip holds the whole text before its own tip.
class StatusBarLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusBarLabel(QWidget *parent);
    const StatusBarFit::PanelText &panelText() const { return m_text; }
    const QString &wholeText() const { return m_text.text; }
    // False when the label already has that text.
    bool setPanelText(const StatusBarFit::PanelText &text);
    void setOwnToolTip(const QString &tip);
    // The label's width beside its text.
    int chrome() const;
    void showFitted(const StatusBarFit::Fitted &fitted, int x, int height);

protected:
    // Room between the text and the frame on either side.
    int textPadding() const;

private:
    void showToolTip();

    StatusBarFit::PanelText m_text;
    QString m_ownToolTip;
    bool m_cut = false;
};

// One panel of the status bar; a double click asks the window to act on it.
class StatusPanel final : public StatusBarLabel
{
    Q_OBJECT

public:
    StatusPanel(int index, QWidget *parent);
    // A picture before the text, kept with its number in the list it comes from; a null one
    // removes it (number 0). Every call counts as a write.
    void setPicture(const QPixmap &picture, int number = 0);
    bool hasPicture() const;
    int pictureNumber() const { return m_pictureNumber; }
    int pictureWrites() const { return m_pictureWrites; }

signals:
    void doubleClicked(int index);
    // The picture took or gave back room beside the text.
    void chromeChanged();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePicture();

    int m_index;
    QLabel *m_picture;
    int m_pictureNumber = 0;
    int m_pictureWrites = 0;
};

// The activity pictures of status panel 1 (imgListAnimation), drawn side pixels square: 1 data
// on both channels, 2 on channel 1 only, 3 on channel 2 only, 4 none, 5 stopped; 6 to 9 the same
// four in Monitoring mode. Null for any other number.
QPixmap activityPicture(int number, int side);

// The status bar sbStatusBar: panels 1 to 5, named sbStatusBar_1 to sbStatusBar_5, and a notice
// after panel 1. Panel 1, the communication state, always shows its whole text where the bar
// has room for it; the notice and the other panels share what is left (StatusBarFit).
class StatusBar final : public QFrame
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent);
    StatusPanel *panel(int index) const { return m_panels.at(std::size_t(index - 1)); }
    // Writes a panel's text only when it differs.
    void setPanelText(int index, const StatusBarFit::PanelText &text);
    void setPanelShown(int index, bool shown);
    // The notice sbStatusBar_notice after panel 1, hidden while its text is empty.
    void setNotice(const QString &text);
    QSize sizeHint() const override;

signals:
    void panelDoubleClicked(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The shown labels in their order, panel 1 first.
    std::vector<StatusBarLabel *> shownLabels() const;
    void fitPanels();

    std::array<StatusPanel *, 5> m_panels {};
    StatusBarLabel *m_notice = nullptr;
};

// One lamp: a filled circle, lit in its colour or dark in the panel's background. Its tag is
// "ON" while it is painted lit.
class StatusLamp final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLamp(QWidget *parent);
    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // Paints the lamp lit in colour or dark (an invalid colour) and counts the repaint.
    void paintLamp(const QColor &colour);
    int paintCount() const { return m_paintCount; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_tag;
    QColor m_colour;
    int m_paintCount = 0;
};

// The lamp panel picFlowControl: captions labStatusLines_0 to _5 over the lamps
// shapeStatusLines_0 to _5 in a sunken frame; a double click on a caption reports its index.
class FlowControlPanel final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int lampCount = 6;

    explicit FlowControlPanel(QWidget *parent);
    StatusLamp *lamp(int index) const { return m_lamps.at(std::size_t(index)); }
    QLabel *caption(int index) const { return m_captions.at(std::size_t(index)); }

signals:
    void captionDoubleClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<StatusLamp *, lampCount> m_lamps {};
    std::array<QLabel *, lampCount> m_captions {};
};

// A click label of the communication title row: a link whose caption is kept as the property
// "caption", so that it is rewritten only when it changes.
QLabel *makeClickLabel(const QString &name, QWidget *parent);
void setClickLabelCaption(QLabel *label, const QString &caption);
QString clickLabelCaption(const QLabel *label);
