#pragma once

#include "platform/MessageBoxService.h"

#include <QString>

// The message boxes of the project files, all under the application title.
namespace ProjectMessages {

// An OK box with the icon.
void tell(const QString &text, MsgBoxIcon icon);

// A warning with Yes, No and Cancel, No preselected; true only for Yes.
bool askToProceed(const QString &text);

} // namespace ProjectMessages
