#include "platform/widgets/FieldValidator.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace {

bool isInside(const QWidget *widget, const QWidget *container)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == container)
            return true;
    }
    return false;
}

// Eats the mouse press whose focus change a refused check undid; it is being delivered right
// now, so the filter ends with the current event at the latest.
class PressSwallower final : public QObject
{
public:
    explicit PressSwallower(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget == nullptr || widget->window() != m_window)
            return false;
        qApp->removeEventFilter(this);
        deleteLater();
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

FieldValidator::FieldValidator(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void FieldValidator::addField(QWidget *field, Check check)
{
    m_fields.push_back({ field, std::move(check) });
    // An editable combo box passes the focus on to its line edit: watch the whole field.
    field->installEventFilter(this);
    for (QWidget *child : field->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void FieldValidator::addBypass(QWidget *control)
{
    m_bypasses.emplace_back(control);
}

bool FieldValidator::recheckLastField()
{
    if (m_busy)
        return false;
    Field *field = fieldOf(m_lastField);
    return field == nullptr || runCheck(*field);
}

void FieldValidator::moveFocus(QWidget *target)
{
    const bool wasBusy = m_busy;
    m_busy = true;
    target->setFocus(Qt::OtherFocusReason);
    m_busy = wasBusy;
}

bool FieldValidator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    Field *field = fieldOf(watched);
    if (field == nullptr)
        return false;
    if (event->type() == QEvent::FocusIn)
        m_lastField = field->widget;
    else
        focusLeft(*field, static_cast<QFocusEvent *>(event)->reason());
    return false;
}

FieldValidator::Field *FieldValidator::fieldOf(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    for (Field &field : m_fields) {
        if (field.widget && isInside(widget, field.widget))
            return &field;
    }
    return nullptr;
}

bool FieldValidator::isBypass(const QWidget *widget) const
{
    for (const QPointer<QWidget> &bypass : m_bypasses) {
        if (bypass && isInside(widget, bypass))
            return true;
    }
    return false;
}

// Qt reports the focus change after it happened; the field to check is the one left, the
// control the focus went to is already the focus widget.
void FieldValidator::focusLeft(Field &field, int reason)
{
    if (m_busy || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || !m_window->isVisible())
        return;
    QWidget *next = QApplication::focusWidget();
    if (next == nullptr || next->window() != m_window || isInside(next, field.widget) || isBypass(next))
        return;
    if (!runCheck(field) && reason == Qt::MouseFocusReason)
        swallowPendingPress();
}

bool FieldValidator::runCheck(Field &field)
{
    m_busy = true;
    const bool accepted = field.check();
    if (!accepted && field.widget)
        field.widget->setFocus(Qt::OtherFocusReason);
    m_busy = false;
    return accepted;
}

void FieldValidator::swallowPendingPress()
{
    new PressSwallower(m_window);
}
