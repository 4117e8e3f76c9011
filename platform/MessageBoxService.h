#pragma once

#include <QString>
#include <cstdint>
#include <functional>

enum class MsgBoxButtons { okOnly, okCancel, abortRetryIgnore, yesNoCancel, yesNo, retryCancel };
enum class MsgBoxIcon { none, critical, question, exclamation, information };
// Numbered as the program's callers compare them.
enum class MsgBoxResult { ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7 };

struct MessageBoxRequest
{
    QString text;
    MsgBoxButtons buttons = MsgBoxButtons::okOnly;
    MsgBoxIcon icon = MsgBoxIcon::none;
    // 0, 1 or 2: which of the buttons, from the left, is the default.
    int defaultButton = 0;
    // Empty: the program's name.
    QString title;
    // Above 0: a Help button (and F1) shows this help topic; the box stays open meanwhile.
    int32_t helpTopic = 0;
    // A line shown on its own after the text and never broken, however narrow the box: a
    // folder's path, which reads wrong broken at a "/". Empty: none.
    QString wholeLine {};
};

// Modal message boxes. The program installs the QMessageBox implementation
// (platform/widgets/QtServices.h) at start-up; tests install a scripted fake. Until one is
// installed, nobody is there to ask: the text goes to the standard error stream and the default
// button answers, so code running without a user never blocks. GUI thread only.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;

    // Returns when the user has answered; closing the box counts as Cancel where there is one.
    virtual MsgBoxResult show(const MessageBoxRequest &request) = 0;

    // What a box's Help button runs; until set, the topic's page of the help folder beside
    // the program. An empty action restores that.
    static void setHelpAction(std::function<void(int32_t topic)> action);
    static void showHelpTopic(int32_t topic);

    static MessageBoxService &current();
    // Non-owning; nullptr restores the answer without a user.
    static void install(MessageBoxService *service);
};

// The answer of the request's default button (the first button for a default out of range), as
// a user pressing Enter gives it.
MsgBoxResult defaultAnswerOf(const MessageBoxRequest &request);
