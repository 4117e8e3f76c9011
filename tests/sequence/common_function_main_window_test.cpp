/*
 * Checks what callers get from MainWindowServices::current() while no window is installed, and how
 * an installed window takes over the calls for the length of a scope.
 */
#include "platform/ScopedInstall.h"
#include "sequence/MainWindowServices.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class RecordingMainWindow final : public NullMainWindowServices
{
public:
    int enableSaveCalls = 0;
    QStringList pendingCommands;

    void EnableSave() override { ++enableSaveCalls; }
    void setPendingCommand(const QString &command) override { pendingCommands.append(command); }
};

} // namespace

TEST(MainWindowServices, nullInstanceKeepsFieldsAndIgnoresCalls)
{
    MainWindowServices &window = MainWindowServices::current();
    window.setNonmodalFindFormVisible(true);
    window.EnableSave();
    window.closeFindDialog();
    // Starts at 2 so that the check below can show that the null instance leaves the caller's
    // variable alone.
    int16_t representation = 2;
    window.setSequencesDisplayMode(representation);

    EXPECT_TRUE(window.nonmodalFindFormVisible());
    EXPECT_FALSE(window.projectModified());
    EXPECT_FALSE(window.mainLoopStarted());
    EXPECT_EQ(representation, 2);
}

TEST(MainWindowServices, installedWindowReceivesCallsUntilRemoved)
{
    // Declared outside the inner scope so that its records can still be read after it has been
    // uninstalled.
    RecordingMainWindow recorder;
    {
        ScopedInstall<MainWindowServices> installed(recorder);
        MainWindowServices::current().EnableSave();
        MainWindowServices::current().setPendingCommand(QStringLiteral("Find"));
    }
    MainWindowServices::current().EnableSave();

    EXPECT_EQ(recorder.enableSaveCalls, 1);
    EXPECT_EQ(recorder.pendingCommands, QStringList({ QStringLiteral("Find") }));
}
