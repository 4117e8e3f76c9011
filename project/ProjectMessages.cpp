/*
 * Both functions fill in a request for the current message box service; tell ignores the answer,
 * while askToProceed takes No, Cancel and any other result alike as a refusal.
 */
#include "project/ProjectMessages.h"

namespace ProjectMessages {

void tell(const QString &text, MsgBoxIcon icon)
{
    MessageBoxRequest request;
    request.text = text;
    request.icon = icon;
    MessageBoxService::current().show(request);
}

bool askToProceed(const QString &text)
{
    MessageBoxRequest request;
    request.text = text;
    request.buttons = MsgBoxButtons::yesNoCancel;
    request.icon = MsgBoxIcon::exclamation;
    request.defaultButton = 1;
    return MessageBoxService::current().show(request) == MsgBoxResult::yes;
}

} // namespace ProjectMessages
