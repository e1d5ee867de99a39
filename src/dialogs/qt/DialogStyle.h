#pragma once
// Turns the engine's dialog colours into Qt colours and style sheets.
#include <QColor>
#include <QString>

#include "dialogs/SkinColours.h"

namespace trevona {

QColor ToQColor(TColour colour);

// Style sheet of a panel (a widget with the given object name): a vertical
// gradient from face to gradient colour, light and dark edges.
QString PanelStyle(const QString& objectName, const TPanelColours& panel);
// Style sheet of every push button inside a widget: the four states.
QString ButtonStyle(const TButtonColours& buttons);
// Style sheet of a list: alternating rows, the selection, text 2 pixels in.
QString ListStyle(const TListColours& lists);

}  // namespace trevona
