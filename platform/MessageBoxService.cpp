/*
 * Chooses and runs the message boxes of the program. current() returns the installed service or an
 * unattended one, which prints the request and takes its answer from defaultAnswerOf(). Help
 * topics go through showHelpTopic(), to a stored action if one is set and otherwise to the current
 * HelpViewer.
 */
#include "platform/MessageBoxService.h"

#include "platform/HelpViewer.h"

#include <cstdio>
#include <vector>

namespace {

// The answers stand in the order of the buttons from the left, because defaultAnswerOf() uses the
// request's defaultButton as an index into them.
std::vector<MsgBoxResult> answersOf(MsgBoxButtons buttons)
{
    using R = MsgBoxResult;
    switch (buttons) {
    case MsgBoxButtons::okOnly:
        return { R::ok };
    case MsgBoxButtons::okCancel:
        return { R::ok, R::cancel };
    case MsgBoxButtons::abortRetryIgnore:
        return { R::abort, R::retry, R::ignore };
    case MsgBoxButtons::yesNoCancel:
        return { R::yes, R::no, R::cancel };
    case MsgBoxButtons::yesNo:
        return { R::yes, R::no };
    case MsgBoxButtons::retryCancel:
        return { R::retry, R::cancel };
    }
    // Reached only by a value outside the enumeration; the list is never empty, so front() stays
    // valid.
    return { R::ok };
}

class UnattendedMessageBox final : public MessageBoxService
{
public:
    MsgBoxResult show(const MessageBoxRequest &request) override
    {
        const QByteArray text
            = (request.wholeLine.isEmpty() ? request.text : request.text + u'\n' + request.wholeLine)
                  .toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
        std::fflush(stderr);
        return defaultAnswerOf(request);
    }
};

MessageBoxService *installedService = nullptr;
std::function<void(int32_t)> helpAction;

} // namespace

MsgBoxResult defaultAnswerOf(const MessageBoxRequest &request)
{
    const std::vector<MsgBoxResult> answers = answersOf(request.buttons);
    const auto index = static_cast<std::size_t>(request.defaultButton);
    // A negative default turns into a huge index and so also gets the first answer. With yesNo, 1
    // gives no, while 2 is past the end and gives yes.
    return index < answers.size() ? answers[index] : answers.front();
}

void MessageBoxService::setHelpAction(std::function<void(int32_t topic)> action)
{
    helpAction = std::move(action);
}

void MessageBoxService::showHelpTopic(int32_t topic)
{
    if (helpAction)
        helpAction(topic);
    else
        HelpViewer::current().showTopic(HelpViewer::defaultHelpFolder(), topic);
}

MessageBoxService &MessageBoxService::current()
{
    static UnattendedMessageBox unattended;
    return installedService ? *installedService : unattended;
}

void MessageBoxService::install(MessageBoxService *service)
{
    installedService = service;
}
