#pragma once

#include "comm/MdCommunication.h"
#include "platform/ColorPickerService.h"
#include "platform/MessageBoxService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeColorPicker.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modShortcutManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace optionstest {

inline const QString defaultShortcuts = QStringLiteral("10,3,13,n,13,2,13,r,");

// The user settings of a program start with the default shortcut table, scripted message and
// colour dialogs, and an engine whose display-overload flag OK clears.
class OptionsTest : public ::testing::Test
{
protected:
    OptionsTest() { resetShortcuts(); }
    ~OptionsTest() override { resetShortcuts(); }

    static void resetShortcuts()
    {
        modShortcutManagement::shortcutsFromString(
            defaultShortcuts, modShortcutManagement::controlCharShortcutTable());
    }

    QStringList takeMessages() { return messages.takeTexts(); }

    static std::optional<QString> stored(const char *section, const char *key)
    {
        return SettingsStore::user().value(QLatin1String(section), QLatin1String(key));
    }

    template <typename W = QWidget> static W *control(QWidget &dialog, const QString &name)
    {
        W *widget = dialog.findChild<W *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Only the page of the selected tab takes input: selects the tab of the control's page.
    static void selectPageOf(QWidget &dialog, QWidget *widget)
    {
        for (QWidget *page = widget; page != nullptr; page = page->parentWidget()) {
            if (page->objectName().startsWith(QLatin1String("picOptions_"))) {
                const int tab = page->objectName().mid(11).toInt();
                dialog.findChild<QTabBar *>(QStringLiteral("tbsOptions"))->setCurrentIndex(tab);
                return;
            }
        }
    }

    // Clicks a button as the user would: on its page.
    static void click(QWidget &dialog, const QString &name)
    {
        auto *button = control<QAbstractButton>(dialog, name);
        selectPageOf(dialog, button);
        button->click();
    }

    tess::test::ScopedUserSettings userSettings;
    FakeMessageBox messages;
    ScopedInstall<MessageBoxService> installedMessages { messages };
    FakeColorPicker colors;
    ScopedInstall<ColorPickerService> installedColors { colors };
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
};

} // namespace optionstest
