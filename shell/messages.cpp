#include "messages.h"

#include <QMessageBox>

namespace cuiling {

QString applicationTitle() {
    return QStringLiteral("翠岭对局");
}

void showMessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Exclamation:
        boxIcon = QMessageBox::Warning;
        break;
    case MessageIcon::Stop:
        boxIcon = QMessageBox::Critical;
        break;
    }
    // Plain text: the texts are fixed, but nothing the box shows should ever be read as markup.
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace cuiling
