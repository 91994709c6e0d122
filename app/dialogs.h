#pragma once

#include <QString>

class QWidget;

namespace tarvolin {

inline constexpr int kButtonsYesNo = 4;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The narrowest a message box with this title is shown, so that a window manager's title bar
// has room for the whole title.
int minimumBoxWidth(const QString& title);

// The modal boxes the program shows; tests put a scripted one in place of the real one.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A Yes/No question (buttons kButtonsYesNo: Yes the default, no icon). A CR LF in the
    // prompt breaks the line. Gives kAnswerYes or kAnswerNo.
    virtual int ask(QWidget* parent, const QString& prompt, int buttons, const QString& title) = 0;
    // Tells the user that something failed and what it was.
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    // Tells what a task did, with details too long for the text (every file it left out, one
    // a line) behind the box's Show Details button, whole. Opens centred on parent's window.
    virtual void report(
        QWidget* parent, const QString& title, const QString& text, const QString& details)
        = 0;
};

class QMessageBoxDialogs final : public Dialogs {
public:
    int ask(QWidget* parent, const QString& prompt, int buttons, const QString& title) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    void report(QWidget* parent, const QString& title, const QString& text,
        const QString& details) override;
};

} // namespace tarvolin
