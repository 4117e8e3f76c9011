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
// record of the project's own file, the time of the change and the program ("about"), and a file
// "lock" that the program holds locked (flock) for as long as it lives. The system drops the lock
// of a program that ended in any way, so a copy whose lock is free was left behind. The recovery
// folder is made at the first copy; it and its parent are made 0700 and refused unless they are
// real folders of this user closed to others. The files are written atomically with mode 0600,
// and neither written nor read through a symbolic link: a link in a copy's folder is none of the
// program's, and a copy that holds one is never opened. No GUI; GUI thread only.
class RecoveryStore
{
public:
    // What a copy is of: the project's folder and name (both empty: an untitled project), when
    // the last change it holds was made, and the program that made it.
    struct About
    {
        QString projectFolder;
        QString projectName;
        QDateTime changed;
        // The process number of the program and when it started; 0 and invalid where unknown.
        qint64 programId = 0;
        QDateTime programStarted;
        // False for a side record longer than any the program writes: its texts are cut.
        bool readWhole = true;

        // Whether folder and name can be the project's own files: read whole, an absolute folder
        // and a plain file name, each of a length the file system takes.
        bool namesProjectFile() const;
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
        // The first file in the copy's folder that is a symbolic link or anything but a regular
        // file; empty when there is none. Such a copy is not to be opened.
        QString foreignFile() const { return m_foreignFile; }

    private:
        friend class RecoveryStore;
        LeftCopy(QString folder, About about, QString foreignFile, int lock);

        QString m_folder;
        About m_about;
        QString m_foreignFile;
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
    // The longest side record read; a record the program writes is far shorter.
    static constexpr qsizetype aboutLimit = 16 * 1024;

    // Writes this program's copy (the notes file only when notes is not empty), making its folder
    // at the first write. Returns why that failed, or an empty text.
    QString write(const QByteArray &project, const QByteArray &notes, const About &about);
    // Removes this program's copy; nothing when it has none.
    void remove();
    // The folder of this program's copy, ending in "/"; empty when it has none.
    QString copyFolder() const { return m_folder; }

    // The copies left by programs that no longer run, the oldest change first, each now locked by
    // the object returned. Copies of running programs are not touched; a folder without a project
    // file (a program killed while it made its copy) holds nothing and is removed. Without a
    // recovery folder there is none, and none is made.
    static std::vector<LeftCopy> leftCopies();
    // Removes a left copy: its whole folder, whatever it holds, never following a link in it. False
    // when not all of it could be removed; the copy then stays whole enough to be found again.
    [[nodiscard]] static bool discard(LeftCopy copy);
    // A left copy becomes this program's copy, in place of the one it had.
    void adopt(LeftCopy copy);

private:
    QString makeCopyFolder();

    QString m_folder;
    int m_lock = -1;
};
