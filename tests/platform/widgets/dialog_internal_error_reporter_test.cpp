#include "platform/widgets/DialogInternalErrorReporter.h"

#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "sequence/InternalError.h"
#include "sequence/OsVersion.h"

#include <gtest/gtest.h>

using namespace Common_Function;

TEST(DialogInternalErrorReporter, showsReportAndSystemInModalBox)
{
    FakeMessageBox box;
    ScopedInstall<MessageBoxService> boxInstalled(box);
    DialogInternalErrorReporter dialog;
    ScopedInstall<InternalErrorReporter> reporterInstalled(dialog);

    EXPECT_THROW(raiseInternalError(
                     1002, QStringLiteral("Illegal project file version"), QStringLiteral("modProject")),
        InternalErrorException);

    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_TRUE(box.shown[0].text.contains(QStringLiteral(
        "Tessaline V0.1.0\r\nInternal error 1002 in module modProject\r\nIllegal project file version")));
    EXPECT_TRUE(box.shown[0].text.contains(osVersionText()));
}
