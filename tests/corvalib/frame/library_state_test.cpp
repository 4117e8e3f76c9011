#include "corvalib/frame/library_state.h"

#include <gtest/gtest.h>

namespace {

int early = 0;
int late = 0;

void initialiseEarly()
{
    ++early;
}

void initialiseLate()
{
    ++late;
}

// Registered before anything calls into the library, as the library's modules are.
const bool earlyRegistered = corvalib::registerChannelTables(&initialiseEarly);

TEST(LibraryState, ChannelTablesAreInitialisedOncePerProcess)
{
    ASSERT_TRUE(earlyRegistered);
    EXPECT_EQ(early, 0) << "nothing runs before the first initialisation";
    corvalib::initChannelTables();
    corvalib::processAttach();
    corvalib::initChannelTables();
    EXPECT_EQ(early, 1);

    // A module whose registration comes after the initialisation gets its tables ready at once.
    EXPECT_TRUE(corvalib::registerChannelTables(&initialiseLate));
    EXPECT_EQ(late, 1);
    corvalib::initChannelTables();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 1);
}

} // namespace
