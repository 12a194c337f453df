#include "about_frm.h"

#include "basics/timings.h"
#include "messages.h"
#include "window_parts.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace cuiling {

namespace {

// For screen readers the window is a dialog that a press dismisses, as a double-click does.
class AboutAccessible : public QAccessibleWidget {
public:
    explicit AboutAccessible(AboutFrm* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction())
            return;
        // Later, from the event loop, like a click: the screen reader's call returns at once.
        QMetaObject::invokeMethod(static_cast<AboutFrm*>(widget()), &AboutFrm::dismiss,
                                  Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Esc")} : QStringList{};
    }
};

QAccessibleInterface* aboutAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("cuiling::AboutFrm"))
        return new AboutAccessible(static_cast<AboutFrm*>(object));
    return nullptr;
}

} // namespace

AboutFrm::AboutFrm(QWidget* parent) : QWidget(parent, framelessWindowFlags) {
    // Before anything asks for the window's interface: an object keeps the first one made.
    static const bool accessible = [] {
        QAccessible::installFactory(aboutAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("aboutFrm"));
    setWindowTitle(applicationTitle() + QStringLiteral(" 关于作者"));
    setFixedSize(312, 167);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    const QFont font = songFont();
    addLabel(this, QStringLiteral("Label2"), QStringLiteral("版权所有 © 2026 翠岭对局团队"),
             QRect(0, 144, 313, 17), font, text, Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label5"), QStringLiteral("翠岭学院 软件工程"),
             QRect(184, 104, 121, 17), font, text, Qt::AlignLeft);
    addLabel(this, QStringLiteral("Label4"), QStringLiteral("毕 业 院 校"), QRect(176, 72, 129, 17),
             font, text, Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label3"), QStringLiteral("翠岭对局团队"),
             QRect(176, 40, 129, 17), font, text, Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label1"), QStringLiteral("本 软 件 作 者"),
             QRect(176, 16, 137, 17), font, text, Qt::AlignHCenter);
    QLabel* portrait =
        addPicture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/about.jpg"), {8, 8});
    // A double-click anywhere, the picture and the labels included, reaches the window.
    portrait->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Started when the window shows, stopped when it hides.
    timer_ = makeTimer1(this, timings::aboutTickMs);
    connect(timer_, &QTimer::timeout, this, &AboutFrm::tick);
}

void AboutFrm::tick() {
    emit releaseTable();
}

void AboutFrm::dismiss() {
    if (!isVisible())
        return;
    hide();
    emit releaseTable();
    // The keyboard goes back to the window the About window stood over.
    if (QWindow* under = windowHandle() ? windowHandle()->transientParent() : nullptr)
        if (under->isVisible())
            under->requestActivate();
}

void AboutFrm::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    dismiss();
}

void AboutFrm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        dismiss();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AboutFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_->start();
    // Esc and Enter reach the window the player is looking at.
    activateWindow();
}

void AboutFrm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void AboutFrm::closeEvent(QCloseEvent* event) {
    // A close by the platform only hides the window, and the table must not stay disabled.
    event->accept();
    emit releaseTable();
}

} // namespace cuiling
