#include "table/table_access.h"

#include "match/card_words.h"
#include "match/match_state.h"
#include "table/announcer.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/pictures/picture_store.h"
#include "table/table_keys.h"
#include "table/table_layout.h"
#include "table/table_space.h"
#include "table/text_label.h"

#include <QAccessibleWidget>
#include <QPushButton>

#include <memory>

namespace cuiling {

namespace {

const QString emptyPlace = QStringLiteral("空位");
const QString cardBack = QStringLiteral("背面");

// A picture on the table: a button when a key presses it, otherwise a picture or the table.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(ImageView* view)
        : QAccessibleWidget(view, roleOf(view)), key_(tableKeyText(view->objectName())) {}

    QStringList actionNames() const override {
        return key_.isEmpty() ? QAccessibleWidget::actionNames() : QStringList{pressAction()};
    }
    void doAction(const QString& name) override {
        if (key_.isEmpty() || name != pressAction())
            return QAccessibleWidget::doAction(name);
        // Later, from the event loop, like a click: the screen reader's call returns at once
        // and the move runs as if the player had clicked.
        if (auto* button = qobject_cast<PictureButton*>(widget()))
            QMetaObject::invokeMethod(button, &PictureButton::trigger, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() && !key_.isEmpty() ? QStringList{key_} : QStringList{};
    }
    QString text(QAccessible::Text t) const override {
        // A chip of the raise panel says what pressing it would make of the raise.
        if (t == QAccessible::Description)
            if (auto* button = qobject_cast<PictureButton*>(widget());
                button && !button->hint().isEmpty())
                return QStringLiteral("%1（按键 %2）").arg(button->hint(), key_);
        return QAccessibleWidget::text(t);
    }
    QRect rect() const override {
        // A picture in flight is still at home for a screen reader: the deal pile does not fly
        // off with the card it deals, and a chip stays in its row.
        const auto* view = static_cast<const ImageView*>(widget());
        const TableSpace* space = view->space();
        // The surface is not one of the controls placed on it: it is where it stands.
        const QRect design = space ? space->designRect(view) : QRect();
        if (design.isNull() || !view->parentWidget() || !view->isVisible())
            return QAccessibleWidget::rect();
        const QRect home = space->toWindow(design);
        return QRect(view->parentWidget()->mapToGlobal(home.topLeft()), home.size());
    }

private:
    static QAccessible::Role roleOf(const ImageView* view) {
        if (!tableKeyText(view->objectName()).isEmpty())
            return QAccessible::Button;
        return view->objectName() == QLatin1String("Picture1") ? QAccessible::Pane
                                                               : QAccessible::Graphic;
    }

    QString key_;
};

// A label of the table: its name is its heading, its text what it shows.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(TextLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown();
        return QAccessibleWidget::text(t);
    }

    // Read only and without a cursor: a label.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return shown().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString shown() const { return static_cast<const TextLabel*>(widget())->text(); }
};

// A notice that appears with the words of what has just happened.
class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(Announcement* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Announcement*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* tableAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("cuiling::Announcement"))
        return new AnnouncementAccessible(static_cast<Announcement*>(object));
    if (className == QLatin1String("cuiling::ImageView") ||
        className == QLatin1String("cuiling::PictureButton"))
        return new PictureAccessible(static_cast<ImageView*>(object));
    if (className == QLatin1String("cuiling::TextLabel"))
        return new LabelAccessible(static_cast<TextLabel*>(object));
    return nullptr;
}

// What a picture on the table shows, by the picture itself; only the store's own cards and chips
// have a name.
QString pictureName(const PictureStore& pictures, const QPixmap& picture) {
    const PictureStore::Identity identity = pictures.identify(picture);
    switch (identity.kind) {
    case PictureStore::Identity::Kind::Face:
        return QString::fromStdString(cardName(identity.index));
    case PictureStore::Identity::Kind::Back:
        return cardBack;
    case PictureStore::Identity::Kind::Chip:
        return QStringLiteral("筹码 %1").arg(chipValues[std::size_t(identity.index)]);
    case PictureStore::Identity::Kind::None:
        break;
    }
    return emptyPlace;
}

// The place's name follows its picture. Only pictures that are on the table are named, so
// the computer's first card is a back until the showdown puts its face there.
template <std::size_t N>
void namePlaces(const std::array<ImageView*, N>& views, const PictureStore& pictures,
                const QString& description) {
    for (std::size_t i = 0; i < N; ++i) {
        ImageView* view = views[i];
        // The store belongs to the table window, which outlives the views on it.
        const auto rename = [view, &pictures] {
            view->setAccessibleName(pictureName(pictures, view->picture()));
        };
        rename();
        QObject::connect(view, &ImageView::pictureChanged, view, rename);
        view->setAccessibleDescription(description.arg(i + 1));
    }
}

void nameLabel(TextLabel* label, const QString& heading) {
    label->setAccessibleName(heading);
    // Every write is told to screen readers, so the computer's move and a deal's result are
    // heard as they appear.
    auto before = std::make_shared<QString>(label->text());
    QObject::connect(label, &TextLabel::written, label, [label, before](const QString& text) {
        QAccessibleTextUpdateEvent event(label, 0, *before, text);
        *before = text;
        QAccessible::updateAccessibility(&event);
    });
}

} // namespace

void installTableAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(tableAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void makeTableAccessible(const TableControls& c, PictureStore& pictures) {
    c.surface->setAccessibleName(QStringLiteral("牌桌"));
    c.dealPile->setAccessibleName(QStringLiteral("发牌"));
    for (ActionButton button : allActionButtons)
        c.actionButton(button)->setAccessibleName(actionCaption(button));
    for (std::size_t i = 0; i < c.playerChips.size(); ++i)
        c.playerChips[i]->setAccessibleName(QStringLiteral("筹码 %1").arg(chipValues[i]));

    namePlaces(c.playerCards, pictures, QStringLiteral("你的第 %1 张牌"));
    namePlaces(c.computerCards, pictures, QStringLiteral("电脑的第 %1 张牌"));
    namePlaces(c.pot, pictures, QStringLiteral("底池 %1"));
    namePlaces(c.raisePile, pictures, QStringLiteral("加注堆 %1"));
    namePlaces(c.computerChips, pictures, QStringLiteral("电脑的筹码 %1"));
    namePlaces(c.pileBacks, pictures, QStringLiteral("牌堆 %1"));

    nameLabel(c.label(TableLabel::Cap), QStringLiteral("封顶分数"));
    nameLabel(c.label(TableLabel::Stake), QStringLiteral("本局底分"));
    nameLabel(c.label(TableLabel::Score), QStringLiteral("你总共的分数"));
    nameLabel(c.label(TableLabel::Pot), QStringLiteral("底池"));
    nameLabel(c.label(TableLabel::PlayerName), QStringLiteral("玩家姓名"));
    nameLabel(c.label(TableLabel::ComputerAction), QStringLiteral("电脑的动作"));
    nameLabel(c.label(TableLabel::Outcome), QStringLiteral("本局结果"));
    nameLabel(c.label(TableLabel::RaiseAmount), QStringLiteral("加注分数"));
    nameLabel(c.label(TableLabel::PlayerKind), QStringLiteral("你的牌型"));
    nameLabel(c.label(TableLabel::ComputerKind), QStringLiteral("电脑的牌型"));
    // The headings printed on the table label the numbers beside them.
    c.capHeading->setBuddy(c.label(TableLabel::Cap));
    c.scoreHeading->setBuddy(c.label(TableLabel::Score));
    c.stakeHeading->setBuddy(c.label(TableLabel::Stake));
    c.nameHeading->setBuddy(c.label(TableLabel::PlayerName));
}

} // namespace cuiling
