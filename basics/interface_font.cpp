#include "basics/interface_font.h"

#include <QFontDatabase>

namespace cuiling {

QStringList interfaceFamilies() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

namespace {

QFont mapped(const QString& family, qreal pointSize) {
    static const bool substitutesInstalled = [] {
        QFont::insertSubstitutions(QStringLiteral("宋体"),
                                   {QStringLiteral("AR PL SungtiL GB"), QStringLiteral("SimSun")});
        QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
                                   {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("KaiTi")});
        return true;
    }();
    Q_UNUSED(substitutesInstalled);
    QFont font;
    font.setFamilies({family});
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QFont songFont(qreal pointSize) {
    return mapped(QStringLiteral("宋体"), pointSize);
}

QFont kaiFont(qreal pointSize, bool bold) {
    QFont font = mapped(QStringLiteral("楷体_GB2312"), pointSize);
    font.setBold(bold);
    return font;
}

QString interfaceFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : interfaceFamilies())
        if (installed.contains(family))
            return family;
    return {};
}

} // namespace cuiling
