/*
 * Copies the snapshot's date, input and battery watts, and the hottest sensor's value when there
 * is one, into one live-history point.
 */
#include "monitor/live_sample.h"

#include "model/power_snapshot.h"

namespace corvane {

LiveSample LiveSample::from(const PowerSnapshot& snapshot) {
    LiveSample sample;
    sample.date = snapshot.date();
    sample.inputWatts = snapshot.inputWatts();
    sample.batteryWatts = snapshot.batteryWatts();
    if (const auto& hottest = snapshot.hottestSensor()) {
        sample.hottestTemperature = hottest->value;
    }
    return sample;
}

} // namespace corvane
