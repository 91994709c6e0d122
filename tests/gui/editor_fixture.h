#pragma once

// An editor on one configuration, shown and active, for the tests of its window, its tools and
// its drops.

#include "editor/editor_window.h"
#include "editor/file_browser.h"
#include "fakes.h"
#include "store/config.h"
#include "widgets/list_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace tarvolin::testing {

struct EditorFixture {
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    std::unique_ptr<EditorWindow> window;

    EditorFixture(const Config& config, const QString& programFolder)
    {
        window = std::make_unique<EditorWindow>(
            config, Services { starter, dialogs, ScreenMetrics { 15, 15 }, programFolder });
        window->show();
        window->activateWindow(); // access keys work only in the active window
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("editor not active");
    }

    template <typename T> T* find(const QString& name) const
    {
        T* widget = window->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit* name() const { return find<QLineEdit>("txtName"); }
    QLineEdit* cmdline() const { return find<QLineEdit>("txtCmdline"); }
    ListBox* list(int index) const { return find<ListBox>(QStringLiteral("lstCmd%1").arg(index)); }
    QListView* dir1() const { return find<QListView>("Dir1"); }
    QListView* file1() const { return find<QListView>("File1"); }
    QComboBox* drive1() const { return find<QComboBox>("Drive1"); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    // The window's folder and file browser, which the window keeps to itself.
    FileBrowser& browser() const
    {
        FileBrowser* browser = window->findChild<FileBrowser*>();
        if (!browser)
            qFatal("no file browser");
        return *browser;
    }
};

} // namespace tarvolin::testing
