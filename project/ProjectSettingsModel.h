#pragma once

#include "comm/ClCommChannel.h"
#include "project/ProjectSettingsPortLists.h"
#include "project/settings/ProgramSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The project settings dialog without its widgets: what its controls hold, the checks of its
// fields, the rules that decide which controls apply, the channel lists that follow the ports and
// taps, and OK, which applies the settings to the project. The dialog (frmProjectSettings) shows
// `controls`, writes what the user changed back into it before it calls a member, and shows it
// again afterwards; tests call the members directly. Messages go through MessageBoxService with
// the title "Project Settings". GUI thread only.
class ProjectSettingsModel
{
public:
    enum Tab { communicationTab = 0, flowControlTab = 1, filterAliasTab = 2, tabCount = 3 };
    // The controls a check or OK can send the focus to.
    enum class Focus { none, channel1, channel2, commSpeed, parityErrorChar, flowControlRs485 };

    // What the controls show. List positions are -1 for no selection.
    struct Controls
    {
        int32_t commType = 0; // the selected mode option: 0 Send/Receive, 1 Monitoring
        QString channel1 = QStringLiteral("COM1");
        QString channel2 = QStringLiteral("COM1");
        QStringList channel1List;
        QStringList channel2List;
        QString commSpeed; // the baud field's text
        int32_t parity = -1; // ParityIndex
        QString parityErrorChar;
        int32_t dataBits = -1; // 0 to 3 for 5 to 8 data bits
        int32_t stopBits = -1;
        int32_t signalLevel = -1;
        int32_t flowControl = -1; // the selected flow option: 0, 1, 2, 3 or 6
        int32_t contentFilter = -1;
        QString alias1;
        QString alias2;
        int32_t tab = communicationTab;
    };

    // Which controls apply, from the mode, the scratch channels' types and the baud field.
    struct Flags
    {
        bool comPortSettingsApplicable = false;
        bool baudIsNone = false;
        bool tapInvolved = false;
        bool wtpInvolved = false;
        bool linePropertiesEnabled = false;
        bool flowControlEnabled = false;
    };

    struct OkResult
    {
        bool applied = false; // the dialog closes
        // When not applied: the tab and field of the last check that failed.
        int32_t tab = communicationTab;
        Focus focus = Focus::none;
    };

    static constexpr int32_t portListInterval = 4000; // ms between port list refreshes

    static const QStringList &parityEntries();
    static const QStringList &dataBitsEntries();
    static const QStringList &stopBitsEntries();
    static const QStringList &signalLevelEntries();
    static const QStringList &baudRateEntries(); // the 15 rates, "Custom Rate", "None"
    static const QStringList &parityErrorCharEntries();

    explicit ProjectSettingsModel(
        ProjectSettingsPortLists::Sources sources = ProjectSettingsPortLists::Sources::system());
    ~ProjectSettingsModel();

    Controls controls;
    // Runs before every message box: the dialog shows the controls, so that the box stands over
    // the corrected field and what runs under the box's own event loop (the port list refresh)
    // reads the corrected texts back, not the ones the check replaced.
    std::function<void()> beforeMessage;
    const Flags &flags() const { return m_flags; }
    const CommSettingsRecord &workingSettings() const { return m_working; }
    const ClCommChannel &scratchChannel(int channel) const { return channel == 1 ? m_scratch1 : m_scratch2; }
    bool monitoring() const { return controls.commType == 1; }

    // Takes the project's settings and content filter into the controls and lists the ports.
    void load();

    // The user chose a mode (0 Send/Receive, 1 Monitoring): the lists follow, the visible channel
    // fields are checked (a refusal shows its message but holds nothing).
    void selectMode(int32_t mode);
    void selectTab(int32_t tab);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, wrapping.
    void selectNextTab(bool backwards);

    // The checks run when a field is left; false when refused (after the message).
    // A channel field takes COM, TAP and WTP ports only, shown by their port names.
    bool checkChannelField(int channel);
    bool checkCommSpeed();
    bool checkParityErrorChar();
    void aliasLeft(int channel);

    // The user picked the entry now in field `channel`: a header picks the entry below it, a tap
    // port brings its partner into the other field; then the visible channel fields are checked.
    void channelPicked(int channel);
    // The user picked an entry of the baud list; "Custom Rate" empties the field for typing.
    void commSpeedPicked();

    // Scans ports and taps; the lists are rebuilt, keeping the fields' texts, only when the port
    // list text or a tap count changed. True when they were.
    bool refreshPortLists();

    void updateControlStates();

    // Checks every field again and the combination of channels and rate, asks about an unusual
    // rate and RS485 control, then stores the settings and the content filter in the project,
    // hands them to the channel objects, marks the project modified and saves them as the user's
    // communication settings.
    OkResult ok();

private:
    void rebuildPortLists();
    bool failMessage(const QString &text) const;
    bool confirmed(const QString &question) const;
    void storeIntoWorkingSettings(int32_t rate);

    ProjectSettingsPortLists::Sources m_sources;
    CommSettingsRecord m_working;
    ClCommChannel m_scratch1;
    ClCommChannel m_scratch2;
    Flags m_flags;
    QString m_portSignature;
    int32_t m_tapCount = 0;
    int32_t m_wtpPortCount = 0;
};
