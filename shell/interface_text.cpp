#include "interface_text.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cuiling {

QStringList interfaceFamilies() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

QFont interfaceFont() {
    QFont font = QApplication::font();
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : interfaceFamilies()) {
        if (installed.contains(family)) {
            // One family only: a list would let the face fall back family by family per
            // character, and Latin letters would come from whatever fontconfig ranks first.
            font.setFamilies({family});
            break;
        }
    }
    return font;
}

void installInterfaceText() {
    // The interface is simplified Chinese whatever the player's locale.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    QApplication::setFont(interfaceFont());
}

} // namespace cuiling
