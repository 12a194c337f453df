#pragma once

#include <QLabel>

namespace cuiling {

// One line of plain text on a transparent background. Text is never read as markup: the
// player's name appears exactly as typed.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

    // Writes the text; every write is reported, the same text again included.
    void write(const QString& text);

signals:
    void written(const QString& text);
};

} // namespace cuiling
