#pragma once

// What the notes benchmarks share: the program's main window over a fresh engine, with boxes
// answered by a fake, and the timing of one phase at a time.

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>

namespace notes_bench {

struct Program
{
    tess::test::ScopedUserSettings userSettings;
    QtEventPump pump;
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    MdMain main { pump, communication };
    ScopedInstall<MdMain> installedMain { main };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    QTemporaryDir folder;

    Program()
    {
        communication.createChannelObjects();
        modSequenceManagement::allocateSequenceLists();
    }

    // The main window loaded and shown with a new project saved as name in the folder; nullptr
    // when the project could not be saved.
    frmMain *savedNewProject(ProgramWindows &windows, const QString &name)
    {
        windows.loadMainWindow();
        windows.newProject();
        frmMain &window = *windows.mainWindow();
        window.resize(1000, 700);
        drawn(window);
        int16_t version = 0;
        window.EnableSave();
        return ProgramSettings::saveProjectFile(folder.path() + QLatin1Char('/'), name, version) ? &window
                                                                                                 : nullptr;
    }

    // Draws the box and everything else pending.
    static void drawn(frmMain &window)
    {
        QCoreApplication::processEvents();
        window.rtfDoc()->viewport()->repaint();
        QCoreApplication::processEvents();
    }
};

inline double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Each size once: the slow shapes took minutes.
inline void onceEach(
    benchmark::internal::Benchmark *benchmark, std::initializer_list<int64_t> sizes, benchmark::TimeUnit unit)
{
    for (const int64_t size : sizes)
        benchmark->Arg(size);
    benchmark->Iterations(1)->UseManualTime()->Unit(unit);
}

} // namespace notes_bench
