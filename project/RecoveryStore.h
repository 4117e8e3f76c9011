#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// Recovery copies of modified projects, so that a program that ends without the user settling
// the project's changes (a crash, a kill, a power cut, the session's end) does not lose them.
//
// Each running program has at most one copy: a folder "PID-RANDOM" in the recovery folder
// ($XDG_STATE_HOME/tessaline/recovery, else ~/.local/state/tessaline/recovery) that holds the
// project file and its notes file as Save writes them ("project.ptp", "project.ptn"), a side
// record of the project's own file and the time ("about"), and a file "lock" that the program
// holds locked (flock) for as long as it lives. The system drops the lock of a program that
// ended in any way, so a copy whose lock is free was left behind. The recovery folder and its
// parent are made 0700 and refused unless they are real folders of this user closed to others;
// the files are written atomically with mode 0600. No GUI; GUI thread only.
class RecoveryStore
{
public:
    // What a copy is of: the project's folder and name (both empty: an untitled project) and when
    // the copy was written.
    struct About
    {
        QString projectFolder;
        QString projectName;
        QDateTime written;
    };

    // A copy that a program which no longer runs left behind, held locked by this object (and so
    // offered to no other program) until it is discarded, adopted or destroyed.
    class LeftCopy
    {
    public:
        LeftCopy(LeftCopy &&other) noexcept;
        LeftCopy &operator=(LeftCopy &&other) noexcept;
        ~LeftCopy();
        LeftCopy(const LeftCopy &) = delete;
        LeftCopy &operator=(const LeftCopy &) = delete;

        // The copy's folder, ending in "/".
        QString folder() const { return m_folder; }
        const About &about() const { return m_about; }

    private:
        friend class RecoveryStore;
        LeftCopy(QString folder, About about, int lock);

        QString m_folder;
        About m_about;
        int m_lock = -1;
    };

    // The name of the project file (and the notes file) in a copy's folder, without ending.
    static const QString projectFileName;

    RecoveryStore() = default;
    // The lock is released; the copy stays, for the next start-up to offer.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    static QString recoveryFolder();
    // Makes the recovery folder where it is missing; true when it and its parent may be trusted.
    static bool recoveryFolderPrivate();

    // Writes this program's copy (the notes file only when notes is not empty), making its folder
    // at the first write. Returns why that failed, or an empty text.
    QString write(const QByteArray &project, const QByteArray &notes, const About &about);
    // Removes this program's copy; nothing when it has none.
    void remove();
    // The folder of this program's copy, ending in "/"; empty when it has none.
    QString copyFolder() const { return m_folder; }

    // The copies left by programs that no longer run, the oldest first, each now locked by the
    // object returned. Copies of running programs are not touched; a folder without a project file
    // (a program killed while it made its copy) holds nothing and is removed.
    static std::vector<LeftCopy> leftCopies();
    // Removes a left copy.
    static void discard(LeftCopy copy);
    // A left copy becomes this program's copy, in place of the one it had.
    void adopt(LeftCopy copy);

private:
    QString makeCopyFolder();

    QString m_folder;
    int m_lock = -1;
};
