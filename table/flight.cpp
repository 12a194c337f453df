#include "table/flight.h"

#include "table/timings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace cuiling {

void placeAt(QWidget* widget, Twips position) {
    widget->move(twipsToPixels(position.left), twipsToPixels(position.top));
}

Twips twipsOf(const QWidget* widget) {
    return {widget->x() * twipsPerPixel, widget->y() * twipsPerPixel};
}

bool fly(QWidget* widget, const FlightPath& path, int durationMs) {
    if (path.steps == 0)
        return true;
    if (durationMs <= 0) {
        placeAt(widget, path.end);
        return true;
    }

    QPointer<QWidget> guard(widget);
    QEventLoop loop;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(timings::frameMs);
    QElapsedTimer clock;
    QObject::connect(&frame, &QTimer::timeout, &loop, [&] {
        if (!guard) {
            loop.quit();
            return;
        }
        const qint64 elapsed = clock.elapsed();
        const int step = elapsed >= durationMs
                             ? path.steps
                             : static_cast<int>(path.steps * elapsed / durationMs);
        placeAt(widget, path.at(step));
        if (step == path.steps)
            loop.quit();
    });
    // A timer of the application may delete the window while the flight waits for a frame.
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    clock.start();
    frame.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !guard.isNull();
}

} // namespace cuiling
