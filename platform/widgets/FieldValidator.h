#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// Checks the fields of a dialog when the user leaves them, as desktop forms do. A field's check
// runs when the focus leaves it for another control of the same window, by Tab, a click or code;
// not when the window loses the activation (the check's own message box does that) and not when a
// popup such as a list opens. A check that refuses puts the focus back into its field, and the
// click that took the focus away reaches nothing, so a click on OK does not act on a refused
// field. Controls added as bypasses (Cancel) never cause a check; Escape and the close box move
// no focus and check nothing either. OK calls recheckLastField() before it acts, which covers
// Enter and a field the focus never left. The check shows its own message. GUI thread only.
class FieldValidator final : public QObject
{
public:
    // True when the field is accepted; the check may correct the field's text.
    using Check = std::function<bool()>;

    // window: the dialog whose fields are checked; it owns this object.
    explicit FieldValidator(QWidget *window);

    void addField(QWidget *field, Check check);
    void addBypass(QWidget *control);

    // Runs the check of the field that had the focus last; true when there is none or it
    // accepts. A refusal puts the focus back into that field.
    bool recheckLastField();

    // Moves the focus without checking the field it leaves.
    void moveFocus(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field
    {
        QPointer<QWidget> widget;
        Check check;
    };

    Field *fieldOf(QObject *watched);
    bool isBypass(const QWidget *widget) const;
    void focusLeft(Field &field, int reason);
    bool runCheck(Field &field);
    void swallowPendingPress();

    QWidget *m_window;
    std::vector<Field> m_fields;
    std::vector<QPointer<QWidget>> m_bypasses;
    QPointer<QWidget> m_lastField;
    bool m_busy = false;
};
