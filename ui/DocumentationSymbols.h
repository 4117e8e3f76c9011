#pragma once

#include <QIcon>

// The symbols of the documentation area's title row, drawn so that they follow the palette:
// a closed padlock (locked notes), an open one (unlocked) and an arrow back to the project notes.
namespace DocumentationSymbols {

QIcon locked();
QIcon unlocked();
QIcon back();

} // namespace DocumentationSymbols
