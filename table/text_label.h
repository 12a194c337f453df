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

    // With a mode other than Qt::ElideNone, a text wider than the label is drawn cut short with
    // "…" where the mode says, and its whole is the tooltip; text() and screen readers keep the
    // whole text. Every glyph drawn stays inside the label, overhangs included.
    void setElideMode(Qt::TextElideMode mode);

    // The text as it is drawn.
    QString shownText() const;

signals:
    void written(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    Qt::TextElideMode elideMode_ = Qt::ElideNone;
};

} // namespace cuiling
