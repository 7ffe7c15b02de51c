#pragma once

// The program's chart: series of points drawn as lines, gradient areas or bands, over
// grid lines with optional labels on a trailing (y) and a bottom (x) axis.
//
// How to use it from QML:
//
//     Chart {
//         height: 130
//         source: monitor.liveHistory          // a ChartSource: keys and named columns
//         xFrom: source.windowStart; xTo: source.windowEnd
//         yFrom: 0; yTo: source.powerTop        // leave unset for a range from the data
//         yAxis: Chart.Trailing; yMarkCount: 3; yLabels: Chart.Watts
//         ChartSeries { role: "inputWatts"; kind: ChartSeries.Area; colour: Colours.charger
//                       topOpacity: 0.45; bottomOpacity: 0.02 }
//         ChartSeries { role: "inputWatts"; colour: Colours.charger; lineWidth: 2 }
//         ChartSeries { role: "batteryWatts"; colour: Colours.cell; lineWidth: 1.5
//                       dashPattern: [4, 3] }
//     }
//
// Data. A series reads the column `role` of a ChartSource (its own `source`, else the
// chart's). The source is a C++ object that reads the engine's data where they are (the
// live history, a session's samples) and says `changed()`; nothing is copied into QML
// lists on every tick. For small data held in QML, a series takes `values` (and `keys`;
// without keys the index is the key) instead. Keys are seconds: since 2001 for dates,
// since the start for offsets. A value that is not a number has no point: lines and areas
// break there (a figure that was not measured is a gap, neither bridged nor drawn as 0),
// and a point alone between gaps is a dot (a series of a single point draws nothing).
//
// Kinds. Line: straight segments (the one interpolation of all charts) `lineWidth` wide,
// dashed by `dashPattern` (on, off, … in points), with round caps when `roundCaps`. Area:
// from the line down to 0 (held inside the y range), filled with `colour` from
// `topOpacity` at the top of the plot to `bottomOpacity` at its bottom. Bands: every run
// of consecutive points whose value is non-zero is one rectangle over the whole height,
// from its first to its last key and at least `bandWidth` points wide, in `colour` at
// `topOpacity`.
//
// Axes. The x and y ranges are `xFrom … xTo` and `yFrom … yTo` when given, else the
// smallest and largest key or value of the series. Marks are either explicit (`yMarks`,
// `xMarks`) or about `yMarkCount` / `xMarkCount` "nice" values (chart_rules.h); each mark
// has a grid line in `gridColour` across the plot, and a label in `labelColour` (9 pt
// monospaced) unless the axis's label form is NoLabels. Trailing labels sit right of the
// plot, bottom labels under it; the plot takes the rest of the item.
//
// The chart repaints when its source says so, a series changes or it is resized; every
// paint recomputes the geometry from the source (a few hundred points at most).
//
// Scrolling. A live chart (`scrolls: true`) has a window that moves forward as its source
// appends points at the end and lets them go at the start. It keeps its series drawn in a
// picture of their own and each second draws only the newest stretch and moves the rest
// (see ScrollingPlot); the grid and labels are drawn over it as usual. It needs both
// ranges given and series that read the chart's source as lines or areas; otherwise it
// draws whole, as any chart.

#include "ui/charts/chart_rules.h"
#include "ui/charts/scrolling_plot.h"
#include "ui/components/shown_painted_item.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QRectF>
#include <QStringList>
#include <QStringView>
#include <QtQml/qqmlregistration.h>
#include <limits>

class QPainter;

namespace corvane {

// Points for the charts: ascending keys and, per key, a value in each named column.
class ChartSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Chart sources are made in C++ over the engine's data.")
public:
    using QObject::QObject;
    virtual qsizetype count() const = 0;
    virtual double key(qsizetype index) const = 0;
    // The column called `role`, or −1 when there is none.
    virtual int column(QStringView role) const = 0;
    // Not a number when the point has no value in that column.
    virtual double value(qsizetype index, int column) const = 0;

Q_SIGNALS:
    void changed();
};

class ChartSeries : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind MEMBER m_kind NOTIFY changed)
    Q_PROPERTY(corvane::ChartSource* source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(QString role MEMBER m_role NOTIFY changed)
    Q_PROPERTY(QList<qreal> keys MEMBER m_keys NOTIFY changed)
    Q_PROPERTY(QList<qreal> values MEMBER m_values NOTIFY changed)
    Q_PROPERTY(QColor colour MEMBER m_colour NOTIFY changed)
    Q_PROPERTY(qreal lineWidth MEMBER m_lineWidth NOTIFY changed)
    Q_PROPERTY(QList<qreal> dashPattern MEMBER m_dashPattern NOTIFY changed)
    Q_PROPERTY(bool roundCaps MEMBER m_roundCaps NOTIFY changed)
    Q_PROPERTY(qreal topOpacity MEMBER m_topOpacity NOTIFY changed)
    Q_PROPERTY(qreal bottomOpacity MEMBER m_bottomOpacity NOTIFY changed)
    Q_PROPERTY(qreal bandWidth MEMBER m_bandWidth NOTIFY changed)

public:
    enum Kind { Line, Area, Bands };
    Q_ENUM(Kind)

    explicit ChartSeries(QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    ChartSource* source() const { return m_source; }
    void setSource(ChartSource* source);
    QString role() const { return m_role; }
    const QList<qreal>& keys() const { return m_keys; }
    const QList<qreal>& values() const { return m_values; }
    QColor colour() const { return m_colour; }
    qreal lineWidth() const { return m_lineWidth; }
    const QList<qreal>& dashPattern() const { return m_dashPattern; }
    bool roundCaps() const { return m_roundCaps; }
    qreal topOpacity() const { return m_topOpacity; }
    qreal bottomOpacity() const { return m_bottomOpacity; }
    qreal bandWidth() const { return m_bandWidth; }

    // The series' points as keys and values (NaN where a point has no value), from
    // `values` when it is set, else from the source (the series' or `fallback`).
    void collect(const ChartSource* fallback, std::vector<double>& keys,
                 std::vector<double>& values) const;

Q_SIGNALS:
    void changed();

private:
    Kind m_kind = Line;
    QPointer<ChartSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QString m_role;
    QList<qreal> m_keys;
    QList<qreal> m_values;
    QColor m_colour = Qt::black;
    qreal m_lineWidth = 1.5;
    QList<qreal> m_dashPattern;
    bool m_roundCaps = false;
    qreal m_topOpacity = 1.0;
    qreal m_bottomOpacity = 1.0;
    qreal m_bandWidth = 2.0;
};

class Chart : public corvane::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<corvane::ChartSeries> series READ series)
    Q_CLASSINFO("DefaultProperty", "series")
    Q_PROPERTY(corvane::ChartSource* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal xFrom MEMBER m_xFrom NOTIFY axesChanged)
    Q_PROPERTY(qreal xTo MEMBER m_xTo NOTIFY axesChanged)
    Q_PROPERTY(qreal yFrom MEMBER m_yFrom NOTIFY axesChanged)
    Q_PROPERTY(qreal yTo MEMBER m_yTo NOTIFY axesChanged)
    Q_PROPERTY(Axis xAxis MEMBER m_xAxis NOTIFY axesChanged)
    Q_PROPERTY(Axis yAxis MEMBER m_yAxis NOTIFY axesChanged)
    Q_PROPERTY(int xMarkCount MEMBER m_xMarkCount NOTIFY axesChanged)
    Q_PROPERTY(int yMarkCount MEMBER m_yMarkCount NOTIFY axesChanged)
    Q_PROPERTY(QList<qreal> xMarks MEMBER m_xMarks NOTIFY axesChanged)
    Q_PROPERTY(QList<qreal> yMarks MEMBER m_yMarks NOTIFY axesChanged)
    Q_PROPERTY(Labels xLabels MEMBER m_xLabels NOTIFY axesChanged)
    Q_PROPERTY(Labels yLabels MEMBER m_yLabels NOTIFY axesChanged)
    Q_PROPERTY(QColor gridColour MEMBER m_gridColour NOTIFY axesChanged)
    Q_PROPERTY(QColor labelColour MEMBER m_labelColour NOTIFY axesChanged)
    Q_PROPERTY(QString labelFamily MEMBER m_labelFamily NOTIFY axesChanged)
    // The trailing labels take at least the width of this text, so that charts stacked
    // above each other keep their plots aligned whatever their labels read.
    Q_PROPERTY(QString trailingLabelReserve MEMBER m_trailingLabelReserve NOTIFY axesChanged)
    Q_PROPERTY(bool scrolls MEMBER m_scrolls NOTIFY axesChanged)
    // What the axes show for the current data (read-only, for tests and the text dump).
    Q_PROPERTY(QList<qreal> shownYMarks READ shownYMarks NOTIFY layoutChanged)
    Q_PROPERTY(QStringList shownYLabels READ shownYLabels NOTIFY layoutChanged)
    Q_PROPERTY(QList<qreal> shownXMarks READ shownXMarks NOTIFY layoutChanged)
    Q_PROPERTY(QRectF plotArea READ plotArea NOTIFY layoutChanged)

public:
    enum Axis { Hidden, Trailing, Bottom };
    Q_ENUM(Axis)
    enum Labels { NoLabels, Watts, Percent, Degrees, Elapsed, Months };
    Q_ENUM(Labels)

    explicit Chart(QQuickItem* parent = nullptr);

    QQmlListProperty<ChartSeries> series();
    ChartSource* source() const { return m_source; }
    void setSource(ChartSource* source);

    // The geometry of one paint: ranges, marks and the plot rectangle.
    struct Layout {
        chart::Domain x;
        chart::Domain y;
        std::vector<double> xMarks;
        std::vector<double> yMarks;
        QRectF plot;
    };
    Layout layout() const;

    QList<qreal> shownYMarks() const;
    QStringList shownYLabels() const;
    QList<qreal> shownXMarks() const;
    QRectF plotArea() const { return layout().plot; }

    void paintItem(QPainter* painter) override;

    // For inspection: the scrolling chart's picture (see ScrollingPlot).
    const ScrollingPlot& scrollingPlot() const { return m_scrollingPlot; }

    static constexpr qreal unset = std::numeric_limits<qreal>::quiet_NaN();

Q_SIGNALS:
    void sourceChanged();
    void axesChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    static void appendSeries(QQmlListProperty<ChartSeries>* list, ChartSeries* series);
    static qsizetype seriesCount(QQmlListProperty<ChartSeries>* list);
    static ChartSeries* seriesAt(QQmlListProperty<ChartSeries>* list, qsizetype index);
    static void clearSeries(QQmlListProperty<ChartSeries>* list);

    void dataChanged();
    QFont labelFont() const;
    chart::Domain dataDomain(bool alongX) const;
    bool canScroll() const;
    void paintScrolling(QPainter* painter, const Layout& l);
    void paintSeriesWhole(QPainter* painter, const Layout& l);
    void paintGrid(QPainter* painter, const Layout& l);
    void paintLabels(QPainter* painter, const Layout& l);

    QList<ChartSeries*> m_series;
    QPointer<ChartSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    qreal m_xFrom = unset;
    qreal m_xTo = unset;
    qreal m_yFrom = unset;
    qreal m_yTo = unset;
    Axis m_xAxis = Hidden;
    Axis m_yAxis = Trailing;
    int m_xMarkCount = 4;
    int m_yMarkCount = 3;
    QList<qreal> m_xMarks;
    QList<qreal> m_yMarks;
    Labels m_xLabels = NoLabels;
    Labels m_yLabels = NoLabels;
    QColor m_gridColour = QColor(43, 58, 85, 26);
    QColor m_labelColour = QColor(96, 104, 122);
    QString m_labelFamily = QStringLiteral("DejaVu Sans Mono");
    QString m_trailingLabelReserve;
    bool m_scrolls = false;
    ScrollingPlot m_scrollingPlot;
};

} // namespace corvane
