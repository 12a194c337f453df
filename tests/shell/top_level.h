#pragma once

#include <QApplication>
#include <QWidget>

// The program's first top-level window of a kind, shown or not; null when there is none.
template <typename T> T* window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget))
            return found;
    return nullptr;
}
