#include "comm/QtEventPump.h"

#include "sequence/Waits.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <thread>

void QtEventPump::processPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The program never runs exec(), so nothing else hands out the deletes that handlers
    // asked for with deleteLater().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtEventPump::waitWithEvents(int32_t milliseconds)
{
    Common_Function::waitForObjectsWithEvents(milliseconds);
}

void QtEventPump::sleep(int32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
