#include "interface_text.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cuiling {

QFont interfaceFont() {
    QFont font = QApplication::font();
    // One family only: a list would let the face fall back family by family per character,
    // and Latin letters would come from whatever fontconfig ranks first.
    if (const QString family = interfaceFamily(); !family.isEmpty())
        font.setFamilies({family});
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
