#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace tess::test {

// Acts on the modal dialog of the given object name as the user would, once, as soon as it is
// the active modal window (so from inside its modal loop). The timer keeps looking until then.
class ModalAnswer
{
public:
    ModalAnswer(const QString &objectName, std::function<void(QDialog &)> act)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, objectName, act] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != objectName)
                return;
            m_poll.stop();
            m_answered = true;
            act(*dialog);
        });
        m_poll.start(5);
    }

    bool answered() const { return m_answered; }

private:
    QTimer m_poll;
    bool m_answered = false;
};

} // namespace tess::test
