#pragma once

// Stand-ins for the platform services, so that a test sees what the program asked for.

#include "app/dialogs.h"
#include "app/process_start.h"
#include "store/config_store.h"
#include "store/platform_store.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <functional>

namespace tarvolin::testing {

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
                auto put = [&](auto& texts) {
                    if (texts.size() <= index->first)
                        texts.resize(index->first + 1);
                    texts[index->first] = it.value().isNull() ? QStringLiteral("") : it.value();
                };
                if (index->second == u'n')
                    put(section.names);
                else
                    put(section.cmdLines);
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
        for (qsizetype i = 0; i < section.names.size(); ++i) {
            record(keys::name(int(i)), section.names.at(i));
            record(keys::cmdLine(int(i)), section.cmdLines.at(i));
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
