/*
 * Starts the application: creates the QApplication, installs the services and hands the remaining
 * command line to ProgramMain::run(), whose result is the exit code. When screenshots are
 * requested, it first registers a named factory for each dialog to be pictured, with one entry per
 * tab where a dialog has several. The factories take an owner and return a new dialog already set
 * to the wanted tab or sample content.
 */
#include "editors/SequenceEditorHost.h"
#include "editors/frmEditAction.h"
#include "editors/frmEditEvent.h"
#include "editors/frmSendSequenceParameter.h"
#include "platform/widgets/QtServices.h"
#include "platform/widgets/frmInternalError.h"
#include "project/frmExpertOptions.h"
#include "project/frmOptions.h"
#include "project/frmProjectSettings.h"
#include "sequence/InternalError.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ProgramMain.h"
#include "ui/Screenshots.h"
#include "ui/frmAbout.h"
#include "ui/frmEditHTMLHeader.h"
#include "ui/frmFind.h"
#include "ui/frmMain.h"
#include "ui/frmSaveLogFileDlg.h"
#include "ui/frmWelcome.h"

#include <QApplication>
#include <QTabBar>

namespace {

// The editors drawn for the pictures are never applied: no list pane to keep.
class PictureEditorHost final : public SequenceEditorHost
{
public:
    void updateRow(int16_t) override { }
    void addRow(int16_t) override { }
    // With no options on offer, showOptions() has nothing to do.
    bool optionsAvailable() const override { return false; }
    void showOptions(int) override { }
};

} // namespace

int main(int argc, char **argv)
{
    // Comes first, since Qt needs the application object before any widget is created. It takes
    // argc by reference and lowers it when it removes its own options, which the loop over the
    // arguments below relies on.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    // The program's own main loop decides when it ends, never the last closed window.
    QApplication::setQuitOnLastWindowClosed(false);
    QtServices::installAll();

    if (Screenshots::requested()) {
        Screenshots::start();
        // Tabs are numbered from 1 here, giving frmProjectSettings-1 to frmProjectSettings-3. Each
        // factory holds its own copy of tab and so does not depend on the loop variable.
        for (int tab = 1; tab <= 3; ++tab)
            Screenshots::addDialog(QStringLiteral("frmProjectSettings-%1").arg(tab), [tab](QWidget *owner) {
                auto dialog = std::make_unique<frmProjectSettings>(owner);
                dialog->openOnTab(tab);
                return dialog;
            });
        // The limit comes from the model, so the pictures follow its tab count without a change
        // here.
        for (int tab = 1; tab <= OptionsModel::tabCount; ++tab)
            Screenshots::addDialog(QStringLiteral("frmOptions-%1").arg(tab), [tab](QWidget *owner) {
                auto dialog = std::make_unique<frmOptions>(owner);
                dialog->openOnTab(tab);
                return dialog;
            });
        for (int tab = 1; tab <= frmExpertOptions::tabCount; ++tab)
            Screenshots::addDialog(QStringLiteral("frmExpertOptions-%1").arg(tab), [tab](QWidget *owner) {
                auto dialog = std::make_unique<frmExpertOptions>(owner);
                dialog->openOnTab(tab);
                return dialog;
            });
        Screenshots::addDialog(QStringLiteral("frmSendSequenceParameter"), [](QWidget *owner) {
            auto dialog = std::make_unique<frmSendSequenceParameter>(owner);
            // Mixes fixed characters with AnyByte and OptionalByte, so the picture shows both
            // kinds. The end marker has to stay the last element.
            const SequenceElement example[]
                = { 0x02, 'T', '=', SpecialCharacter::AnyByte, SpecialCharacter::AnyByte,
                      SpecialCharacter::OptionalByte, 0x03, SpecialCharacter::AnyByte, sequenceEndMarker };
            dialog->originalSeq.setSequence(example);
            return dialog;
        });
        // On the first sequence of the project (the new one when there is none), one picture per tab.
        static PictureEditorHost editorHost;
        // Registers one picture per tab of an editor. The tab bar counts from 0 and the names from
        // 1, so frmEditEvent with 5 tabs gives frmEditEvent-1 for index 0 up to frmEditEvent-5 for
        // index 4. The factory passed as open is copied into each entry.
        const auto addEditor = [](const QString &name, int tabs, auto open) {
            for (int tab = 0; tab < tabs; ++tab)
                Screenshots::addDialog(
                    QStringLiteral("%1-%2").arg(name).arg(tab + 1), [open, tab](QWidget *owner) {
                        std::unique_ptr<QWidget> dialog = open(owner);
                        // Relies on the editor containing a QTabBar: findChild() returns null
                        // without one, and the result is not checked.
                        dialog->findChild<QTabBar *>()->setCurrentIndex(tab);
                        return dialog;
                    });
        };
        addEditor(QStringLiteral("frmEditAction"), 2, [](QWidget *owner) {
            // Set inside the factory, just before the editor is built, so that each picture starts
            // from index 0 whatever ran before.
            modSequenceManagement::sendEditorIndex = 0;
            return std::make_unique<frmEditAction>(editorHost, owner);
        });
        addEditor(QStringLiteral("frmEditEvent"), 5, [](QWidget *owner) {
            modSequenceManagement::receiveEditorIndex = 0;
            return std::make_unique<frmEditEvent>(editorHost, owner);
        });
        Screenshots::addDialog(QStringLiteral("frmSaveLogFileDlg"),
            [](QWidget *owner) { return std::make_unique<frmSaveLogFileDlg>(owner); });
        Screenshots::addDialog(QStringLiteral("frmEditHTMLHeader"),
            [](QWidget *owner) { return std::make_unique<frmEditHTMLHeader>(owner); });
        for (const int tab : { FindDialogState::userDefinedTab, FindDialogState::sendTab })
            Screenshots::addDialog(QStringLiteral("frmFind-%1").arg(tab), [tab](QWidget *owner) {
                // Static, so the state outlives the factory call that hands it to the dialog. Both
                // find pictures share this one object, which is why the tab and the sequence are
                // set anew each time.
                static FindDialogState state;
                state.lastFindTab = tab;
                state.userDefinedSequence
                    = { 0x02, 'O', 'K', SpecialCharacter::AnyByte, 0x03, sequenceEndMarker };
                // The cast is unchecked: the owner given to this factory must be the frmMain.
                return std::make_unique<frmFind>(static_cast<frmMain *>(owner)->commWindows(), state, owner);
            });
        Screenshots::addDialog(
            QStringLiteral("frmAbout"), [](QWidget *owner) { return std::make_unique<frmAbout>(owner); });
        Screenshots::addDialog(
            QStringLiteral("frmWelcome"), [](QWidget *owner) { return std::make_unique<frmWelcome>(owner); });
        // The owner is ignored, and the dialog is created without a parent.
        Screenshots::addDialog(QStringLiteral("frmInternalError"), [](QWidget *) {
            auto dialog = std::make_unique<frmInternalError>();
            dialog->errDescription
                = Common_Function::internalErrorReportText(1003, QStringLiteral("modSequenceManagement"))
                + QStringLiteral("\r\nillegal delete index");
            return dialog;
        });
    }

    // The toolkit has taken its own options (-platform and the like) out of argv by now.
    QStringList arguments;
    // Starts at 1 to leave out the program name. The bytes are decoded with the system's local
    // encoding.
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));

    return ProgramMain::run(arguments);
}
