#pragma once
// Turns the engine's dialog colours into Qt colours and style sheets, and
// measures what a dialog's title bar needs to show its whole title.
#include <QColor>
#include <QFont>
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

// The font a title bar writes its caption in: the platform's, where it
// names one, else the application's; bold, as most title bars write it.
QFont TitleBarFont();
// What a title bar takes beside its caption, written in `metrics`: the
// window's icon and three buttons, each a square about as tall as the
// bar, and the margins at both ends of the caption.
int TitleBarAllowance(const QFontMetrics& metrics);
// The width at which a window's title bar shows `title` whole.
int TitleBarWidth(const QString& title);

}  // namespace trevona
