#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/ScopedInstall.h"
#include "tests/comm/idle_test_support.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtEventPump, processPendingRunsQueuedWorkAndDeliversDeferredDeletes)
{
    QtEventPump pump;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    // Handlers that run inside the pass ask for deletes too.
    QPointer<QObject> doomedByHandler = new QObject;
    QMetaObject::invokeMethod(
        qApp, [&] { doomedByHandler->deleteLater(); }, Qt::QueuedConnection);

    pump.processPending();

    EXPECT_TRUE(ran);
    EXPECT_TRUE(doomed.isNull());
    EXPECT_TRUE(doomedByHandler.isNull());
}

TEST(QtEventPump, waitHandlesEventsAsTheyArriveAndLastsItsTime)
{
    QtEventPump pump;
    qint64 handledAtNs = -1;
    QElapsedTimer clock;
    clock.start();
    // Due long before the wait's end, however late the loaded machine runs it: timers fire in the
    // order they are due.
    QTimer::singleShot(2, Qt::PreciseTimer, qApp, [&] { handledAtNs = clock.nsecsElapsed(); });

    pump.waitWithEvents(MdMain::idleWaitMs);

    const qint64 waitedNs = clock.nsecsElapsed();
    EXPECT_GE(handledAtNs, 0);
    EXPECT_GE(waitedNs, qint64 { MdMain::idleWaitMs } * 1000000);
    // Handled inside the wait, which went on after it.
    EXPECT_LT(handledAtNs, waitedNs);
}

TEST(QtEventPump, sleepHandlesNoEvent)
{
    QtEventPump pump;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);

    pump.sleep(MdMain::idleSleepMs);
    EXPECT_FALSE(ran);

    pump.processPending();
    EXPECT_TRUE(ran);
}

// A modal dialog opened by an event handler runs its own event loop; the idle loop stands
// still until the dialog is closed, so no pending command runs behind the dialog's back.
TEST(QtEventPump, noPassRunsWhileAModalDialogIsOpen)
{
    PassLog log;
    ScriptedTurns turns(log);
    RecordingWindow window(log);
    ScopedInstall<MainWindowServices> installedWindow(window);
    QtEventPump pump;
    MdMain main(pump, turns);

    QStringList seenWhileModal;
    int dialogTicks = 0;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            QDialog dialog;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                seenWhileModal = log.calls;
                if (++dialogTicks == 10)
                    dialog.accept();
            });
            tick.start(2);
            dialog.exec();
        },
        Qt::QueuedConnection);

    main.idleProcessing();
    main.idleProcessing();

    EXPECT_EQ(dialogTicks, 10);
    // While the dialog ran, the first pass was still inside its event step: nothing of a pass
    // had happened.
    EXPECT_TRUE(seenWhileModal.isEmpty()) << seenWhileModal.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(log.calls.count(QStringLiteral("command")), 2);
}
