#pragma once

#include "cmdline/emulator_forms.h"

#include <QString>
#include <QStringList>

namespace tarvolin {

// The line with its program word replaced by program (a fragment ending in one space), or
// program put in front where the line starts with an option or is empty: a program after
// options can never start. The rest of the line stays as written.
QString withProgram(const QString& cmdline, const QString& program);

// The line with the options of a fragment placed by fs-uae's rule of one value a key: an
// option whose key is on the line replaces the first argument of that key in place, and later
// arguments of that key go; the others are added at the end, parted by a blank. The arguments
// of the keys in dropKeys go too.
QString placeOptions(
    const QString& cmdline, const QString& fragment, const QStringList& dropKeys = {});

// The line without the arguments that are options of the fragment.
QString withoutOptions(const QString& cmdline, const QString& fragment);

// Whether every option of the fragment stands on the line as a whole argument.
bool holdsOptions(const QString& cmdline, const QString& fragment);

// The line with every fragment of the other form that has a counterpart in form (the floppy
// drives, the ROM, the mounted folders and the palette's entries) rewritten in form in its
// place; everything else stays as it stands.
QString inForm(const QString& cmdline, EmulatorForm form);

} // namespace tarvolin
