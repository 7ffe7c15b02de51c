#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The settings sheet's "Show in the panel": the panel indicator (`corvane --indicator`),
// started at login by an XDG autostart entry. The entry is the switch's state, so that it
// shows what will happen at the next login whoever wrote it. Turning it on writes the
// entry and starts the indicator now; turning it off removes the entry and asks the
// running indicator to end. The note says what went wrong, or, where no panel on the
// session bus shows indicators, why nothing will appear.
class PanelIndicatorSwitch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel indicator switch is handed out by the monitor model.")
    Q_PROPERTY(bool on READ isOn NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
public:
    // How the indicator is run: the program and its arguments.
    struct Command {
        QString program;
        QStringList arguments;
    };
    // This program with --indicator.
    static Command thisProgram();

    explicit PanelIndicatorSwitch(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QString autostartFile = {}, Command command = thisProgram(),
                                  QObject* parent = nullptr);

    bool isOn() const { return m_on; }
    QString note() const;

    // Reads the entry and whether a panel shows indicators again (the sheet opening).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setOn(bool on);

Q_SIGNALS:
    void changed();

private:
    void start();
    void askToQuit();

    QDBusConnection m_bus;
    QString m_autostartFile;
    Command m_command;
    QDBusServiceWatcher m_panelWatcher; // a panel that starts or ends later
    bool m_on = false;
    bool m_panelShowsIndicators = true; // until read: no note on a guess
    QString m_failure;
};

} // namespace corvane
