#pragma once

#include "ui/components/change_filter.h"

#include <QMetaMethod>

class QObject;

namespace corvane {

// The texts of a page model that count time ("Nominal for 3m 05s", a charge's duration).
//
// They change every second while nothing else does (a desktop on mains): on the page
// model's one change signal they would re-run every binding of the page each second, and
// on a page not shown they would re-run bindings nobody sees. So they have a signal of
// their own, sent only when one of them reads differently and only while the page is the
// one shown; a page shown again is told at once of what passed meanwhile.
class ElapsedTexts {
public:
    // `signal` is the model's signal for these texts, QMetaMethod::fromSignal(&Model::x);
    // `model` outlives this (it is the model's member).
    ElapsedTexts(QObject* model, QMetaMethod signal);

    // Sends the signal if the page is shown and a text reads differently than when last sent.
    void deliver();
    // The page's view says whether the page is shown. True when it changed; a page shown
    // again is delivered to at once if `deliverNow` (the window is on screen).
    bool setShown(bool shown, bool deliverNow);
    bool isShown() const { return m_shown; }

private:
    QObject* m_model;
    QMetaMethod m_signal;
    ChangeFilter m_filter;
    bool m_shown = true;
};

} // namespace corvane
