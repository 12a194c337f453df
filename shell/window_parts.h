#pragma once

#include "basics/interface_font.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <Qt>

#include <functional>

class QLabel;
class QPixmap;
class QTimer;
class QWidget;

namespace cuiling {

// The small windows have no border, no title bar and no taskbar entry.
inline constexpr Qt::WindowFlags framelessWindowFlags = Qt::SplashScreen | Qt::FramelessWindowHint;

// The settings window: frameless and off the taskbar as well, but of a type that a window
// manager hands the keyboard focus to, and back to after each of its message boxes.
inline constexpr Qt::WindowFlags settingsWindowFlags = Qt::Dialog | Qt::FramelessWindowHint;

// Makes a window that may grow and shrink fit the room given, in logical pixels.
using WindowFit = std::function<void(const QSize& room)>;

// Shows the window in the middle of the screen's free area (inside panels and docks), its
// top-left corner never off that area, even where the window is larger than the screen. A
// window given a fit is first fitted to that area, and again once the window manager's frame is
// known, if the frame makes it too large.
void showCentred(QWidget* window, WindowFit fit = {});

// A small window stays above the table: the window manager stacks a transient over its parent.
void keepAbove(QWidget* window, QWidget* table);

// A window that must not leave the screen on its own (a message box, the settings while the
// table is hidden): minimised by the window manager, it comes straight back. A window manager
// minimises a dialog together with the windows it stands over, which would leave the player
// with nothing on the screen and no taskbar entry to bring the game back.
void keepUnminimised(QWidget* window);

// Raises the window and asks for the keyboard focus, which no window manager (or none at all)
// hands back by itself once a message box over the window has gone.
void takeFocus(QWidget* window);

// A label with a transparent background and plain text, placed in pixels.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 const QFont& font, const QColor& colour, Qt::Alignment alignment);

// A picture from the program's resources at exactly the device pixels it covers at the given
// device pixel ratio: reduced smoothly from the smallest of its drawings (name, name@2x,
// name@3x) at least that large, or the largest there is. Null when the resource is missing.
QPixmap pictureAtRatio(const QString& resource, qreal ratio);

// A picture from the program's resources shown at its own size from the top-left corner, drawn
// at the window's device pixels; a missing picture shows nothing.
QLabel* addPicture(QWidget* parent, const QString& name, const QString& resource,
                   const QPoint& topLeft);

// The window's Timer1 at the given interval, not yet running.
QTimer* makeTimer1(QWidget* window, int intervalMs);

// The window's Timer1, running from its creation at the given interval.
QTimer* startTimer1(QWidget* window, int intervalMs);

} // namespace cuiling
