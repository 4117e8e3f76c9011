#pragma once

#include <QLabel>
#include <QString>

// Controls of the program's dialogs carry their given names as object names, so that tests find
// them.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A label that reads and acts as a link: its linkActivated signal is its click.
inline QLabel *linkLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *result = named(
        new QLabel(QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>"), parent),
        name);
    result->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return result;
}
