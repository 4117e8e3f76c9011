#include "platform/DialogInternalErrorReporter.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"
#include "platform/modDLLSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace {

// The program cannot run without a compatible core library: say so and end.
bool coreLibraryUsable()
{
    if (modDLLSupport::initCoreLibrary())
        return true;
    MessageBoxRequest box;
    box.text = modDLLSupport::coreLibraryErrorText + "\n"
        + " Please re-install the application or contact the Tessaline support.";
    box.icon = MsgBoxIcon::critical;
    box.title = "Tessaline V" + ProgramInfo::versionText();
    MessageBoxService::current().show(box);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaline");
    DialogInternalErrorReporter internalErrorDialog;
    InternalErrorReporter::install(&internalErrorDialog);
    if (!coreLibraryUsable())
        return 1;
    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle("Tessaline");
    auto *label = new QLabel("Tessaline: the main window is not built yet.", &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    const int result = app.exec();
    InternalErrorReporter::install(nullptr);
    return result;
}
