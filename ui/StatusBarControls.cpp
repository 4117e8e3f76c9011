/*
 * Lays out and paints the state display of the main window. A changed text, picture, visibility or
 * bar width ends in StatusBar::fitPanels, which hands the shown labels' texts and chrome to
 * StatusBarFit::fit and gives each label back its place and the text to show. A label therefore
 * keeps two texts, the whole one it was given and the one QLabel draws. Setters compare before
 * they write, so that repeated state updates cost no new layout. The lamps and click labels stand
 * apart from this and take their values directly.
 */
#include "ui/StatusBarControls.h"

#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "ui/IconPictures.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <iterator>

namespace {

// Pixels between neighbouring labels; sizeHint and fitPanels must use the same value, or the
// hinted width would not hold every text whole.
constexpr int panelSpacing = 2;

class FontMeasure final : public StatusBarFit::TextMeasure
{
public:
    explicit FontMeasure(const QFontMetrics &metrics)
        : m_metrics(metrics)
    {
    }
    int width(const QString &text) const override { return m_metrics.horizontalAdvance(text); }
    QString elided(const QString &text, int width) const override
    {
        // Where the ellipsis does not fit, a short text still may: with an ellipsis of 9 pixels
        // and a width of 5, a text of 3 pixels stays and one of 20 becomes empty, as TextMeasure
        // demands.
        if (width < ellipsisWidth())
            return m_metrics.horizontalAdvance(text) <= width ? text : QString();
        return m_metrics.elidedText(text, Qt::ElideRight, width);
    }
    int ellipsisWidth() const override { return m_metrics.horizontalAdvance(QChar(0x2026)); }

private:
    QFontMetrics m_metrics;
};

} // namespace

StatusBarLabel::StatusBarLabel(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setMargin(2);
    // Set explicitly because chrome() adds indent() up, and QLabel's default of -1 would falsify
    // that sum.
    setIndent(textPadding());
}

int StatusBarLabel::textPadding() const
{
    return fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
}

bool StatusBarLabel::setPanelText(const StatusBarFit::PanelText &text)
{
    // The comparison covers lead and end too, since they change how a cut text looks. Nothing is
    // drawn here: the caller has to run fitPanels after true.
    if (text == m_text)
        return false;
    m_text = text;
    return true;
}

void StatusBarLabel::setOwnToolTip(const QString &tip)
{
    m_ownToolTip = tip;
    showToolTip();
}

// With a frame of 1, a margin of 2, an indent of 3 and a padding of 3 this gives 2 * (1 + 2) + 3 +
// 3 = 12 pixels. A picture counts through the indent that StatusPanel::setPicture enlarges.
int StatusBarLabel::chrome() const
{
    // The label indents its text on the side it is aligned to; the padding keeps it off the other.
    return 2 * (frameWidth() + margin()) + indent() + textPadding();
}

void StatusBarLabel::showFitted(const StatusBarFit::Fitted &fitted, int x, int height)
{
    setGeometry(x, 0, fitted.width, height);
    if (text() != fitted.text)
        setText(fitted.text);
    // Stored before showToolTip, which reads it to decide whether the whole text belongs in the
    // tip. The tip is renewed even when the shown text stays the same, as the whole text behind it
    // may differ.
    m_cut = fitted.cut;
    showToolTip();
}

void StatusBarLabel::showToolTip()
{
    QString tip = m_ownToolTip;
    if (m_cut)
        tip = m_ownToolTip.isEmpty() ? m_text.text : m_text.text + QLatin1Char('\n') + m_ownToolTip;
    // Channel names and aliases come from project files: a tip is never read as markup.
    if (Qt::mightBeRichText(tip))
        tip = Qt::convertFromPlainText(tip);
    if (toolTip() != tip)
        setToolTip(tip);
}

StatusPanel::StatusPanel(int index, QWidget *parent)
    : StatusBarLabel(parent)
    , m_index(index)
    , m_picture(new QLabel(this))
{
    m_picture->hide();
    setObjectName(QStringLiteral("sbStatusBar_%1").arg(index));
}

void StatusPanel::setPicture(const QPixmap &picture, int number)
{
    // A null picture resets the number whatever the caller passed, so pictureNumber() is 0
    // whenever no picture is shown.
    m_pictureNumber = picture.isNull() ? 0 : number;
    ++m_pictureWrites;
    m_picture->setPixmap(picture);
    m_picture->setVisible(!picture.isNull());
    m_picture->adjustSize();
    placePicture();
    // The text starts one margin to the right of the picture: a picture 16 pixels wide with a
    // margin of 2 gives an indent of 18. Without a picture the normal padding returns.
    const int textIndent = picture.isNull() ? textPadding() : m_picture->width() + margin();
    // Pictures of equal width can follow each other, as in an animation, without making the bar
    // fit its panels again.
    if (textIndent != indent()) {
        setIndent(textIndent);
        emit chromeChanged();
    }
}

void StatusPanel::placePicture()
{
    m_picture->move(frameWidth() + margin(), (height() - m_picture->height()) / 2);
}

bool StatusPanel::hasPicture() const
{
    // Asks for the picture's own hidden state, not isVisible(), which would be false as long as
    // the window itself is not on screen.
    return !m_picture->isHidden();
}

void StatusPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked(m_index);
}

void StatusPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The picture is centred by the panel's height, so a new height moves it.
    placePicture();
}

QPixmap activityPicture(int number, int side)
{
    static const char *const names[] = { "activityboth", "activitysent", "activityreceived", "activityidle",
        "activitystopped", "monitorboth", "monitorchannel1", "monitorchannel2", "monitoridle" };
    // Numbers start at 1 and the array at 0: 6 draws names[5], "monitorboth". The null pixmap
    // returned for other numbers makes setPicture remove the picture.
    if (number < 1 || number > int(std::size(names)))
        return {};
    return IconPictures::draw(QLatin1String(names[number - 1]), side);
}

StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("sbStatusBar"));
    const QString designTexts[] = { QStringLiteral("Communication Status"),
        QStringLiteral("Communication Window Display Mode"), QStringLiteral("Communication Channel(s)"),
        QStringLiteral("Baud Rate, Parity, Data Bits, Stop Bits"), QStringLiteral("Flow Control") };
    for (int i = 1; i <= 5; ++i) {
        auto *panel = new StatusPanel(i, this);
        panel->setOwnToolTip(designTexts[i - 1]);
        connect(panel, &StatusPanel::doubleClicked, this, &StatusBar::panelDoubleClicked);
        // A picture changes the panel's chrome and with it the room left for all texts.
        connect(panel, &StatusPanel::chromeChanged, this, &StatusBar::fitPanels);
        m_panels[std::size_t(i - 1)] = panel;
    }
    // shownLabels reads m_notice without a check, so nothing earlier in the constructor may lead
    // to fitPanels.
    m_notice = new StatusBarLabel(this);
    m_notice->setObjectName(QStringLiteral("sbStatusBar_notice"));
    m_notice->hide();
}

void StatusBar::setPanelText(int index, const StatusBarFit::PanelText &text)
{
    if (panel(index)->setPanelText(text))
        fitPanels();
}

void StatusBar::setPanelShown(int index, bool shown)
{
    StatusPanel *target = panel(index);
    // isHidden() is the opposite of shown, so "different" means that the panel is already in the
    // wanted state: hidden and not to be shown compares true with false and returns.
    if (target->isHidden() != shown)
        return;
    target->setVisible(shown);
    fitPanels();
}

void StatusBar::setNotice(const QString &text)
{
    m_notice->setPanelText({ text });
    m_notice->setVisible(!text.isEmpty());
    fitPanels();
}

std::vector<StatusBarLabel *> StatusBar::shownLabels() const
{
    // Panel 1 is taken without asking whether it is hidden; the notice comes second, before panels
    // 2 to 5.
    std::vector<StatusBarLabel *> shown { m_panels[0] };
    if (!m_notice->isHidden())
        shown.push_back(m_notice);
    for (std::size_t i = 1; i < m_panels.size(); ++i) {
        if (!m_panels[i]->isHidden())
            shown.push_back(m_panels[i]);
    }
    return shown;
}

QSize StatusBar::sizeHint() const
{
    const FontMeasure measure(fontMetrics());
    int width = 0;
    for (const StatusBarLabel *label : shownLabels())
        width += label->chrome() + measure.width(label->wholeText()) + panelSpacing;
    const StatusPanel *first = m_panels[0];
    // The loop adds a spacing after the last label too, which is taken off here: labels of 100 and
    // 60 pixels give 102 + 62 - 2 = 162.
    return { width - panelSpacing,
        first->fontMetrics().height() + 2 * (first->frameWidth() + first->margin()) };
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitPanels();
}

// Relies on fit returning one result per panel in the same order, so that index i names the same
// label in both vectors. Widths of 100 and 60 put the labels at x = 0 and x = 102. Placing a label
// resizes it but leaves its chrome alone, so this does not call itself again through
// chromeChanged.
void StatusBar::fitPanels()
{
    const std::vector<StatusBarLabel *> labels = shownLabels();
    std::vector<StatusBarFit::Panel> panels;
    for (const StatusBarLabel *label : labels)
        panels.push_back({ label->panelText(), label->chrome(), label == m_panels[0] });
    const std::vector<StatusBarFit::Fitted> fitted
        = StatusBarFit::fit(panels, width(), panelSpacing, FontMeasure(fontMetrics()));
    int x = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i]->showFitted(fitted[i], x, height());
        x += fitted[i].width + panelSpacing;
    }
}

StatusLamp::StatusLamp(QWidget *parent)
    : QWidget(parent)
{
}

void StatusLamp::paintLamp(const QColor &colour)
{
    // The tag is not touched; the caller sets it to match. update() only queues the painting,
    // while the count rises at once, also for an unchanged colour.
    m_colour = colour;
    ++m_paintCount;
    update();
}

QSize StatusLamp::sizeHint() const
{
    const int side = twipsToPixels(135, *this);
    return { side, side };
}

void StatusLamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(m_colour.isValid() ? m_colour : palette().color(QPalette::Button));
    // One pixel less each way, because the outline would otherwise be cut off at the right and
    // bottom edges.
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

FlowControlPanel::FlowControlPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("picFlowControl"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    const QString captions[] = { QStringLiteral("RTS"), QStringLiteral("DTR"), QStringLiteral("CTS"),
        QStringLiteral("DSR"), QStringLiteral("DCD"), QStringLiteral("  RI") };
    const QString tips[] = { QStringLiteral("Request To Send - Double click to change"),
        QStringLiteral("Data Terminal Ready - Double click to change"), QStringLiteral("Clear To Send"),
        QStringLiteral("Data Set Ready"), QStringLiteral("Data Carrier Detect"),
        QStringLiteral("Ring Indicator") };
    const auto px = [this](double twips) { return twipsToPixels(twips, *this); };
    resize(px(2895), px(495));
    // Each column is 480 twips wide. Caption and lamp share a centre: 120 + 375 / 2 and 240 + 135
    // / 2 are both 307.5. The last caption ends at 120 + 2400 + 375 = 2895, the panel's width.
    for (int i = 0; i < lampCount; ++i) {
        QLabel *caption = named(new QLabel(captions[i], this), QStringLiteral("labStatusLines_%1").arg(i));
        caption->setToolTip(tips[i]);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setGeometry(px(120 + 480 * i), px(45), px(375), px(240));
        caption->installEventFilter(this);
        StatusLamp *lamp = named(new StatusLamp(this), QStringLiteral("shapeStatusLines_%1").arg(i));
        lamp->setToolTip(tips[i]);
        lamp->setGeometry(px(240 + 480 * i), px(285), px(135), px(135));
        m_captions[std::size_t(i)] = caption;
        m_lamps[std::size_t(i)] = lamp;
    }
}

bool FlowControlPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < lampCount; ++i)
            if (watched == m_captions[std::size_t(i)])
                emit captionDoubleClicked(i);
    }
    // The event is passed on after the signal, so the caption still handles it. Double clicks on
    // lamps are not watched.
    return QFrame::eventFilter(watched, event);
}

// The label starts hidden and without a caption; the caller gives it one and shows it.
QLabel *makeClickLabel(const QString &name, QWidget *parent)
{
    QLabel *label = linkLabel(QString(), name, parent);
    label->setCursor(Qt::PointingHandCursor);
    label->hide();
    return label;
}

void setClickLabelCaption(QLabel *label, const QString &caption)
{
    // A label without the property reads as an empty caption, so setting an empty one first
    // changes nothing.
    if (clickLabelCaption(label) == caption)
        return;
    label->setProperty("caption", caption);
    // The label shows markup, so the caption is escaped here, while the property keeps it plain
    // for comparing. adjustSize then makes the label's width follow the new caption.
    label->setText(QStringLiteral("<a href=\"#\">") + caption.toHtmlEscaped() + QStringLiteral("</a>"));
    label->adjustSize();
}

QString clickLabelCaption(const QLabel *label)
{
    return label->property("caption").toString();
}
