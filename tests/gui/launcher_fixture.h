#pragma once

// A launcher over an in-memory store, shown and active, for the tests of its keys, starts and
// look.

#include "editor/editor_window.h"
#include "fakes.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"
#include "widgets/list_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace tarvolin::testing {

struct Launcher {
    RecordingStore settings;
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    ConfigStore store { settings };
    std::unique_ptr<LauncherWindow> window;

    // Configuration i is named names[i]; its command line is lines[i], or the name in lower
    // case.
    explicit Launcher(const QStringList& names = { "A", "B", "C" }, const QStringList& lines = {},
        const QString& programFolder = "/opt/uae", ScreenMetrics screen = { 15, 15 },
        LauncherStateStore* state = nullptr)
    {
        settings.put("Anzahl", QString::number(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            settings.put(keys::name(i), names[i]);
            settings.put(keys::cmdLine(i), i < lines.size() ? lines[i] : names[i].toLower());
        }
        window = std::make_unique<LauncherWindow>(
            store, Services { starter, dialogs, screen, programFolder });
        if (state)
            window->keepStateIn(*state);
        if (!window->Load())
            qFatal("load failed");
        window->show();
        window->activateWindow(); // access keys work only in the active window
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("launcher not active");
        settings.writes.clear();
        settings.syncs = 0;
    }

    ListBox* list() const { return window->findChild<ListBox*>("lstConfigs"); }
    QLineEdit* txtConfig() const { return window->findChild<QLineEdit*>("txtConfig"); }
    QString preview() const { return txtConfig()->text(); }
    QAbstractButton* button(const char* name) const
    {
        return window->findChild<QAbstractButton*>(name);
    }
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            result << list()->text(i);
        return result;
    }
    QPoint center(int index) const { return list()->itemRect(index).center(); }
    void select(int index)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, center(index));
    }
    void doubleClick(int index)
    {
        // A double-click is a click followed by a second press that Qt reports as double.
        select(index);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, center(index));
    }
};

// Runs check on the editor once the modal show has opened it, then closes it with OK unless
// check did.
inline void whenEditorOpens(std::function<void(EditorWindow*)> check)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto* editor = qobject_cast<EditorWindow*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        poll->stop();
        poll->deleteLater();
        check(editor);
        if (editor->isVisible())
            editor->findChild<QPushButton*>("cmdOK")->click();
    });
    poll->start();
}

} // namespace tarvolin::testing
