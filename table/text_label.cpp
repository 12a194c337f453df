#include "table/text_label.h"

namespace cuiling {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TextLabel::write(const QString& text) {
    setText(text);
    emit written(text);
}

} // namespace cuiling
