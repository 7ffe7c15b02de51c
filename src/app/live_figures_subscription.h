#pragma once

// The live figures as the process that records publishes them, followed for as long as
// this object lives: whichever publisher runs (the recorder first, else the window), each
// read whole when it appears and then kept up to date from its PropertiesChanged. Nothing
// here reads the device.

#include "app/watch_command.h"
#include "monitor/live_figures.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class LiveFiguresSubscription : public QObject {
    Q_OBJECT
public:
    LiveFiguresSubscription(QDBusConnection bus,
                            const std::vector<LiveFiguresPublisher>& publishers,
                            QObject* parent = nullptr);
    ~LiveFiguresSubscription() override;

    // The figures of the first publisher that has some; nothing while none does (none
    // runs, or the window only views another's recording).
    std::optional<LiveFigures> figures() const;

Q_SIGNALS:
    void changed();

private:
    class Source;
    std::vector<std::unique_ptr<Source>> m_sources;
};

} // namespace corvane
