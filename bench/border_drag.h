#pragma once

// A drag of a window's border as a player makes it: 60 sizes a second, out from the window's
// size to the whole screen in the first second and back in the next. Each size is handled and
// painted at once; returns how long each took, in milliseconds, sorted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

inline std::vector<double> dragBorder(QWidget& window) {
    const QSize from = window.size();
    const QSize screen = window.screen()->geometry().size();
    std::vector<double> handled;
    QElapsedTimer clock;
    for (int i = 0; i < 120; ++i) {
        const double t = i < 60 ? i / 59.0 : (119 - i) / 59.0;
        clock.start();
        window.resize(from.width() + int((screen.width() - from.width()) * t),
                      from.height() + int((screen.height() - from.height()) * t));
        QCoreApplication::sendPostedEvents(); // the resize reaches the window's widgets
        window.repaint();
        handled.push_back(clock.nsecsElapsed() / 1e6);
        QTest::qWait(std::max(1, 16 - int(handled.back())));
    }
    std::sort(handled.begin(), handled.end());
    return handled;
}

inline void printDrag(const char* what, const std::vector<double>& handled) {
    std::printf("%s: %zu sizes, handled and painted p50 %.1f ms  p99 %.1f ms  max %.1f ms\n", what,
                handled.size(), handled[handled.size() / 2],
                handled[std::size_t(0.99 * double(handled.size() - 1) + 0.5)], handled.back());
}
