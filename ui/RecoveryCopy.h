#pragma once

#include "project/RecoveryStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class frmMain;

// Keeps a recovery copy (RecoveryStore) of the main window's project while it is modified, so that
// an end the user did not choose (a crash, a kill, the session's end) loses none of the changes.
// The copy is written a short while after the last change, and at the latest a while after the
// first change not yet in it, from the GUI thread's event processing; it goes when the user settles
// the changes and stays when the program ends otherwise. Writing it changes nothing of the project,
// its name, the recent-projects list or its modified state; a failure is told once in the status
// bar, never in a box. GUI thread only.
class RecoveryCopy final : public QObject
{
public:
    static constexpr int waitMs = 2000;
    static constexpr int longestWaitMs = 10000;

    explicit RecoveryCopy(frmMain &window);
    ~RecoveryCopy() override;

    // For an end that gives the project up: writes what the copy does not hold yet. The copy's
    // folder (no closing separator), or an empty text when there is no copy.
    QString keep();

    // At start-up: one question for each copy that a program which no longer runs left behind,
    // the oldest change first, naming the time of the change and the program. Yes opens it as the
    // modified project it was, under its own name, and it becomes this program's copy; No deletes
    // it; Cancel leaves it for the next start. A copy holding a link or another special file is
    // never opened, and a copy the reader refuses is not opened: the question for either offers to
    // delete it or leave it. True when one was opened (the rest are left for the next start).
    bool offerLeftCopies();

private:
    void changed();
    void settled();
    void write();
    void tellFailure(const QString &reason);

    QPointer<frmMain> m_window;
    RecoveryStore m_store;
    QTimer m_wait;
    // Since the first change that the copy does not hold; invalid while it holds them all.
    QElapsedTimer m_unwrittenSince;
    QDateTime m_lastChange;
    // When this program started, which tells its copies from another program's.
    const QDateTime m_started;
    bool m_failureTold = false;
};
