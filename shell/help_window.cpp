#include "help_window.h"

#include "guide_pictures.h"
#include "messages.h"
#include "window_parts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace cuiling {

namespace {

// Pictures inside the guide are data: URLs; files are read only from the guide's own folder.
bool allowed(const QDir& folder, const QUrl& name) {
    if (name.scheme() == QLatin1String("data"))
        return true;
    if (!name.isLocalFile() && !name.scheme().isEmpty())
        return false;
    const QString file =
        QFileInfo(name.isLocalFile() ? name.toLocalFile() : folder.filePath(name.path()))
            .canonicalFilePath();
    return !file.isEmpty() && file.startsWith(folder.canonicalPath() + QLatin1Char('/'));
}

// The document asks for its pictures itself and, left alone, reads any local file it is given.
class GuideDocument : public QTextDocument {
public:
    GuideDocument(const QDir& folder, QObject* parent) : QTextDocument(parent), folder_(folder) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return allowed(folder_, name) ? QTextDocument::loadResource(type, name) : QVariant();
    }

private:
    QDir folder_;
};

} // namespace

HelpWindow::HelpWindow(const QString& path, QWidget* parent)
    : QTextBrowser(parent), folder_(QFileInfo(path).absolutePath()) {
    setObjectName(QStringLiteral("helpWindow"));
    // A dialog: on X11 Qt tells the window manager which window a window stands over only for
    // dialogs and their kin, and a window that stands over nothing goes behind a full-screen
    // table once the table has the focus. With a maximise button, as a reading window has;
    // minimised, a dialog would take the table with it, so it comes straight back.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    keepUnminimised(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(applicationTitle() + QStringLiteral(" 帮助"));
    // Links are handled here: a jump inside the guide is followed, anything else is not.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    // Closed from the keyboard as a reading window is: Esc, or the desktop's close key.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    QSize size(720, 640);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    setDocument(new GuideDocument(folder_, this));
    GuidePictures::install(document());
    setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), QTextDocument::HtmlResource);
}

QVariant HelpWindow::loadResource(int type, const QUrl& name) {
    return allowed(folder_, name) ? QTextBrowser::loadResource(type, name) : QVariant();
}

void HelpWindow::follow(const QUrl& link) {
    const QUrl here = source();
    if (link.hasFragment() && (link.path().isEmpty() || link.adjusted(QUrl::RemoveFragment) ==
                                                            here.adjusted(QUrl::RemoveFragment)))
        scrollToAnchor(link.fragment());
}

} // namespace cuiling
