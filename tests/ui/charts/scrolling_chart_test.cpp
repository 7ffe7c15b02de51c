// A live chart draws only the newest stretch of its series each second and moves the rest:
// what it shows must stay what a whole draw of the same points shows, through gaps, dashes,
// the picture filling up, and every change that is not a plain append.
#include "ui/charts/chart_item.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace corvane;

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

// Points appended one a second, with two columns; a gap every so often.
class SecondsSource : public ChartSource {
public:
    std::vector<double> keys;
    std::vector<double> watts;
    std::vector<double> cell;
    bool keepsAll = false; // the points that left the window too

    qsizetype count() const override { return qsizetype(keys.size()); }
    double key(qsizetype i) const override { return keys[std::size_t(i)]; }
    int column(QStringView role) const override {
        return role == u"watts" ? 0 : role == u"cell" ? 1 : -1;
    }
    double value(qsizetype i, int c) const override {
        return (c == 0 ? watts : cell)[std::size_t(i)];
    }
    // Second `t`: a wave with a gap in both columns every 37 s, and the cell's line broken
    // for a while on its own.
    void append(int t) {
        keys.push_back(t);
        const bool gap = t % 37 == 0;
        watts.push_back(gap ? none : 20 + 15 * std::sin(t / 9.0));
        cell.push_back(gap || (t % 50 > 40) ? none : 10 + 8 * std::cos(t / 5.0));
    }
    // The last three minutes.
    void trim() {
        while (!keepsAll && !keys.empty() && keys.front() < keys.back() - 180) {
            keys.erase(keys.begin());
            watts.erase(watts.begin());
            cell.erase(cell.begin());
        }
        Q_EMIT changed();
    }
};

// A chart like the live power chart: an area, its line, a dashed line (solid when asked).
// 360 points wide over 180 s, so the window moves two whole pixels a second.
struct LiveChart {
    Chart chart;
    SecondsSource source;
    ChartSeries area, line, dashed;

    explicit LiveChart(bool scrolls, bool dashes = true) {
        chart.setSize(QSizeF(360, 100));
        chart.setProperty("scrolls", scrolls);
        chart.setProperty("yAxis", Chart::Hidden);
        chart.setProperty("yFrom", 0.0);
        chart.setProperty("yTo", 40.0);
        chart.setSource(&source);
        area.setProperty("kind", ChartSeries::Area);
        area.setProperty("role", "watts");
        area.setProperty("colour", QColor("#2a7fff"));
        area.setProperty("topOpacity", 0.45);
        area.setProperty("bottomOpacity", 0.02);
        line.setProperty("role", "watts");
        line.setProperty("colour", QColor("#2a7fff"));
        line.setProperty("lineWidth", 2.0);
        dashed.setProperty("role", "cell");
        dashed.setProperty("colour", QColor("#20a060"));
        if (dashes) dashed.setProperty("dashPattern", QVariant::fromValue(QList<qreal>{4, 3}));
        auto list = chart.series();
        for (ChartSeries* s : {&area, &line, &dashed}) list.append(&list, s);
    }
    void showUpTo(int t) {
        chart.setProperty("xFrom", double(t - 180));
        chart.setProperty("xTo", double(t));
    }
    QImage draw() {
        QImage image(360, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.paint(&painter);
        return image;
    }
};

// The largest difference of a colour channel between two pictures, over the columns
// `left` … `right` of `a` and as many of `b` from `left + shift`.
int largestDifference(const QImage& a, const QImage& b, int left, int right, int shift = 0) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = left; x < right; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x + shift, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class ScrollingChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Second by second for seven minutes (the picture fills up and starts again four
    // times), the scrolling chart shows what a whole draw of the same lines shows. The
    // whole draw is given the points that left the window too, so that its lines run on
    // past the window's start as the scrolling chart's do; the first columns, where the
    // line that left the window ends in one and goes on in the other, are not compared.
    // (Dashes are left to the next test: where Qt starts them depends on its clip.)
    void showsWhatAWholeDrawShows() {
        LiveChart scrolling(true, false);
        LiveChart whole(false, false);
        whole.source.keepsAll = true;
        for (int t = 1; t <= 420; ++t) {
            for (LiveChart* c : {&scrolling, &whole}) {
                c->source.append(t);
                c->source.trim();
                c->showUpTo(t);
            }
            const int difference = largestDifference(scrolling.draw(), whole.draw(), 4, 360);
            // Colours may differ by a few steps of 255: the picture is blended once more,
            // and the dashes carried on are measured along the line by the chart, not Qt.
            if (difference > 8) QFAIL(qPrintable(QStringLiteral("second %1: off by %2").arg(t).arg(difference)));
        }
        // Most seconds drew only their stretch.
        const ScrollingPlot& plot = scrolling.chart.scrollingPlot();
        QVERIFY2(plot.partDraws() > 380, qPrintable(QString::number(plot.partDraws())));
        QVERIFY2(plot.wholeDraws() < 10, qPrintable(QString::number(plot.wholeDraws())));
    }

    // What scrolls is only moved: each second's picture is the last one moved two pixels
    // to the left, dashes included, up to the newest stretch at the end. A whole draw
    // would start the dashes again at the window's first point and make them crawl.
    void movesWhatScrolls() {
        LiveChart chart(true);
        QImage last;
        for (int t = 1; t <= 420; ++t) {
            chart.source.append(t);
            chart.source.trim();
            chart.showUpTo(t);
            const QImage now = chart.draw();
            if (t > 1) {
                const int difference = largestDifference(now, last, 4, 350, 2);
                if (difference > 8)
                    QFAIL(qPrintable(QStringLiteral("second %1: off by %2").arg(t).arg(difference)));
            }
            last = now;
        }
    }

    void drawsWholeWhenMoreThanAnAppendChanged_data() {
        QTest::addColumn<std::function<void(LiveChart&)>>("change");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a point appended") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.source.append(201);
            c.source.trim();
            c.showUpTo(201);
        }) << false;
        QTest::newRow("nothing new") << std::function<void(LiveChart&)>([](LiveChart&) {}) << false;
        QTest::newRow("a drawn point changed") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.source.watts[c.source.watts.size() - 3] += 1;
            Q_EMIT c.source.changed();
        }) << true;
        QTest::newRow("the newest point went") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.source.keys.pop_back();
            c.source.watts.pop_back();
            c.source.cell.pop_back();
            Q_EMIT c.source.changed();
        }) << true;
        QTest::newRow("the y range grew") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.chart.setProperty("yTo", 60.0);
        }) << true;
        QTest::newRow("resized") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.chart.setSize(QSizeF(300, 100));
        }) << true;
        QTest::newRow("restyled") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.dashed.setProperty("lineWidth", 3.0);
        }) << true;
        QTest::newRow("the window went back") << std::function<void(LiveChart&)>([](LiveChart& c) {
            c.showUpTo(190);
        }) << true;
    }

    void drawsWholeWhenMoreThanAnAppendChanged() {
        QFETCH(std::function<void(LiveChart&)>, change);
        QFETCH(bool, whole);
        LiveChart chart(true);
        for (int t = 1; t <= 200; ++t) chart.source.append(t);
        chart.source.trim();
        chart.showUpTo(200);
        chart.draw();
        const int wholeBefore = chart.chart.scrollingPlot().wholeDraws();
        change(chart);
        chart.draw();
        QCOMPARE(chart.chart.scrollingPlot().wholeDraws() > wholeBefore, whole);
    }
};

QTEST_MAIN(ScrollingChartTest)
#include "scrolling_chart_test.moc"
