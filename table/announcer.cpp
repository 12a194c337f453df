#include "table/announcer.h"

#include <QAccessible>

namespace cuiling {

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("announcement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // No place on the table: a notice is heard, not seen.
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcement::setText(const QString& text) {
    text_ = text;
    // Screen readers keep the names they have read; the new one reaches them before the notice
    // shows.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

Announcer::Announcer(QWidget* table) : QObject(table) {
    for (Announcement*& notice : notices_)
        notice = new Announcement(table);
}

void Announcer::announce(const QString& text) {
    // The last notices stay shown: a screen reader may drop the news that one appeared once it
    // has gone again. The oldest makes way for the new words.
    Announcement* notice = notices_[next_];
    next_ = (next_ + 1) % notices_.size();
    notice->hide();
    notice->setText(text);
    notice->show();
    emit announced(text);
}

} // namespace cuiling
