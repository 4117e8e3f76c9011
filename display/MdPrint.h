#pragma once

#include <functional>

class ClMyPrinter;
class CommWindows;
class QTextDocument;

// The two printouts: the communication window shown, and the report of the whole project. Both
// show the printer dialog first and print nothing when it is cancelled; all copies chosen in it
// form one document, each beginning on a new page. They block the GUI thread while they run.
namespace MdPrint {

// The printer of all printouts, made at its first use; it keeps the dialog's last choices.
ClMyPrinter &printer();

// Prints the window of ProgramSettings::commTabIndex, in its colours and fonts: its selection
// when there is one and the user chose to print it (the dialog offers a selection the user
// made first, one a search made only on request), else all of it. The text is printed as it
// came: the breaks the window adds to endless lines are left out, the page width wraps them.
void printCommunication(const CommWindows &windows);

// The project notes document that ends each copy of the project report on a page of its own;
// nullptr when nothing is documented. Asked once per printout, after the dialog.
using ProjectNotes = std::function<const QTextDocument *()>;

// Prints the project report (projectReport) and, on new pages, the project notes, under the
// busy pointer.
void printProject(const ProjectNotes &notes);

} // namespace MdPrint
