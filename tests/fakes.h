#pragma once

// Stand-ins for the platform services, so that a test sees what the program asked for.

#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/settings_store.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <functional>

namespace tarvolin::testing {

// A settings store in memory that records every write in order.
class RecordingStore final : public SettingsStore {
public:
    QString read(const QString& section, const QString& key, const QString& defaultValue) override
    {
        const QString full = section + QLatin1Char('/') + key;
        return values.contains(full) ? values.value(full) : defaultValue;
    }
    void write(const QString& section, const QString& key, const QString& value) override
    {
        values.insert(section + QLatin1Char('/') + key, value);
        writes.append({ key, value });
    }
    bool sync(QString* error) override
    {
        ++syncs;
        if (failSync && error)
            *error = QStringLiteral("the disk is full");
        return !failSync;
    }
    QString location() const override { return QStringLiteral("the test store"); }

    void put(const QString& key, const QString& value)
    {
        values.insert(QStringLiteral("configs/") + key, value);
    }
    QString get(const QString& key) const { return values.value(QStringLiteral("configs/") + key); }

    QMap<QString, QString> values;
    QList<QPair<QString, QString>> writes;
    int syncs = 0;
    bool failSync = false;
};

// Answers Yes/No questions as scripted and records what was asked and reported.
class ScriptedDialogs final : public Dialogs {
public:
    int ask(QWidget*, const QString& prompt, int buttons, const QString& title) override
    {
        questions.append({ prompt, title });
        lastButtons = buttons;
        return nextAnswer;
    }
    void error(QWidget*, const QString& title, const QString& text) override
    {
        errors.append({ title, text });
    }

    int nextAnswer = kAnswerYes;
    int lastButtons = 0;
    QList<QPair<QString, QString>> questions; // prompt, title
    QList<QPair<QString, QString>> errors; // title, text
};

// Records what it was asked to start; can be told to fail. A watch waits until the test ends
// it with endWatch().
class RecordingStarter final : public ProcessStarter {
public:
    StartOutcome start(const QString& commandLine, int windowState) override
    {
        started.append({ commandLine, windowState });
        if (!failWith.isEmpty())
            return { false, failWith };
        return { true, {} };
    }
    void watch(WatchDone done) override
    {
        ++watches;
        pendingWatch = std::move(done);
    }
    // Tells the pending watch how the program fared; false when there was none.
    bool endWatch(const EarlyEnd& end)
    {
        WatchDone done = std::move(pendingWatch);
        pendingWatch = nullptr;
        if (!done)
            return false;
        done(end);
        return true;
    }
    QList<QPair<QString, int>> started;
    QString failWith;
    int watches = 0;
    WatchDone pendingWatch;
};

} // namespace tarvolin::testing
