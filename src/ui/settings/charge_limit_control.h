#pragma once

#include "platform/linux/charge_limit_client.h"
#include "platform/linux/upower_charge_limit.h"
#include "ui/settings/charge_limit_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace corvane {

class PowerMonitor;

// The settings sheet's "Charge limit": what the battery's driver holds, whether Corvane (or
// UPower) keeps it across restarts, and the choice of a new one, set through UPower's own switch
// where that can set it and through the privileged helper otherwise (see chargeLimitRoute()).
// The choice follows the driver's values until the user changes it, and again once it is set.
class ChargeLimitControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The charge-limit control is handed out by the monitor model.")
    Q_PROPERTY(bool offered READ offered NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString keptNote READ keptNote NOTIFY changed)
    Q_PROPERTY(bool canSet READ canSet NOTIFY changed)
    Q_PROPERTY(QString unavailableNote READ unavailableNote NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(int chosenEnd READ chosenEnd NOTIFY changed)
    Q_PROPERTY(bool offersStart READ offersStart NOTIFY changed)
    Q_PROPERTY(int chosenStart READ chosenStart NOTIFY changed)
    Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
    Q_PROPERTY(bool canChargeFullOnce READ canChargeFullOnce NOTIFY changed)
    Q_PROPERTY(QString resultNote READ resultNote NOTIFY changed)
    Q_PROPERTY(QString routeNote READ routeNote NOTIFY changed)
    Q_PROPERTY(QString upowerPreset READ upowerPreset NOTIFY changed)
    Q_PROPERTY(bool choosesValues READ choosesValues NOTIFY changed)
    Q_PROPERTY(bool upowerOnly READ upowerOnly NOTIFY changed)
    Q_PROPERTY(bool upowerLimitOn READ upowerLimitOn NOTIFY changed)
public:
    // `client` runs the helper; `keptFile` is the helper's kept file (read only); `upower` is
    // UPower's own limit, null where the window does not show this machine.
    ChargeLimitControl(PowerMonitor& monitor, std::unique_ptr<ChargeLimitClient> client,
                       QString keptFile, std::unique_ptr<UPowerChargeLimit> upower = nullptr,
                       QObject* parent = nullptr);
    ~ChargeLimitControl() override;

    bool offered() const { return m_limit || upowerOnly(); }
    // The driver's thresholds can be chosen as numbers (its files are there).
    bool choosesValues() const { return m_limit.has_value(); }
    // The driver has no threshold files, but UPower limits the charge another way (through
    // charge_types, thresholds the firmware chooses): its switch is the whole control.
    bool upowerOnly() const { return !m_limit && upowerThreshold(); }
    bool upowerLimitOn() const { return upowerThreshold() && upowerThreshold()->enabled; }
    QString summary() const;
    QString keptNote() const;
    bool canSet() const { return offered() && m_battery && (helperCanSet() || upowerThreshold()); }
    QString unavailableNote() const;
    bool busy() const { return m_client->busy() || (m_upower && m_upower->busy()); }
    int chosenEnd() const { return m_choice.end; }
    bool offersStart() const { return m_choice.start.has_value(); }
    int chosenStart() const { return m_choice.start.value_or(0); }
    bool canApply() const;
    bool canChargeFullOnce() const;
    QString resultNote() const { return m_resultNote; }
    // Which way the chosen limit would be set, empty where it cannot be.
    QString routeNote() const;
    // UPower's preset as a button's text ("UPower's 80 %"), empty where UPower has none.
    QString upowerPreset() const;

    Q_INVOKABLE void stepEnd(int direction);
    Q_INVOKABLE void stepStart(int direction);
    Q_INVOKABLE void choosePreset(int end);
    Q_INVOKABLE void chooseUPowerPreset();
    // Where UPower's switch is the whole control: switches UPower's limit on or off.
    Q_INVOKABLE void switchUPowerLimit(bool on);
    Q_INVOKABLE void apply();
    Q_INVOKABLE void chargeFullOnce();
    // Reads the kept file again (the sheet opening).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();

private:
    void follow();
    void choose(const view::ChargeLimitChoice& choice);
    void send(const ChargeLimitRequest& request);
    void finished(const ChargeLimitReply& reply);
    bool helperCanSet() const { return !m_client->unavailable(); }
    std::optional<UPowerChargeThreshold> upowerThreshold() const;
    view::ChargeLimitRoute routeFor(ChargeLimitRequest::Kind kind) const;
    bool canTake(view::ChargeLimitRoute route) const;
    // Starts a change along its route; for the helper, `request` is what it is asked.
    void start(view::ChargeLimitRoute route, const ChargeLimitRequest& request);
    void switchUPower(bool on);
    void upowerFinished(const ChargeLimitReply& reply);
    bool upowerLiftedHere() const;
    void endLiftsWhenFull(const PowerSnapshot& s);

    PowerMonitor& m_monitor;
    std::unique_ptr<ChargeLimitClient> m_client;
    QString m_keptFile;
    std::unique_ptr<UPowerChargeLimit> m_upower;
    std::optional<ChargeLimit> m_limit;
    bool m_batteryPresent = false;
    std::optional<QString> m_battery;
    std::optional<QString> m_driver;
    std::optional<KeptChargeLimit> m_kept;
    view::ChargeLimitChoice m_choice;
    bool m_chosenByUser = false;
    bool m_endedLift = false; // the lift was ended once this run (see follow())
    ChargeLimitRequest::Kind m_lastKind = ChargeLimitRequest::Kind::set;
    view::ChargeLimitRoute m_lastRoute = view::ChargeLimitRoute::helper;
    // The helper's request that follows once UPower's limit is off.
    std::optional<ChargeLimitRequest> m_afterUPowerOff;
    QString m_resultNote;
};

} // namespace corvane
