#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <array>

namespace cuiling {

// A notice on the table that screen readers present when it appears, whatever has the focus:
// a notification with the words as its name. It draws nothing and takes no input.
class Announcement : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(QWidget* parent);

    const QString& text() const { return text_; }
    void setText(const QString& text);

private:
    QString text_;
};

// Tells a player who listens what happened on the table. Each announcement appears as a notice
// of its own: a screen reader reads a notice's words after the event that it appeared, and by
// then the next announcement may already have come, so a notice stays, with its words, until
// several later ones have been shown.
class Announcer : public QObject {
    Q_OBJECT
public:
    // The notices are made on the table's client area, outside the layout of its surface.
    explicit Announcer(QWidget* table);

    void announce(const QString& text);

signals:
    // A notice has appeared with these words.
    void announced(const QString& text);

private:
    std::array<Announcement*, 4> notices_{};
    std::size_t next_ = 0;
};

} // namespace cuiling
