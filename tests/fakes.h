#pragma once

// Stand-ins for the platform services, so that a test sees what the program asked for.

#include "app/dialogs.h"
#include "app/process_start.h"
#include "store/config_store.h"
#include "store/launcher_state.h"
#include "store/platform_store.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTest>
#include <functional>

namespace tarvolin {

// For QCOMPARE: "name / line".
inline char* toString(const Config& config)
{
    return QTest::toString(config.name + QStringLiteral(" / ") + config.cmdLine);
}

} // namespace tarvolin

namespace tarvolin::testing {

// Configuration i is names[i] with the command line lines[i], or the name in lower case.
inline QList<Config> configsOf(const QStringList& names, const QStringList& lines = {})
{
    QList<Config> configs;
    for (qsizetype i = 0; i < names.size(); ++i)
        configs.append({ names.at(i), i < lines.size() ? lines.at(i) : names.at(i).toLower() });
    return configs;
}
inline QStringList namesOf(const QList<Config>& configs)
{
    QStringList names;
    for (const Config& config : configs)
        names.append(config.name);
    return names;
}
inline QStringList linesOf(const QList<Config>& configs)
{
    QStringList lines;
    for (const Config& config : configs)
        lines.append(config.cmdLine);
    return lines;
}

// A store in memory that records every write in order. A put() after the last read or write
// counts as another launcher's save.
class RecordingStore final : public PlatformStore {
public:
    bool read(StoredSection& section, QString*) override
    {
        section = {};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!it.key().startsWith(QStringLiteral("configs/")))
                continue;
            const QString key = it.key().mid(8);
            if (key == keys::count) {
                section.count = it.value();
            } else if (const auto index = keys::indexOf(key)) {
                section.put(index->first, index->second,
                    it.value().isNull() ? QStringLiteral("") : it.value());
            }
        }
        m_seen = m_generation;
        return true;
    }
    bool changed() override { return m_generation != m_seen; }
    Written write(const StoredSection& section, QString* error) override
    {
        ++syncs;
        if (failSync) {
            if (error)
                *error = QStringLiteral("the disk is full");
            return Written::Failed;
        }
        record(keys::count, *section.count);
        for (qsizetype i = 0; i < section.configs.size(); ++i) {
            record(keys::name(int(i)), section.configs.at(i).name);
            record(keys::cmdLine(int(i)), section.configs.at(i).cmdLine);
        }
        m_seen = m_generation;
        return Written::Yes;
    }
    QString location() const override { return QStringLiteral("the test store"); }

    void put(const QString& key, const QString& value)
    {
        values.insert(QStringLiteral("configs/") + key, value);
        ++m_generation;
    }
    QString get(const QString& key) const { return values.value(QStringLiteral("configs/") + key); }

    QMap<QString, QString> values;
    QList<QPair<QString, QString>> writes;
    int syncs = 0;
    bool failSync = false;

private:
    void record(const QString& key, const QString& value)
    {
        values.insert(QStringLiteral("configs/") + key, value);
        writes.append({ key, value });
    }

    int m_generation = 0;
    int m_seen = 0;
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
    void report(QWidget*, const QString& title, const QString& text, const QString& detail) override
    {
        errors.append({ title, text });
        details.append(detail);
    }

    int nextAnswer = kAnswerYes;
    int lastButtons = 0;
    QList<QPair<QString, QString>> questions; // prompt, title
    QList<QPair<QString, QString>> errors; // title, text
    QStringList details; // of each report, in the order told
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

// Keeps the launcher's state in memory, as a restart would find it in the user's settings.
class MemoryStateStore final : public LauncherStateStore {
public:
    LauncherState load() override { return state; }
    void save(const LauncherState& saved) override
    {
        state = saved;
        ++saves;
    }
    LauncherState state;
    int saves = 0;
};

} // namespace tarvolin::testing
