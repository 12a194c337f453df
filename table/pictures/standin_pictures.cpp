#include "table/pictures/standin_pictures.h"

#include "match/match_state.h"
#include "table/table_design.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace cuiling {

namespace {

QImage canvas(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QImage drawTable() {
    QImage image = canvas(drawnTableSize.width(), drawnTableSize.height(), Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(110, 30, 20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 4, 508, 508));
    p.setBrush(QColor(20, 90, 45));
    p.drawEllipse(QRectF(26, 28, 460, 460));
    return image;
}

QImage drawBack() {
    QImage image = canvas(61, 91, Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(4, 4, 53, 83), QColor(170, 160, 140));
    p.setPen(QColor(215, 205, 180));
    for (int x = -83; x < 53; x += 6)
        p.drawLine(4 + x, 4, 4 + x + 83, 87);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 60, 90);
    return image;
}

QImage drawFace(int imageIndex) {
    static constexpr std::array<const char*, 7> ranks{"8", "9", "10", "J", "Q", "K", "A"};
    static constexpr std::array<const char*, 4> suits{"♠", "♥", "♣", "♦"};
    const int suit = (imageIndex - 1) / 7;
    const bool red = suit == 1 || suit == 3;
    QImage image = canvas(63, 91, Qt::white);
    QPainter p(&image);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 62, 90);
    p.setPen(red ? Qt::red : Qt::black);
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    const QString corner =
        QString::fromUtf8(ranks[(imageIndex - 1) % 7]) + '\n' + QString::fromUtf8(suits[suit]);
    p.drawText(QRect(3, 2, 24, 36), Qt::AlignLeft | Qt::AlignTop, corner);
    font.setPixelSize(30);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(suits[suit]));
    return image;
}

QImage drawChip(int index) {
    static const std::array<QColor, 6> colours{QColor(40, 80, 200), QColor(230, 120, 170),
                                               QColor(200, 30, 30), QColor(240, 140, 20),
                                               QColor(20, 20, 20),  QColor(90, 90, 90)};
    const int width = index == 5 ? 26 : 27;
    const int height = index == 0 ? 26 : 27;
    QImage image = canvas(width, height, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[static_cast<std::size_t>(index)]);
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawEllipse(QRectF(1, 1, width - 2, height - 2));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(chipValues[index]));
    return image;
}

QImage drawButton(ActionButton button) {
    QImage image = canvas(40, 17, Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    // The caption's two characters spaced apart, as the button pictures print them.
    const QString caption = actionCaption(button);
    p.drawText(image.rect(), Qt::AlignCenter, caption.left(1) + ' ' + caption.mid(1));
    return image;
}

QImage drawGift() {
    QImage image = canvas(32, 32, Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(5, 11, 22, 18), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(QRect(5, 11, 21, 17));
    p.fillRect(QRect(14, 11, 4, 18), QColor(255, 200, 0));
    p.fillRect(QRect(5, 17, 22, 4), QColor(255, 140, 0));
    p.setBrush(QColor(255, 170, 0));
    p.drawEllipse(QRect(8, 4, 8, 7));
    p.drawEllipse(QRect(16, 4, 8, 7));
    return image;
}

QImage drawHand() {
    QImage image = canvas(16, 16, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.moveTo(3, 0);
    hand.lineTo(5, 0);
    hand.lineTo(6, 7);
    hand.lineTo(13, 8);
    hand.lineTo(13, 15);
    hand.lineTo(4, 15);
    hand.lineTo(2, 9);
    hand.lineTo(5, 9);
    hand.closeSubpath();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPath(hand);
    return image;
}

} // namespace

QImage drawStandIn(const PictureFile& file) {
    switch (file.kind) {
    case PictureKind::Surface:
        return drawTable();
    case PictureKind::Back:
        return drawBack();
    case PictureKind::Face:
        return file.index >= 1 && file.index <= 28 ? drawFace(file.index) : QImage();
    case PictureKind::Chip:
        return file.index >= 0 && file.index < 6 ? drawChip(file.index) : QImage();
    case PictureKind::Button:
        return file.index >= 0 && file.index < 4 ? drawButton(static_cast<ActionButton>(file.index))
                                                 : QImage();
    case PictureKind::WindowIcon:
        return drawGift();
    case PictureKind::Cursor:
        return drawHand();
    }
    return {};
}

} // namespace cuiling
