#pragma once

#include <QWidget>

// The main window's client area, which holds every control the window places itself; it says
// when its size changed.
class ClientArea final : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
