#include "dialog_access.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace cuiling {

namespace {

const char* const dialogProperty = "cuilingDialog";

QAccessibleInterface* dialogAccessible(const QString& className, QObject* object) {
    // Only the most derived class answers, so a marked window is a dialog as a whole.
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->property(dialogProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    // A plain frame in a dialog groups its controls: a panel to screen readers, on every Qt.
    // Qt 6.4 gives a framed QFrame the role of a top-level window ("frame"), Qt 6.8 a panel.
    if (className == QLatin1String("QFrame") && !widget->isWindow() &&
        widget->window()->property(dialogProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void presentAsDialog(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(dialogAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(dialogProperty, true);
    // An interface asked of the window while it was being made is a plain one: drop it, so
    // the next question gets the dialog.
    if (QAccessible::isActive())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window))
            if (made->role() != QAccessible::Dialog)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace cuiling
