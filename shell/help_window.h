#pragma once

#include <QDir>
#include <QTextBrowser>

namespace cuiling {

// The game's own guide window, for a desktop where no browser opens the guide. It shows the
// guide's simple HTML and nothing else: nothing from the network, no other program, no file
// outside the guide's folder.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& path, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void follow(const QUrl& link);

    QDir folder_;
};

} // namespace cuiling
