#include "messages.h"

#include "window_parts.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace cuiling {

namespace {

// Room a window manager's frame takes beside the title: the window's icon, the minimise,
// maximise and close buttons and the gaps between them, which frames draw at about 20 px each.
constexpr int titleBarButtonsWidth = 100;

// The width the box needs for its whole title in a title bar: the window manager's title font
// is not known to the program, so the title is measured in the interface face made bold, as
// title bars commonly draw it.
int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + titleBarButtonsWidth;
}

} // namespace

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
    // The box sizes itself when shown, from its layout: a column as wide as the title bar
    // needs keeps a short text's box from cutting its title off.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        grid->setColumnMinimumWidth(grid->columnCount() - 1,
                                    titleBarWidth(title) - margins.left() - margins.right());
    }
    keepUnminimised(box);
    box->show();
}

} // namespace cuiling
