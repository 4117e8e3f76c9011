#include "ui/CommWindowsScreenshot.h"

#include "display/CommDataRenderer.h"
#include "display/CommLogSink.h"
#include "display/CommWindows.h"
#include "display/CommWindowsHost.h"
#include "display/DisplayClock.h"
#include "ui/Screenshots.h"

#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace CommWindowsScreenshot {
namespace {

// The windows as they stand after communication stopped: every window shows its text.
class StoppedHost final : public CommWindowsHost
{
public:
    bool commStopped() const override { return true; }
    bool keyboardConsoleOn() const override { return false; }
    void enqueueSendSequence(const ClSequence &) override { }
    void stopCommunication() override { }
    void markCycleStart() override { }
    void updateLoadMonitor() override { }
    bool displayTooSlow() const override { return false; }
    void resetLoadMonitor() override { }
    void setDisplayModePanel(const QString &, bool) override { }
};

std::vector<SequenceElement> elements(const char *bytes)
{
    std::vector<SequenceElement> out;
    for (const char *b = bytes; *b; ++b)
        out.push_back(static_cast<SequenceElement>(static_cast<unsigned char>(*b)));
    out.push_back(sequenceEndMarker);
    return out;
}

class SampleWindows final : public QWidget
{
public:
    explicit SampleWindows(QWidget *owner)
        : QWidget(owner, Qt::Window)
    {
        setObjectName(QStringLiteral("CommWindows"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_windows.get());
        resize(800, 360);
        m_windows->updateAfterOptionsChanged();
        m_windows->InitCommWindows();
        renderSession();
        m_windows->copyCommWindowBuffers();
    }

private:
    void renderSession()
    {
        m_renderer.startHeaders(QStringLiteral("[COM1] - "), QStringLiteral("[COM2] - "));
        const QDateTime now = QDateTime::currentDateTime();
        const auto send = [&](int16_t direction, int16_t ms, const char *bytes) {
            const std::vector<SequenceElement> data = elements(bytes);
            m_renderer.printHeader(direction, true, now, ms);
            m_renderer.printAndLogIntCommData(direction, false, data, 0, int32_t(data.size()) - 2);
        };
        send(0, 100, "AT+GMR\r\n");
        send(1, 112, "\x02V2.4.11\x03\r\nOK\r\n");
        m_renderer.printMessage(QStringLiteral("\r\n") + m_renderer.formatTimeStamp(now, 120)
                + QStringLiteral("TESSALINE reports: a receive sequence matched\r\n"),
            false);
        send(0, 250, "ATI\r\n");
        m_renderer.flushLineBuffers(false);
    }

    SystemDisplayClock m_clock;
    NullCommLogSink m_log;
    StoppedHost m_host;
    CommDataRenderer m_renderer { m_log, m_clock };
    // Ends before the renderer it shows.
    std::unique_ptr<CommWindows> m_windows = std::make_unique<CommWindows>(m_renderer, m_host, this);
};

} // namespace

void registerSample()
{
    Screenshots::addDialog(QStringLiteral("CommWindows"),
        [](QWidget *owner) -> std::unique_ptr<QWidget> { return std::make_unique<SampleWindows>(owner); });
}

} // namespace CommWindowsScreenshot
