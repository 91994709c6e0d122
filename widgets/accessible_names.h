#pragma once

#include <span>

class QWidget;

namespace tarvolin {

// What a screen reader says for one control, found in its window by its objectName.
struct ControlName {
    const char* control;
    const char* name;
    const char* description;
};

// Gives each control of the table its accessible name and description, translated in context;
// a control the window does not hold is passed over, so that one table can serve a window whose
// controls vary.
void nameControls(QWidget& window, const char* context, std::span<const ControlName> names);

} // namespace tarvolin
