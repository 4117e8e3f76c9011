#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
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

// A member of an option-button array: named "name_index", with the index as its id in the group.
template <typename Button = QRadioButton>
Button *namedOption(QButtonGroup *group, const QString &name, int index, const QString &text, QWidget *parent)
{
    auto *button = named(new Button(text, parent), name + QLatin1Char('_') + QString::number(index));
    group->addButton(button, index);
    return button;
}
