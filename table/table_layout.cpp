#include "table/table_layout.h"

#include "basics/interface_font.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/pictures/picture_store.h"
#include "table/table_space.h"
#include "table/text_label.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <span>

namespace cuiling {

namespace {

enum class Kind { Button, View, PictureButton, StretchedView, Label };
enum class Content { None, Back, Chip, ActionButton };
enum class Face { Song, SongLarge, Kai, Interface };

// A colour of the layout; highlightText stands for the palette's selected-text colour.
struct Colour {
    int red = 255, green = 255, blue = 255;
    bool highlightText = false;
};
constexpr Colour white{};
constexpr Colour highlightText{255, 255, 255, true};

struct Control {
    const char* name;
    Kind kind;
    int left, top, width, height;
    Content content = Content::None;
    int contentIndex = 0; // chip 0..5 or action button 0..3
    const char* text = "";
    Face face = Face::Song;
    Colour colour = white;
    Qt::Alignment align = Qt::AlignLeft;
    bool visible = true;
};

// The table's controls from front to back.
// clang-format off
constexpr Control layout[] = {
    {"Command2", Kind::Button, 440, 416, 41, 25, Content::None, 0, "取消", Face::Song, white, Qt::AlignLeft, false},
    {"Command1", Kind::Button, 392, 416, 41, 25, Content::None, 0, "确定", Face::Song, white, Qt::AlignLeft, false},
    {"Image12(5)", Kind::View, 384, 288, 33, 33},
    {"Image12(4)", Kind::View, 384, 288, 33, 33},
    {"Image12(3)", Kind::View, 384, 288, 33, 33},
    {"Image12(2)", Kind::View, 384, 288, 33, 33},
    {"Image12(1)", Kind::View, 384, 288, 33, 33},
    {"Label1", Kind::Label, 432, 288, 41, 17, Content::None, 0, "", Face::Song, {255, 255, 192}},
    {"Image12(0)", Kind::View, 384, 288, 33, 33},
    {"Image11(5)", Kind::View, 448, 56, 26, 27, Content::Chip, 5, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image11(4)", Kind::View, 416, 56, 27, 27, Content::Chip, 4, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image11(3)", Kind::View, 384, 56, 27, 27, Content::Chip, 3, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image11(2)", Kind::View, 448, 16, 27, 27, Content::Chip, 2, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image11(1)", Kind::View, 416, 16, 27, 27, Content::Chip, 1, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image11(0)", Kind::View, 384, 16, 27, 26, Content::Chip, 0, "", Face::Song, white, Qt::AlignLeft, false},
    {"Label16", Kind::Label, 8, 72, 89, 17, Content::None, 0, "", Face::Song, highlightText},
    {"Label11", Kind::Label, 376, 72, 81, 33, Content::None, 0, "", Face::SongLarge, white},
    {"Label9", Kind::Label, 8, 56, 57, 17, Content::None, 0, "本局底分:", Face::Song, white},
    {"Image10", Kind::PictureButton, 224, 464, 40, 17, Content::ActionButton, 3, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image9", Kind::PictureButton, 128, 464, 40, 17, Content::ActionButton, 2, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image8", Kind::PictureButton, 176, 464, 40, 17, Content::ActionButton, 1, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image7", Kind::PictureButton, 312, 464, 40, 17, Content::ActionButton, 0, "", Face::Song, white, Qt::AlignLeft, false},
    {"Label13", Kind::Label, 384, 488, 121, 17, Content::None, 0, "", Face::Interface, highlightText, Qt::AlignHCenter},
    {"Label12", Kind::Label, 384, 464, 65, 17, Content::None, 0, "玩家姓名:", Face::Song, highlightText},
    {"Label10", Kind::Label, 280, 216, 73, 17, Content::None, 0, "", Face::Song, {255, 255, 128}},
    {"Image6(5)", Kind::View, 240, 208, 33, 33},
    {"Image6(4)", Kind::View, 224, 224, 27, 27},
    {"Image6(3)", Kind::View, 208, 208, 33, 33},
    {"Image6(2)", Kind::View, 192, 192, 33, 33},
    {"Image6(1)", Kind::View, 208, 176, 33, 33},
    {"Image6(0)", Kind::View, 232, 192, 33, 33},
    {"Image5(5)", Kind::PictureButton, 456, 376, 26, 27, Content::Chip, 5, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image5(4)", Kind::PictureButton, 424, 376, 27, 27, Content::Chip, 4, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image5(3)", Kind::PictureButton, 392, 376, 27, 27, Content::Chip, 3, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image5(2)", Kind::PictureButton, 456, 344, 27, 27, Content::Chip, 2, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image5(1)", Kind::PictureButton, 424, 344, 27, 27, Content::Chip, 1, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image5(0)", Kind::PictureButton, 392, 344, 27, 26, Content::Chip, 0, "", Face::Song, white, Qt::AlignLeft, false},
    {"Image2(1)", Kind::StretchedView, 208, 344, 63, 91},
    {"Label8", Kind::Label, 88, 368, 17, 17, Content::None, 0, "分", Face::Interface, white, Qt::AlignHCenter},
    {"Label7", Kind::Label, 8, 368, 81, 17, Content::None, 0, "", Face::Song, highlightText},
    {"Label6", Kind::Label, 8, 336, 89, 17, Content::None, 0, "你总共的分数:", Face::Song, white},
    {"Label5", Kind::Label, 128, 128, 265, 41, Content::None, 0, "", Face::Kai, {255, 255, 0}},
    // The hands' kinds after a showdown, in the strips of felt under the two rows of cards.
    {"Label14", Kind::Label, 128, 108, 225, 17, Content::None, 0, "", Face::Song, {255, 255, 192}, Qt::AlignHCenter},
    {"Label15", Kind::Label, 128, 440, 225, 17, Content::None, 0, "", Face::Song, {255, 255, 192}, Qt::AlignHCenter},
    {"Label4", Kind::Label, 8, 32, 89, 17, Content::None, 0, "", Face::Song, white, Qt::AlignRight},
    {"Label3", Kind::Label, 8, 16, 57, 17, Content::None, 0, "封顶分数:", Face::Song, white},
    {"Image3(2)", Kind::StretchedView, 288, 16, 65, 90},
    {"Image3(1)", Kind::StretchedView, 208, 16, 65, 91},
    {"Image3(0)", Kind::StretchedView, 128, 16, 65, 89},
    {"Image2(2)", Kind::StretchedView, 288, 344, 63, 90},
    {"Image2(0)", Kind::StretchedView, 128, 344, 63, 91},
    {"Image4", Kind::PictureButton, 384, 176, 61, 91, Content::Back},
    {"Image1(1)", Kind::View, 400, 176, 61, 91, Content::Back},
    {"Image1(0)", Kind::View, 416, 176, 61, 91, Content::Back},
};
// clang-format on

QFont fontOf(Face face) {
    QFont font;
    switch (face) {
    case Face::Song:
    case Face::SongLarge:
        font = songFont(face == Face::Song ? 9.75 : 24);
        // Strokes one pixel thin: smoothed, they blend into the felt and the digits lose the
        // colour they are given. Drawn whole-pixel they keep it, as the layout means.
        if (face == Face::Song) {
            font.setStyleStrategy(QFont::NoAntialias);
            font.setHintingPreference(QFont::PreferFullHinting);
        }
        break;
    case Face::Kai:
        font = kaiFont(21.75);
        break;
    case Face::Interface:
        // The face of the menus and messages, so the player's name and "分" match them.
        if (const QString family = interfaceFamily(); !family.isEmpty())
            font.setFamilies({family});
        font.setPointSizeF(9);
        break;
    }
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QWidget* create(const Control& control, QWidget* surface, PictureStore& pictures,
                TableSpace& space) {
    QWidget* widget = nullptr;
    QFont font;
    switch (control.kind) {
    case Kind::Button: {
        auto* button = new QPushButton(QString::fromUtf8(control.text), surface);
        font = fontOf(control.face);
        widget = button;
        break;
    }
    case Kind::View:
    case Kind::PictureButton:
    case Kind::StretchedView: {
        auto* view = control.kind == Kind::PictureButton
                         ? new PictureButton(surface)
                         : new ImageView(control.kind == Kind::StretchedView, surface);
        view->setSpace(&space);
        if (control.content == Content::Back)
            view->setPicture(pictures.back());
        else if (control.content == Content::Chip)
            view->setPicture(pictures.chip(control.contentIndex));
        else if (control.content == Content::ActionButton)
            view->setPicture(pictures.button(control.contentIndex));
        widget = view;
        break;
    }
    case Kind::Label: {
        auto* label = new TextLabel(surface);
        label->setText(QString::fromUtf8(control.text));
        font = fontOf(control.face);
        label->setAlignment(control.align | Qt::AlignTop);
        QPalette palette = label->palette();
        const QColor colour =
            control.colour.highlightText
                ? QApplication::palette().color(QPalette::HighlightedText)
                : QColor(control.colour.red, control.colour.green, control.colour.blue);
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        widget = label;
        break;
    }
    }
    widget->setObjectName(QString::fromUtf8(control.name));
    QRect design(control.left, control.top, control.width, control.height);
    const bool hasFont = control.kind == Kind::Button || control.kind == Kind::Label;
    auto sizing = TableSpace::Sizing::Edges;
    if (auto* view = qobject_cast<ImageView*>(widget)) {
        // A picture keeps its size wherever it stands; one that is not stretched gives its
        // view its size.
        sizing = TableSpace::Sizing::Picture;
        if (!view->stretch() && view->hasPicture())
            design.setSize(view->designSize());
    }
    space.add(widget, design, hasFont ? &font : nullptr, sizing);
    widget->setVisible(control.visible);
    return widget;
}

template <typename View, std::size_t N>
void collect(std::array<View*, N>& views, QWidget* surface, const char* array) {
    for (std::size_t i = 0; i < N; ++i)
        views[i] = surface->findChild<View*>(QStringLiteral("%1(%2)").arg(array).arg(i),
                                             Qt::FindDirectChildrenOnly);
}

} // namespace

TableControls buildTable(QWidget* clientArea, PictureStore& pictures, TableSpace& space) {
    TableControls controls;
    // An image view rather than a label: a disabled label greys its picture, and the table is
    // disabled for a moment whenever About opens.
    auto* surface = new ImageView(false, clientArea);
    surface->setObjectName(QStringLiteral("Picture1"));
    surface->setPicture(pictures.table());
    surface->setGeometry(QRect(QPoint(0, 0), tableSurfaceSize));
    controls.surface = surface;

    // Later siblings are drawn in front: create the controls from the back to the front.
    const std::span<const Control> all(layout);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        create(*it, surface, pictures, space);

    collect(controls.pileBacks, surface, "Image1");
    collect(controls.playerCards, surface, "Image2");
    collect(controls.computerCards, surface, "Image3");
    collect(controls.playerChips, surface, "Image5");
    collect(controls.pot, surface, "Image6");
    collect(controls.computerChips, surface, "Image11");
    collect(controls.raisePile, surface, "Image12");
    const auto button = [surface](const char* name) {
        return surface->findChild<PictureButton*>(QString::fromLatin1(name),
                                                  Qt::FindDirectChildrenOnly);
    };
    const auto label = [surface](const char* name) {
        return surface->findChild<TextLabel*>(QString::fromLatin1(name),
                                              Qt::FindDirectChildrenOnly);
    };
    const auto pushButton = [surface](const char* name) {
        return surface->findChild<QPushButton*>(QString::fromLatin1(name),
                                                Qt::FindDirectChildrenOnly);
    };
    controls.dealPile = button("Image4");
    controls.dealPile->setEnabled(false);
    controls.dealPile->setCursor(pictures.handCursor());
    controls.actionButtons = {button("Image7"), button("Image8"), button("Image9"),
                              button("Image10")};
    // In the order of TableLabel.
    controls.labels = {label("Label1"),  label("Label4"),  label("Label5"),  label("Label7"),
                       label("Label10"), label("Label11"), label("Label13"), label("Label16"),
                       label("Label15"), label("Label14")};
    // A long name ends in "…", whole in its tooltip.
    controls.label(TableLabel::PlayerName)->setElideMode(Qt::ElideRight);
    controls.capHeading = label("Label3");
    controls.scoreHeading = label("Label6");
    controls.stakeHeading = label("Label9");
    controls.nameHeading = label("Label12");
    controls.confirm = pushButton("Command1");
    controls.cancel = pushButton("Command2");
    return controls;
}

} // namespace cuiling
