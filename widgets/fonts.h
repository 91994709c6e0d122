#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <limits>

class QPaintDevice;

namespace tarvolin {

// A text and the width it has to fit in, in device-independent pixels, and the height of the
// line it has where something stands close below it.
struct FitText {
    QString text;
    int width;
    int height = std::numeric_limits<int>::max();
};

// How a font is made to fit: narrower first, or only smaller (where a narrowed face would stand
// out beside its neighbours' plain one).
enum class FontFit { NarrowerThenSmaller, Smaller };

// The layouts were made for a narrow classic desktop face; our default faces run wider (and
// some taller), and a text that no longer fits its place would be cut off. This gives the first
// font, of these, in which every text fits: preferred itself; preferred semi-condensed (a face's
// narrow cut where one is installed, the toolkit's narrowed glyphs otherwise; not for
// FontFit::Smaller); then that font a quarter point smaller each step, down to minimumPoints.
// Where nothing fits, the smallest.
// One font for a group of texts keeps labels that belong together alike. device, when given,
// measures as text drawn on it is measured (its screen's dots per inch and pixel ratio).
QFont fittingFont(const QFont& preferred, const QList<FitText>& texts,
    const QPaintDevice* device = nullptr, double minimumPoints = 7.0,
    FontFit fit = FontFit::NarrowerThenSmaller);

// Whether a face of that family is installed, looked up among the installed families alone:
// without the aliases the system's font configuration would resolve the name through, which
// costs a pass over its rules. A family several foundries make is listed once for each, as
// "Family [foundry]".
bool isInstalledFamily(const QString& family);

} // namespace tarvolin
