#include "ui/StatusBarControls.h"

#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "ui/IconPictures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <iterator>

StatusPanel::StatusPanel(int index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
    , m_picture(new QLabel(this))
{
    m_picture->hide();
    setObjectName(QStringLiteral("sbStatusBar_%1").arg(index));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setMargin(2);
}

void StatusPanel::setPicture(const QPixmap &picture, int number)
{
    m_pictureNumber = picture.isNull() ? 0 : number;
    ++m_pictureWrites;
    m_picture->setPixmap(picture);
    m_picture->setVisible(!picture.isNull());
    m_picture->adjustSize();
    placePicture();
    setIndent(picture.isNull() ? -1 : m_picture->width() + margin());
}

void StatusPanel::placePicture()
{
    m_picture->move(frameWidth() + margin(), (height() - m_picture->height()) / 2);
}

bool StatusPanel::hasPicture() const
{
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
    placePicture();
}

QPixmap activityPicture(int number, int side)
{
    static const char *const names[] = { "activityboth", "activitysent", "activityreceived", "activityidle",
        "activitystopped", "monitorboth", "monitorchannel1", "monitorchannel2", "monitoridle" };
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
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 1; i <= 5; ++i) {
        auto *panel = new StatusPanel(i, this);
        panel->setToolTip(designTexts[i - 1]);
        connect(panel, &StatusPanel::doubleClicked, this, &StatusBar::panelDoubleClicked);
        // The communication state takes what the others leave, down to nothing in a narrow
        // window, so that the others stay whole as long as they fit.
        if (i == 1)
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(panel, i == 1 ? 1 : 0);
        m_panels[std::size_t(i - 1)] = panel;
        if (i == 1) {
            m_notice = new QLabel(this);
            m_notice->setObjectName(QStringLiteral("sbStatusBar_notice"));
            m_notice->setFrameStyle(panel->frameStyle());
            m_notice->setTextFormat(Qt::PlainText);
            m_notice->setMargin(2);
            m_notice->hide();
            // Shares the room left with the communication state; the tip holds the whole text.
            m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(m_notice, 1);
        }
    }
}

void StatusBar::setNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setToolTip(text);
    m_notice->setVisible(!text.isEmpty());
}

void StatusBar::setPanelText(int index, const QString &text)
{
    StatusPanel *shown = panel(index);
    if (shown->text() != text)
        shown->setText(text);
}

StatusLamp::StatusLamp(QWidget *parent)
    : QWidget(parent)
{
}

void StatusLamp::paintLamp(const QColor &colour)
{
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
    return QFrame::eventFilter(watched, event);
}

QLabel *makeClickLabel(const QString &name, QWidget *parent)
{
    QLabel *label = linkLabel(QString(), name, parent);
    label->setCursor(Qt::PointingHandCursor);
    label->hide();
    return label;
}

void setClickLabelCaption(QLabel *label, const QString &caption)
{
    if (clickLabelCaption(label) == caption)
        return;
    label->setProperty("caption", caption);
    label->setText(QStringLiteral("<a href=\"#\">") + caption.toHtmlEscaped() + QStringLiteral("</a>"));
    label->adjustSize();
}

QString clickLabelCaption(const QLabel *label)
{
    return label->property("caption").toString();
}
