// Listing the FTDI devices and sorting them into tap and accessory ports, on the simulated D2XX
// library.

#include "comm/FtdiListDevicesBinding.h"
#include "comm/modFTDISupport.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"
#include "tests/common/test_environment.h"
#include "tests/sim/sim_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Fixture that points the FTDI listing code at the simulated library. The results are static
// members of modFTDISupport, so they outlast a test, and each test runs its own scan or query
// before it looks at them.
class FtdiListing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable has to be in place before the binding is reset, so that the listing calls
        // after the reset work with the simulator and not with a library chosen earlier.
        setenv("TESSALINE_D2XX_LIBRARY", (tess::test::binaryDir() + "/libftd2xx_sim.so").c_str(), 1);
        FtdiListDevicesBinding::reset();
        simFtReset();
    }
    // Drops the simulator again, because the binding is shared by the whole process and would
    // otherwise carry over into tests outside this fixture.
    void TearDown() override { FtdiListDevicesBinding::reset(); }

    // One test writes Tweaks into SettingsStore::user(), so the settings are scoped to a single
    // test.
    tess::test::ScopedUserSettings settings;
};

using Indices = QList<int32_t>;

TEST_F(FtdiListing, devicesAreSortedIntoTapHalvesAndAccessoryPorts)
{
    // The order of adding gives the device index: the tap halves become 0 and 1, the accessory 2.
    simFtAddDevice("Dual RS232 A", "FT5X1A");
    simFtAddDevice("Dual RS232 B", "FT5X1B");
    simFtAddAccessory("FT245R USB FIFO", "KT000001");

    EXPECT_EQ(modFTDISupport::scanTaps(), 1);
    EXPECT_EQ(modFTDISupport::deviceCount, 3);
    EXPECT_EQ(modFTDISupport::deviceDescriptions,
        QStringList({ "Dual RS232 A", "Dual RS232 B", "FT245R USB FIFO" }));
    EXPECT_EQ(modFTDISupport::deviceSerials, QStringList({ "FT5X1A", "FT5X1B", "KT000001" }));
    EXPECT_EQ(modFTDISupport::tapAIndices, Indices({ 0 }));
    EXPECT_EQ(modFTDISupport::tapBIndices, Indices({ 1 }));
    // One accessory device yields two port numbers, twice its index and the one after it: index 2
    // gives 4 and 5.
    EXPECT_EQ(modFTDISupport::wtpPortNumbers, Indices({ 4, 5 }));
    EXPECT_EQ(modFTDISupport::wtpPortCount, 2);
    // The scan ends with a serial number query that succeeded. Status 0 has an empty text, so just
    // the operation and its separating space remain.
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "GetFTDeviceSerialNo ");
}

TEST_F(FtdiListing, onlyCompleteTapsCountAndEveryDescriptionMatchesExactly)
{
    // Two A halves and one B half make one complete tap. The last two devices differ from the A
    // description by case and by a trailing space, and must land in no list.
    simFtAddDevice("Dual RS232 A", "1");
    simFtAddDevice("Dual RS232 B", "2");
    simFtAddDevice("Dual RS232 A", "3");
    simFtAddDevice("dual rs232 a", "4");
    simFtAddDevice("Dual RS232 A ", "5");

    EXPECT_EQ(modFTDISupport::scanTaps(), 1);
    EXPECT_EQ(modFTDISupport::tapACount, 2);
    EXPECT_EQ(modFTDISupport::tapAIndices, Indices({ 0, 2 }));
    EXPECT_EQ(modFTDISupport::tapBIndices, Indices({ 1 }));
    EXPECT_EQ(modFTDISupport::wtpPortCount, 0);
}

TEST_F(FtdiListing, tweakedDescriptionsDecideAndADeviceMatchesOneListAtMost)
{
    // Both halves now have the same description. The A list takes such a device first and B stays
    // empty, so two devices still make no tap.
    SettingsStore::user().setValue("Tweaks", "FTDITapDescriptionB", "Dual RS232 A");
    SettingsStore::user().setValue("Tweaks", "FTDITapDescriptionKestro", "Tap Accessory");
    simFtAddDevice("Dual RS232 A", "1");
    simFtAddDevice("Dual RS232 A", "2");
    simFtAddAccessory("Tap Accessory", "3");
    simFtAddAccessory("FT245R USB FIFO", "4");

    EXPECT_EQ(modFTDISupport::scanTaps(), 0);
    EXPECT_EQ(modFTDISupport::tapAIndices, Indices({ 0, 1 }));
    EXPECT_TRUE(modFTDISupport::tapBIndices.isEmpty());
    // Only index 2 carries the tweaked accessory description. The former default at index 3 would
    // have added 6 and 7.
    EXPECT_EQ(modFTDISupport::wtpPortNumbers, Indices({ 4, 5 }));
}

TEST_F(FtdiListing, aScanWithoutDevicesEmptiesEveryList)
{
    const int a = simFtAddDevice("Dual RS232 A", "1");
    const int b = simFtAddDevice("Dual RS232 B", "2");
    const int k = simFtAddAccessory("FT245R USB FIFO", "3");
    // The first scan has to fill the lists, otherwise finding them empty later would prove
    // nothing.
    ASSERT_EQ(modFTDISupport::scanTaps(), 1);
    for (int id : { a, b, k })
        simFtUnplug(id);

    EXPECT_EQ(modFTDISupport::scanTaps(), 0);
    EXPECT_EQ(modFTDISupport::deviceCount, 0);
    EXPECT_TRUE(modFTDISupport::deviceDescriptions.isEmpty());
    EXPECT_TRUE(modFTDISupport::deviceSerials.isEmpty());
    EXPECT_TRUE(modFTDISupport::tapAIndices.isEmpty());
    EXPECT_TRUE(modFTDISupport::tapBIndices.isEmpty());
    EXPECT_TRUE(modFTDISupport::wtpPortNumbers.isEmpty());
    EXPECT_EQ(modFTDISupport::tapCount, 0);
    EXPECT_EQ(modFTDISupport::wtpPortCount, 0);
}

TEST_F(FtdiListing, listingFailuresAreNamedWithTheirOperation)
{
    simFtAddDevice("Dual RS232 A", "1");
    // Makes the listing call answer status 4. The count is then 0 although one device is present.
    simFtFailNext("FT_ListDevices", 4, 1);
    EXPECT_EQ(modFTDISupport::GetFTDeviceCount(), 0);
    EXPECT_EQ(modFTDISupport::lastFTStatus, 4);
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "GetFTDeviceCount General IO Error");

    // Index 3 is beyond the single device. The description query returns the error text itself,
    // while the serial number query returns an empty string and leaves the error in
    // lastFTStatusText.
    EXPECT_EQ(modFTDISupport::GetFTDeviceDescription(3), "GetFTDeviceDescription Device Not Found")
        << "a failed description matches no tap description";
    EXPECT_EQ(modFTDISupport::GetFTDeviceSerialNo(3), "");
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "GetFTDeviceSerialNo Device Not Found");
}

TEST_F(FtdiListing, statusNumbersHaveTheirTexts)
{
    // Covers both ends of the known range, the numbers just outside it (-1 and 19), which have no
    // text, and 10001, which stands for the missing driver.
    const std::pair<int32_t, const char *> cases[] = {
        { 0, "" },
        { 1, "Invalid Handle" },
        { 2, "Device Not Found" },
        { 8, "Device not opened for Erase" },
        { 15, "EEPROM not programmed" },
        { 16, "Invalid Arguments" },
        { 17, "not supported" },
        { 18, "other error" },
        { 19, "" },
        { -1, "" },
        { 10001, "no FTDI drivers installed" },
    };
    for (const auto &[status, text] : cases)
        EXPECT_EQ(modFTDISupport::ftStatusText(status), QString(text)) << status;
    modFTDISupport::setLastFTStatus("Probe", 0);
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "Probe ");
}

// A plain test without the fixture, since the fixture's SetUp would select the simulator. It names
// a library file that is not there and resets the binding to make that take effect.
TEST(FtdiListingWithoutDriver, everyListingCallReportsMissingDrivers)
{
    setenv("TESSALINE_D2XX_LIBRARY", (tess::test::binaryDir() + "/libftd2xx_missing.so").c_str(), 1);
    FtdiListDevicesBinding::reset();
    EXPECT_EQ(modFTDISupport::scanTaps(), 0);
    // With a count of 0 there is no device to query, so the text of the failed count is still the
    // last one.
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "GetFTDeviceCount no FTDI drivers installed");
    // Unlike an index that is not found, a missing driver gives an empty description and not the
    // error text.
    EXPECT_EQ(modFTDISupport::GetFTDeviceDescription(0), "");
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "GetFTDeviceDescription no FTDI drivers installed");
    EXPECT_EQ(modFTDISupport::GetFTDeviceSerialNo(0), "");
    EXPECT_EQ(modFTDISupport::lastFTStatusText, "GetFTDeviceSerialNo no FTDI drivers installed");
}

} // namespace
