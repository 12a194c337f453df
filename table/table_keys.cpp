#include "table/table_keys.h"

#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/table_layout.h"

#include <QKeySequence>
#include <QList>
#include <QPushButton>
#include <QShortcut>

#include <array>
#include <initializer_list>

namespace cuiling {

namespace {

// None of these clashes with the menus' Ctrl+N, Ctrl+Q, F1, Alt+G and Alt+H.
struct Binding {
    const char* control; // its name in the layout
    QWidget* (*of)(const TableControls&);
    const char* caption; // what the control does, as its tooltip says it; an action button's own
    QList<QKeySequence> keys;
    const char* keyText;
    // The key presses the push button that has the focus instead, as Enter does in a dialog.
    bool focusedButtonFirst = false;
};

const std::array<Binding, 13>& bindings() {
    static const std::array<Binding, 13> all = {{
        {"Image4",
         [](const TableControls& c) -> QWidget* { return c.dealPile; },
         "发牌",
         {QKeySequence(Qt::Key_D)},
         "D"},
        {"Image9",
         [](const TableControls& c) -> QWidget* { return c.actionButton(ActionButton::Follow); },
         nullptr,
         {QKeySequence(Qt::Key_F)},
         "F"},
        {"Image8",
         [](const TableControls& c) -> QWidget* { return c.actionButton(ActionButton::Raise); },
         nullptr,
         {QKeySequence(Qt::Key_R)},
         "R"},
        {"Image10",
         [](const TableControls& c) -> QWidget* { return c.actionButton(ActionButton::GiveUp); },
         nullptr,
         {QKeySequence(Qt::Key_X)},
         "X"},
        {"Image7",
         [](const TableControls& c) -> QWidget* { return c.actionButton(ActionButton::Open); },
         nullptr,
         {QKeySequence(Qt::Key_O)},
         "O"},
        {"Image5(0)",
         [](const TableControls& c) -> QWidget* { return c.playerChips[0]; },
         "筹码 1",
         {QKeySequence(Qt::Key_1), QKeySequence(Qt::KeypadModifier | Qt::Key_1)},
         "1"},
        {"Image5(1)",
         [](const TableControls& c) -> QWidget* { return c.playerChips[1]; },
         "筹码 5",
         {QKeySequence(Qt::Key_2), QKeySequence(Qt::KeypadModifier | Qt::Key_2)},
         "2"},
        {"Image5(2)",
         [](const TableControls& c) -> QWidget* { return c.playerChips[2]; },
         "筹码 10",
         {QKeySequence(Qt::Key_3), QKeySequence(Qt::KeypadModifier | Qt::Key_3)},
         "3"},
        {"Image5(3)",
         [](const TableControls& c) -> QWidget* { return c.playerChips[3]; },
         "筹码 50",
         {QKeySequence(Qt::Key_4), QKeySequence(Qt::KeypadModifier | Qt::Key_4)},
         "4"},
        {"Image5(4)",
         [](const TableControls& c) -> QWidget* { return c.playerChips[4]; },
         "筹码 100",
         {QKeySequence(Qt::Key_5), QKeySequence(Qt::KeypadModifier | Qt::Key_5)},
         "5"},
        {"Image5(5)",
         [](const TableControls& c) -> QWidget* { return c.playerChips[5]; },
         "筹码 500",
         {QKeySequence(Qt::Key_6), QKeySequence(Qt::KeypadModifier | Qt::Key_6)},
         "6"},
        {"Command1",
         [](const TableControls& c) -> QWidget* { return c.confirm; },
         "确定",
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::KeypadModifier | Qt::Key_Enter)},
         "Enter",
         true},
        {"Command2",
         [](const TableControls& c) -> QWidget* { return c.cancel; },
         "取消",
         {QKeySequence(Qt::Key_Escape)},
         "Esc"},
    }};
    return all;
}

void press(QWidget* control) {
    if (auto* view = qobject_cast<PictureButton*>(control))
        view->trigger();
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->click();
}

// The table's push button that has the keyboard focus in the window, if one has.
QPushButton* focusedButton(const QWidget* window, const QWidget* surface) {
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    return button && button->parentWidget() == surface ? button : nullptr;
}

// Gives the focus to the first of the controls that is shown and enabled, if one is.
void focusFirst(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        if (control->isVisible() && control->isEnabled()) {
            if (!control->hasFocus())
                control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace

void focusRaisePanel(const TableControls& c) {
    const auto& chips = c.playerChips;
    focusFirst({chips[0], chips[1], chips[2], chips[3], chips[4], chips[5], c.confirm});
}

void keepFocusInRaisePanel(const TableControls& c) {
    if (const QWidget* focused = c.surface->window()->focusWidget();
        focused && focused->isVisible() && focused->parentWidget() == c.surface)
        return;
    focusRaisePanel(c);
}

void focusAfterRaisePanel(const TableControls& c) {
    if (c.confirm->isVisible())
        return keepFocusInRaisePanel(c);
    // A deal that the computer's answer ended leaves the focus where it is: the result is told,
    // and the next deal is D away.
    focusFirst({c.actionButton(ActionButton::Follow), c.actionButton(ActionButton::Raise),
                c.actionButton(ActionButton::GiveUp), c.actionButton(ActionButton::Open)});
}

QString tableKeyText(const QString& controlName) {
    for (const Binding& binding : bindings())
        if (controlName == QLatin1String(binding.control))
            return QString::fromLatin1(binding.keyText);
    return {};
}

void installTableKeys(QWidget* window, const TableControls& controls) {
    QWidget* previous = nullptr;
    for (const Binding& binding : bindings()) {
        QWidget* control = binding.of(controls);
        // Tab reaches the control, a click does not move the focus: the mouse works as before.
        if (qobject_cast<ImageView*>(control))
            control->setFocusPolicy(Qt::TabFocus);
        QString caption = QString::fromUtf8(binding.caption);
        for (ActionButton button : allActionButtons)
            if (controls.actionButton(button) == control)
                caption = actionCaption(button);
        control->setToolTip(
            QStringLiteral("%1（按键 %2）").arg(caption, QString::fromLatin1(binding.keyText)));
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;

        auto* shortcut = new QShortcut(window);
        shortcut->setKeys(binding.keys);
        shortcut->setContext(Qt::WindowShortcut);
        // Holding a key down presses once, as holding a mouse button does.
        shortcut->setAutoRepeat(false);
        // A key that presses the focused button first (Enter): Tab to 取消 and Enter cancels;
        // with no button focused, Enter confirms. Every other key presses its own control.
        QObject::connect(shortcut, &QShortcut::activated, control,
                         [window, control, surface = controls.surface,
                          focusedFirst = binding.focusedButtonFirst] {
                             QWidget* focused =
                                 focusedFirst ? focusedButton(window, surface) : nullptr;
                             press(focused ? focused : control);
                         });
    }
}

} // namespace cuiling
