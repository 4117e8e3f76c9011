/*
 * Checks how serial ports are listed as text and how that text becomes a table indexed by COM
 * number. The listing combines two sources: a tree of tty entries, built here in a temporary
 * folder and passed in as a path, and a port map file in the test's configuration folder, which
 * the listing finds by itself. Each port is one line ending in CR LF, and the table builder works
 * from those lines alone. The port map is therefore state outside the fake tree, and a test that
 * needs one must put it there before listing.
 */
#include "comm/modPortEnumeration.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/posix/PortMap.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sysfs tree of its own: class/tty entries whose device links point into devices/.
class FakeSysfs
{
public:
    FakeSysfs() { QDir(root.path()).mkpath(QStringLiteral("class/tty")); }

    QString classRoot() const { return root.filePath(QStringLiteral("class/tty")); }

    // A tty without a device (a virtual console or a pseudo-terminal).
    void addVirtual(const QString &name) { QDir(classRoot()).mkpath(name); }

    // A tty whose device is devicePath (below devices/), with optional attributes of the USB
    // device above it and of the tty itself.
    void addDevice(const QString &name, const QString &devicePath, const QString &usbDevice = {},
        const QString &product = {}, const QString &manufacturer = {}, const QString &type = {})
    {
        // The usbDevice folder must be an ancestor of devicePath, because only the folders along
        // devicePath are created and the attribute files below need theirs to exist. The listing
        // has to climb from the device to find them.
        QDir base(root.path());
        base.mkpath(QStringLiteral("devices/") + devicePath);
        const QString tty = classRoot() + QLatin1Char('/') + name;
        QDir().mkpath(tty);
        QFile::link(base.filePath(QStringLiteral("devices/") + devicePath), tty + QStringLiteral("/device"));
        if (!product.isEmpty())
            write(
                base.filePath(QStringLiteral("devices/") + usbDevice + QStringLiteral("/product")), product);
        if (!manufacturer.isEmpty())
            write(base.filePath(QStringLiteral("devices/") + usbDevice + QStringLiteral("/manufacturer")),
                manufacturer);
        if (!type.isEmpty())
            write(tty + QStringLiteral("/type"), type);
    }

    void addDriver(const QString &devicePath, const QString &driver)
    {
        // The device must have been added before, since the link is placed inside its folder. The
        // name shown for the driver is the last part of the link's target.
        QDir base(root.path());
        base.mkpath(QStringLiteral("bus/drivers/") + driver);
        QFile::link(base.filePath(QStringLiteral("bus/drivers/") + driver),
            base.filePath(QStringLiteral("devices/") + devicePath + QStringLiteral("/driver")));
    }

private:
    static void write(const QString &path, const QString &text)
    {
        // The assertion makes this a void function. The newline ends the attribute as in real
        // sysfs, and the listing must drop it, since the expected lines do not contain it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8() + "\n");
    }

    QTemporaryDir root;
};

void writePortMap(const std::string &text)
{
    QDir().mkpath(QString::fromStdString(tess::test::configHome()) + QStringLiteral("/Tessaline"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next listing. An existing map is replaced, not extended.
    std::ofstream(tess::test::configHome() + "/Tessaline/ports.conf") << text;
}

TEST(PortEnumeration, presentDevicesWithTheirDescriptions)
{
    FakeSysfs sysfs;
    sysfs.addDevice("ttyUSB0", "pci0/usb1/1-1/1-1:1.0/ttyUSB0", "pci0/usb1/1-1", "FT232R USB UART", "FTDI");
    sysfs.addDevice("ttyACM2", "pci0/usb1/1-2/1-2:1.0", "pci0/usb1/1-2", "Pico", "Raspberry Pi");
    sysfs.addDevice("ttyS0", "platform/serial8250", {}, {}, {}, "4");
    sysfs.addDriver("platform/serial8250", "serial8250");
    sysfs.addDevice("ttyS1", "platform/serial8250b", {}, {}, {}, "0"); // no UART at this address
    sysfs.addVirtual("tty0");
    sysfs.addVirtual("ptmx");

    // The number follows from the kind and index of the tty: ttyS0 is COM1, ttyUSB0 is COM33 and
    // ttyACM2 is COM67. The lines are in order of tty name, not of number. The entry of type 0 and
    // the two without a device are left out.
    EXPECT_EQ(modPortEnumeration::listAllPorts(sysfs.classRoot()).toStdString(),
        "COM67  (ttyACM2 - Raspberry Pi Pico)\r\n"
        "COM1  (ttyS0 - serial8250)\r\n"
        "COM33  (ttyUSB0 - FTDI FT232R USB UART)\r\n");
}

TEST(PortEnumeration, portMapEntriesComeAfterTheDevicesAndTakeTheirNumbers)
{
    FakeSysfs sysfs;
    sysfs.addDevice("ttyUSB1", "usb/1-1/1-1:1.0/ttyUSB1", "usb/1-1", "CP2102 USB to UART", "Silicon Labs");
    sysfs.addDevice("ttyUSB2", "usb/1-3/1-3:1.0/ttyUSB2", "usb/1-3", "USB Serial");

    int master = -1;
    int slave = -1;
    char slaveName[64] = {};
    // Provides a device path that really exists, which a map entry needs to be listed. Both ends
    // stay open until after the listing, because the slave's node disappears with its master.
    ASSERT_EQ(openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
    writePortMap("COM34=/dev/null\n"
                 "COM5="
        + std::string(slaveName)
        + "\n"
          "COM9=/dev/tessaline-missing\n");
    const QString pts = QString::fromLatin1(slaveName).mid(5);

    // ttyUSB1 would be COM34, but the map claims that number, so only ttyUSB2 remains of the
    // devices. The map entries follow in order of number, 5 before 34, although the file has them
    // the other way round.
    const QString expected = "COM35  (ttyUSB2 - USB Serial)\r\n"
                             "COM5  ("
        + pts + " - " + QString::fromLatin1(slaveName)
        + ")\r\n"
          "COM34  (null - /dev/null)\r\n";
    EXPECT_EQ(modPortEnumeration::listAllPorts(sysfs.classRoot()).toStdString(), expected.toStdString())
        << "COM34 belongs to the port map, a missing device is not listed";
    close(master);
    close(slave);
}

// A pipe as the port map would block the program at the listing (the settings dialog) and the
// library at the opening of a port: it is not read, and said once while it stays a pipe; the
// devices found are listed, but none opens, since the map may name others for their numbers.
TEST(PortEnumeration, aPortMapThatIsAPipeIsNotReadAndSaidOnce)
{
    FakeMessageBox boxes;
    const ScopedInstall<MessageBoxService> installed(boxes);
    FakeSysfs sysfs;
    sysfs.addDevice("ttyUSB0", "usb/1-1/1-1:1.0/ttyUSB0", "usb/1-1", "USB Serial");
    const std::string mapPath = tess::test::configHome() + "/Tessaline/ports.conf";
    const QString told = QStringLiteral("The port map %1 is not a regular file and is not read. The COM "
                                        "ports listed are those of the devices found; none of them opens "
                                        "until the port map can be read or is removed.")
                             .arg(QString::fromStdString(mapPath));
    QDir().mkpath(QString::fromStdString(tess::test::configHome()) + QStringLiteral("/Tessaline"));
    ASSERT_EQ(mkfifo(mapPath.c_str(), 0600), 0);

    for (int listing = 0; listing < 2; ++listing)
        EXPECT_EQ(modPortEnumeration::listAllPorts(sysfs.classRoot()).toStdString(),
            "COM33  (ttyUSB0 - USB Serial)\r\n");
    EXPECT_EQ(PortMap::devicePath(33), "") << "the library's open neither waits nor takes the device found";
    // Two listings ran, but one text is expected. Taking the texts also empties the list, so the
    // later check sees only what was said since.
    EXPECT_EQ(boxes.takeTexts(), QStringList { told });

    std::remove(mapPath.c_str());
    // A regular file in between ends the silence about the pipe. Its entry also takes COM33 away
    // from ttyUSB0.
    writePortMap("COM33=/dev/null\n");
    EXPECT_EQ(
        modPortEnumeration::listAllPorts(sysfs.classRoot()).toStdString(), "COM33  (null - /dev/null)\r\n");
    std::remove(mapPath.c_str());
    ASSERT_EQ(mkfifo(mapPath.c_str(), 0600), 0);
    modPortEnumeration::listAllPorts(sysfs.classRoot());
    EXPECT_EQ(boxes.takeTexts(), QStringList { told }) << "a pipe again is said again";
    std::remove(mapPath.c_str());
    // Lists once more with the pipe gone, so that the memory of having reported it does not reach
    // another test.
    modPortEnumeration::listAllPorts(sysfs.classRoot());
}

TEST(PortEnumeration, noSerialPortsGiveAnEmptyTextAndTable)
{
    FakeSysfs sysfs;
    sysfs.addVirtual("tty1");
    const QString text = modPortEnumeration::listAllPorts(sysfs.classRoot());
    EXPECT_TRUE(text.isEmpty());
    // Starts with a stale entry of the wrong size to show that the builder replaces the table's
    // contents. It has 257 entries so that COM256 can be its own index; entry 0 stays empty.
    modPortEnumeration::ComPortTable table { QStringLiteral("stale") };
    modPortEnumeration::buildComPortTable(text, table);
    ASSERT_EQ(table.size(), 257);
    for (const QString &entry : table)
        EXPECT_TRUE(entry.isEmpty());

    EXPECT_TRUE(modPortEnumeration::listAllPorts(QStringLiteral("/nonexistent/sys/class/tty")).isEmpty());
}

TEST(PortEnumeration, tableTakesNumberedLinesAndTheLastLineWins)
{
    modPortEnumeration::ComPortTable table;
    // The number is read from the start of the line and must lie between 1 and 256, so COM300 and
    // COM0 are dropped. The COM12 inside the parentheses is plain description and is kept.
    modPortEnumeration::buildComPortTable("COM1  (Serial0)\r\n"
                                          "COM7\r\n"
                                          "COM300  (too high)\r\n"
                                          "COM256  (last)\r\n"
                                          "COM12  (Communications Port (COM12))\r\n"
                                          "COM3  (USB Serial Port)\r\n"
                                          "COM3  (Standard USB Serial Port)\r\n"
                                          "no port here\r\n"
                                          "COM0  (zero)\r\n",
        table);
    ASSERT_EQ(table.size(), 257);
    EXPECT_EQ(table[1].toStdString(), "COM1  (Serial0)");
    EXPECT_TRUE(table[7].isEmpty()) << "a bare name has no blank behind its number";
    EXPECT_EQ(table[256].toStdString(), "COM256  (last)");
    EXPECT_EQ(table[12].toStdString(), "COM12  (Communications Port (COM12))");
    EXPECT_EQ(table[3].toStdString(), "COM3  (USB Serial Port)")
        << "the later line, with \"(Standard \" made \"(\"";
    EXPECT_TRUE(table[0].isEmpty());
    // Counting the filled entries catches a rejected line that landed at some other index. The
    // four are 1, 3, 12 and 256.
    int filled = 0;
    for (const QString &entry : table)
        filled += entry.isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 4);
}

} // namespace
