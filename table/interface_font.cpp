#include "interface_font.h"

#include <QFontDatabase>

namespace cuiling {

QStringList interfaceFamilies() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

QString interfaceFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : interfaceFamilies())
        if (installed.contains(family))
            return family;
    return {};
}

} // namespace cuiling
