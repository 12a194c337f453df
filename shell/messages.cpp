#include "messages.h"

#include <QMessageBox>

namespace cuiling {

QString applicationTitle() {
    return QStringLiteral("翠岭对局");
}

void showMessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                    std::function<void()> dismissed) {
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
    auto* box = new QMessageBox(boxIcon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Plain text: the texts are fixed, but nothing the box shows should ever be read as markup.
    box->setTextFormat(Qt::PlainText);
    if (dismissed)
        QObject::connect(box, &QDialog::finished, box,
                         [dismissed = std::move(dismissed)] { dismissed(); });
    // The whole game waits for the answer, as a box that asks for it should make it.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

} // namespace cuiling
