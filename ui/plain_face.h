// The face the screens' text falls back on when the system has none of the families a
// screen names: a trimmed or locked-down Windows, or a wine prefix with the Linux fonts
// alone. Without it Qt's font matching takes the first face the system lists for the
// script, which can be one made for formulas ("DejaVu Math TeX Gyre"): Windows then
// draws the labels with it but leaves every edit field blank and the push buttons'
// captions grey, so a technician sees no range, offset or trim count at all.
#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

// The first of the common text faces that `installed` (the smoothly scalable families
// the system has) holds; else its first face that is not one for formulas, symbols,
// pictures or fixed-pitch text; empty when there is none.
QString plainTextFamily(const QStringList& installed);

// On Windows, `families` with the system's plain text face after them when the system
// has none of them; unchanged where it has one, and on other systems, whose font
// matching (fontconfig) finds a text face by itself.
QStringList withPlainFace(QStringList families);

// On Windows, once the application exists: when the system's own font (the one the
// Scan screen, the dialogs and the menus draw with) resolves to a face not made for
// text, the application's font becomes the plain text face.
void usePlainFaceForSystemFont();

}  // namespace kelvane
