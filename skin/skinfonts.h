#pragma once
// The font faces the skin names and the fonts that stand in for them here: "Arial" is drawn with
// Liberation Sans (same metrics), Korean text and the face "돋움" with Nanum Gothic.

#include <QFont>
#include <QString>

namespace talvo {

// Registers the substitutions once per process; every skinned control calls it before it makes
// a font, so it is enough that one of them exists. Safe to call again.
void InstallFontSubstitutions();

// The face used by labels whose owner gave no font.
QString FallbackLabelFace();

// A font whose line (ascent plus descent) is `cellHeight` pixels, the way the skin's font heights
// are meant; the em size Qt wants is a little smaller. `weight` as QFont::Weight.
QFont CellHeightFont(const QString& face, int cellHeight, int weight);

} // namespace talvo
