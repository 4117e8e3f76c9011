/*
 * Checks how single settings are read and saved, either in the user's settings file or, while
 * settingsXmlMode is on, in the shared string settingsXmlText. The fixture picks the target:
 * StoreSettings and BoolSettings work on the file, OptionsText on the text. Cases save through
 * ProgramSettings and then read back through it, or look at the raw text or at a SettingsStore
 * opened anew on the file. The last group hands strings of its own to the element functions and
 * needs no fixture.
 */
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Runs a block with the primitives writing into the options text, as the configuration
// summary's build does.
class OptionsText : public testing::Test
{
protected:
    // Text and mode outlive a case, so what an earlier case wrote has to go first; the comparisons
    // of the whole text would otherwise find its sections too.
    void SetUp() override
    {
        ProgramSettings::settingsXmlText.clear();
        ProgramSettings::settingsXmlMode = true;
    }
    // With the mode left on, a later case of this process that expects the settings file would
    // write into the text instead.
    void TearDown() override { ProgramSettings::settingsXmlMode = false; }

    tess::test::ScopedUserSettings settings;
};

// The settings file of a program start at both ends of every case.
class StoreSettings : public testing::Test
{
    tess::test::ScopedUserSettings settings;
};

class BoolSettings : public StoreSettings
{
};

} // namespace

TEST_F(BoolSettings, storedWordsReadAsTheirBooleanOrTheDefault)
{
    // Words count in three languages, in any letter case and with blanks around them, and numbers
    // count as true unless zero. A text that is neither, such as "yes" or an empty one, must give
    // the default, so both appear with either default.
    const struct
    {
        const char *stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        { "TRUE", false, true },
        { "-1", false, true },
        { "2.5", false, true },
        { "wahr", false, true },
        { "VRAI", false, true },
        { "False", true, false },
        { "0", true, false },
        { " FAUX ", true, false },
        { "Falsch", true, false },
        { "yes", true, true },
        { "yes", false, false },
        { "", true, true },
        { "", false, false },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(ProgramSettings::saveSettingValue(
            QStringLiteral("Stamp"), QStringLiteral("Date"), QString::fromUtf8(c.stored)));
        EXPECT_EQ(
            ProgramSettings::getBoolSetting(QStringLiteral("Stamp"), QStringLiteral("Date"), c.defaultValue),
            c.expected)
            << '"' << c.stored << "\" with default " << c.defaultValue;
    }
    // A key that was not saved gives the default in the same way as an unknown word.
    EXPECT_TRUE(ProgramSettings::getBoolSetting(QStringLiteral("Stamp"), QStringLiteral("Missing"), true));
    EXPECT_FALSE(ProgramSettings::getBoolSetting(QStringLiteral("Stamp"), QStringLiteral("Missing"), false));
}

TEST_F(StoreSettings, primitivesReadAndWriteTheUserFile)
{
    EXPECT_EQ(ProgramSettings::getSettingValue(
                  QStringLiteral("Recent"), QStringLiteral("RecentProject1"), QStringLiteral("none")),
        QStringLiteral("none"));
    ASSERT_TRUE(ProgramSettings::saveSettingValue(
        QStringLiteral("Recent"), QStringLiteral("RecentProject1"), QStringLiteral("/w/B")));
    ASSERT_TRUE(ProgramSettings::saveSettingValue(
        QStringLiteral("Recent"), QStringLiteral("RecentProject2"), QStringLiteral("/w/A")));
    ASSERT_TRUE(ProgramSettings::saveBoolSetting(QStringLiteral("Expert"), QStringLiteral("Flag"), true));

    const QList<QPair<QString, QString>> expected
        = { { QStringLiteral("RecentProject1"), QStringLiteral("/w/B") },
              { QStringLiteral("RecentProject2"), QStringLiteral("/w/A") } };
    // The section is asked for in another letter case, and its pairs come in the order they were
    // saved, not sorted by value.
    EXPECT_EQ(ProgramSettings::listSettingSection(QStringLiteral("recent")), expected);
    // A second store on the same path shows that the values reached the file and are not just held
    // in memory.
    SettingsStore reread(SettingsStore::userFilePath());
    EXPECT_EQ(reread.value(QStringLiteral("Expert"), QStringLiteral("Flag")), QStringLiteral("true"));
    EXPECT_EQ(
        reread.value(QStringLiteral("Recent"), QStringLiteral("RecentProject2")), QStringLiteral("/w/A"));
}

TEST_F(StoreSettings, aWriteTheStoreRefusesIsReportedToTheCaller)
{
    // A line feed inside the value would split the entry into two lines of the file. The save
    // returns false, and the read after it still gives the default, so no part of the value was
    // kept.
    EXPECT_FALSE(ProgramSettings::saveSettingValue(
        QStringLiteral("Settings"), QStringLiteral("LogBaseFilePath"), QStringLiteral("a\nb")));
    EXPECT_EQ(ProgramSettings::getSettingValue(
                  QStringLiteral("Settings"), QStringLiteral("LogBaseFilePath"), QStringLiteral("default")),
        QStringLiteral("default"));
}

TEST_F(OptionsText, twoKeysOfOneSectionNestUnderTheRootAndOptions)
{
    ProgramSettings::saveSettingValue(
        QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("16777215"));
    ProgramSettings::saveSettingValue(
        QStringLiteral("Colors"), QStringLiteral("CmtTextColor"), QStringLiteral("426244"));

    // Line ends follow closing tags only: an opening tag is followed directly by what it holds.
    // The second key joins the Colors element that is already there.
    EXPECT_EQ(ProgramSettings::settingsXmlText,
        QStringLiteral("<Tessaline><Options><Colors><DispBack>16777215</DispBack>") + crlf
            + QStringLiteral("<CmtTextColor>426244</CmtTextColor>") + crlf + QStringLiteral("</Colors>")
            + crlf + QStringLiteral("</Options>") + crlf + QStringLiteral("</Tessaline>") + crlf);
}

TEST_F(OptionsText, theLastWrittenSectionAndKeyMoveToTheEnd)
{
    ProgramSettings::saveSettingValue(
        QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("1"));
    ProgramSettings::saveSettingValue(
        QStringLiteral("TextSetup"), QStringLiteral("DispFontSize"), QStringLiteral("2"));
    ProgramSettings::saveSettingValue(
        QStringLiteral("Colors"), QStringLiteral("CmtTextColor"), QStringLiteral("3"));

    // Colors was written first, but its second save puts it behind TextSetup. Within it the older
    // key stays ahead of the new one, and the root and Options are still there once, not wrapped a
    // second time.
    const QString &text = ProgramSettings::settingsXmlText;
    EXPECT_LT(text.indexOf(QStringLiteral("<TextSetup>")), text.indexOf(QStringLiteral("<Colors>")));
    EXPECT_LT(text.indexOf(QStringLiteral("<DispBack>")), text.indexOf(QStringLiteral("<CmtTextColor>")));
    EXPECT_EQ(text.count(QStringLiteral("<Tessaline>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<Options>")), 1);
}

TEST_F(OptionsText, keysLoseTheirBlanksInTheTextButNotInTheStore)
{
    ProgramSettings::saveSettingValue(
        QStringLiteral("TextSetup"), QStringLiteral("CommDisplayModeEnabled 1"), QStringLiteral("0"));

    // An element name cannot hold a blank, so "CommDisplayModeEnabled 1" becomes
    // CommDisplayModeEnabled1. Reading with the blank still finds it.
    EXPECT_TRUE(ProgramSettings::settingsXmlText.contains(QStringLiteral("<CommDisplayModeEnabled1>0<")));
    EXPECT_EQ(ProgramSettings::getSettingValue(QStringLiteral("TextSetup"),
                  QStringLiteral("CommDisplayModeEnabled 1"), QStringLiteral("x")),
        QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(SettingsStore::userFilePath()));

    // With the mode off the same call goes to the file, where the key keeps its blank.
    ProgramSettings::settingsXmlMode = false;
    ASSERT_TRUE(ProgramSettings::saveSettingValue(
        QStringLiteral("TextSetup"), QStringLiteral("CommDisplayModeEnabled 1"), QStringLiteral("1")));
    EXPECT_EQ(
        SettingsStore(SettingsStore::userFilePath()).entries(QStringLiteral("TextSetup")).value(0).first,
        QStringLiteral("CommDisplayModeEnabled 1"));
}

TEST_F(OptionsText, missingOrEmptyElementsReadAsTheDefault)
{
    ProgramSettings::saveSettingValue(
        QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("1"));
    ProgramSettings::saveSettingValue(
        QStringLiteral("Settings"), QStringLiteral("Date"), QStringLiteral("true"));
    ProgramSettings::saveSettingValue(QStringLiteral("Stamp"), QStringLiteral("Time"), QString());
    const QString before = ProgramSettings::settingsXmlText;

    const QString dflt = QStringLiteral("default");
    // Date exists, but under Settings, so a search that ignored the section would wrongly give
    // "true" here.
    EXPECT_EQ(ProgramSettings::getSettingValue(QStringLiteral("Stamp"), QStringLiteral("Date"), dflt), dflt);
    EXPECT_EQ(ProgramSettings::getSettingValue(QStringLiteral("Stamp"), QStringLiteral("Time"), dflt), dflt);
    EXPECT_EQ(ProgramSettings::getSettingValue(QStringLiteral("Colors"), QStringLiteral("DispBack"), dflt),
        QStringLiteral("1"));
    // Taking an element cuts it out of the string it is given, so this makes sure that reads leave
    // the shared text whole.
    EXPECT_EQ(ProgramSettings::settingsXmlText, before);
}

TEST(OptionsTextElements, takingAnElementRemovesItAndItsLineEndOnly)
{
    const QString a = QStringLiteral("<A><X>1</X>") + crlf + QStringLiteral("</A>") + crlf;
    const QString b = QStringLiteral("<B>two</B>") + crlf;

    QString text = a + b;
    EXPECT_EQ(ProgramSettings::xmlTakeElement(text, QStringLiteral("B"), 1), QStringLiteral("two"));
    EXPECT_EQ(text, a);

    text = a + b;
    // An empty name takes the first element whatever it is called, here A with the line end inside
    // it.
    EXPECT_EQ(ProgramSettings::xmlTakeElement(text, QString(), 1), QStringLiteral("<X>1</X>") + crlf);
    EXPECT_EQ(text, b);

    text = a + b;
    // X lies inside A and is not found from outside, so the text stays as it was.
    EXPECT_EQ(ProgramSettings::xmlTakeElement(text, QStringLiteral("X"), 1), QString());
    EXPECT_EQ(text, a + b);
}

TEST(OptionsTextElements, unbalancedOrTooDeepTextReadsAsNotThere)
{
    QString unbalanced = QStringLiteral("<A><B>x</A>");
    EXPECT_EQ(ProgramSettings::xmlTakeElement(unbalanced, QStringLiteral("A"), 1), QString());

    // The tags are balanced, 22 levels within Top, so only the depth can make this read as empty.
    QString nested = QStringLiteral("v");
    for (int level = 0; level < 22; ++level)
        nested = QStringLiteral("<E%1>").arg(level) + nested + QStringLiteral("</E%1>").arg(level);
    QString deep = QStringLiteral("<Top>") + nested + QStringLiteral("</Top>");
    EXPECT_EQ(ProgramSettings::xmlTakeElement(deep, QStringLiteral("Top"), 1), QString());

    QString name;
    // The first tag is a closing one and the second has no end, so the result is 0 and the name
    // stays empty.
    EXPECT_EQ(ProgramSettings::xmlFindOpenTag(QStringLiteral("</A><B"), name, 1), 0);
    EXPECT_TRUE(name.isEmpty());
    // Places count from 1: the tag ends at the fifth character, and 6 is the place after it.
    EXPECT_EQ(ProgramSettings::xmlFindOpenTag(QStringLiteral("x<Ab>y"), name, 1), 6);
    EXPECT_EQ(name, QStringLiteral("Ab"));
}
