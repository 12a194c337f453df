#include "set_frm.h"

#include "dialog_access.h"
#include "match/match.h"
#include "match/table_port.h"
#include "window_parts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace cuiling {

namespace {

const QColor lightBlue(192, 192, 255);
const QString stakePrompt = QStringLiteral("请选择分数");

// Reads a number the way the game always has: blanks anywhere are skipped, the number is the
// longest leading run of sign, digits, point and exponent, and text that does not begin with
// a number reads as 0.
double leadingNumber(const QString& text) {
    QString packed;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            packed += c;
    qsizetype end = 0;
    const auto digitsFrom = [&](qsizetype at) {
        while (at < packed.size() && packed[at].isDigit() && packed[at].unicode() < 128)
            ++at;
        return at;
    };
    if (end < packed.size() && (packed[end] == u'+' || packed[end] == u'-'))
        ++end;
    const qsizetype intStart = end;
    end = digitsFrom(end);
    bool anyDigit = end > intStart;
    if (end < packed.size() && packed[end] == u'.') {
        const qsizetype fracEnd = digitsFrom(end + 1);
        anyDigit = anyDigit || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!anyDigit)
        return 0;
    if (end < packed.size() && (packed[end] == u'e' || packed[end] == u'E')) {
        qsizetype at = end + 1;
        if (at < packed.size() && (packed[at] == u'+' || packed[at] == u'-'))
            ++at;
        const qsizetype expEnd = digitsFrom(at);
        if (expEnd > at)
            end = expEnd;
    }
    return packed.left(end).toDouble();
}

void paintLightBlue(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, lightBlue);
    palette.setColor(QPalette::Button, lightBlue); // what option buttons fill with
    widget->setPalette(palette);
}

// A caption of the window: where the installed face is wider than the one the layout was drawn
// with, the label grows to the right rather than cutting its last character off.
void addCaption(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    QLabel* label = addLabel(parent, name, text, geometry, songFont(),
                             parent->palette().color(QPalette::WindowText), Qt::AlignLeft);
    label->resize(std::max(geometry.width(), label->sizeHint().width()), geometry.height());
}

QLineEdit* addTextField(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setTextMargins(0, 0, 0, 0);
    return field;
}

} // namespace

SetFrm::SetFrm(Match& match, MessageFunction message, QWidget* parent)
    : QWidget(parent, settingsWindowFlags), match_(match), message_(std::move(message)) {
    setObjectName(QStringLiteral("SetFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    presentAsDialog(this);
    setWindowTitle(QStringLiteral("游戏设置"));
    setFixedSize(349, 267);
    // While it shows, the table is hidden: it is all the game has on the screen.
    keepUnminimised(this);
    paintLightBlue(this);
    buildLayout();

    connect(ok_, &QPushButton::clicked, this, &SetFrm::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the name field is OK, as in every dialog.
    connect(name_, &QLineEdit::returnPressed, ok_, &QPushButton::click);
    connect(stakeLevel_, &QComboBox::activated, this, &SetFrm::stakeLevelPicked);
    for (int i = 0; i < int(difficulty_.size()); ++i)
        connect(difficulty_[i], &QRadioButton::clicked, this,
                [this, i] { match_.applyDifficulty(i); });
    ok_->setFocus();
}

void SetFrm::buildLayout() {
    const QFont font = songFont();

    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(8, 8, 329, 209);
    frame1->setFrameStyle(QFrame::Box | QFrame::Plain);
    paintLightBlue(frame1);

    ok_ = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    ok_->setGeometry(184, 224, 65, 25);
    ok_->setFont(font);
    cancel_ = new QPushButton(QStringLiteral("取消(&N)"), this);
    cancel_->setObjectName(QStringLiteral("Command2"));
    cancel_->setGeometry(264, 224, 73, 25);
    cancel_->setFont(font);

    addCaption(frame1, QStringLiteral("Label1"), QStringLiteral("姓 名"), QRect(16, 35, 41, 17));
    name_ = addTextField(frame1, QStringLiteral("Text1"), QRect(80, 32, 105, 18));
    addCaption(frame1, QStringLiteral("Label2"), QStringLiteral("难 度:"), QRect(16, 70, 33, 17));
    addCaption(frame1, QStringLiteral("Label3"), QStringLiteral("分 数:"), QRect(16, 107, 41, 17));

    stakeLevel_ = new QComboBox(frame1);
    stakeLevel_->setObjectName(QStringLiteral("Combo1"));
    stakeLevel_->setGeometry(80, 104, 105, 21);
    stakeLevel_->setFont(font);
    stakeLevel_->setEditable(true);
    // Only a pick from the list sets a level: typing into the edit field, even a level's own
    // number, must not count, so the box neither completes nor matches typed text.
    stakeLevel_->setInsertPolicy(QComboBox::NoInsert);
    stakeLevel_->setCompleter(nullptr);
    disconnect(stakeLevel_->lineEdit(), &QLineEdit::editingFinished, stakeLevel_, nullptr);
    stakeLevel_->addItems({QStringLiteral("10000"), QStringLiteral("20000"),
                           QStringLiteral("30000"), QStringLiteral("40000"),
                           QStringLiteral("50000")});
    stakeLevel_->setCurrentIndex(-1);
    stakeLevel_->setEditText(stakePrompt);

    addCaption(frame1, QStringLiteral("Label4"), QStringLiteral("押底分数:"),
               QRect(16, 144, 57, 17));
    ante_ = addTextField(frame1, QStringLiteral("Text2"), QRect(80, 144, 105, 18));
    ante_->setText(QStringLiteral("0"));
    ante_->setReadOnly(true);

    auto* frame2 = new QFrame(frame1);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(72, 64, 201, 33);
    frame2->setFrameStyle(QFrame::NoFrame);
    paintLightBlue(frame2);
    const std::array<const char*, 3> captions = {"简单", "一般", "困难"};
    const std::array<int, 3> lefts = {136, 72, 8}; // right to left: 困难 stands first
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), frame2);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        option->setGeometry(lefts[i], 8, 49, 17);
        option->setFont(font);
        paintLightBlue(option);
        difficulty_[i] = option;
    }

    addCaption(frame1, QStringLiteral("Label5"), QStringLiteral("封顶分数"),
               QRect(16, 176, 65, 17));
    cap_ = addTextField(frame1, QStringLiteral("Text3"), QRect(80, 176, 105, 18));
    cap_->setText(QStringLiteral("0"));
    cap_->setReadOnly(true);

    // Names for screen readers: the captions beside the fields, without their spacing.
    name_->setAccessibleName(QStringLiteral("姓名"));
    frame2->setAccessibleName(QStringLiteral("难度"));
    // A list is named by the caption that labels it; its edit field by a name of its own.
    stakeLevel_->setAccessibleName(QStringLiteral("分数"));
    stakeLevel_->lineEdit()->setAccessibleName(QStringLiteral("分数"));
    if (auto* caption = frame1->findChild<QLabel*>(QStringLiteral("Label3")))
        caption->setBuddy(stakeLevel_);
    ante_->setAccessibleName(QStringLiteral("押底分数"));
    cap_->setAccessibleName(QStringLiteral("封顶分数"));

    QWidget* order[] = {ok_,   cancel_,        name_,          stakeLevel_,
                        ante_, difficulty_[0], difficulty_[1], difficulty_[2],
                        cap_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SetFrm::stakeLevelPicked(int index) {
    match_.applyStakeLevel(index);
    const MatchState& state = match_.state();
    ante_->setText(QString::fromStdString(numberText(state.anteStake)));
    cap_->setText(QString::fromStdString(numberText(state.capStake)));
}

void SetFrm::confirm() {
    const bool difficultyChosen = std::any_of(difficulty_.begin(), difficulty_.end(),
                                              [](const QRadioButton* b) { return b->isChecked(); });
    bool accepted = false;
    // The name is tested as typed: a name of blanks passes and shows as an empty name.
    if (name_->text().isEmpty()) {
        message_(QStringLiteral("请输入姓名!"), applicationTitle(), MessageIcon::None);
        name_->setFocus();
    } else if (!difficultyChosen) {
        message_(QStringLiteral("请选择难度!"), QStringLiteral("警告"), MessageIcon::Exclamation);
    } else if (leadingNumber(ante_->text()) == 0) {
        // No level has been picked from the list yet.
        stakeLevel_->setEditText(stakePrompt);
        stakeLevel_->setFocus();
    } else {
        accepted = true;
    }
    match_.settingsConfirmed(accepted, name_->text().trimmed().toStdString());
    if (accepted)
        close();
}

void SetFrm::keyPressEvent(QKeyEvent* event) {
    // The keys of every dialog. Only what no control takes comes up to the window, so an open
    // list keeps Esc for itself.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QPushButton* button = nullptr;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        button = cancel_;
    else if (enter && focusWidget() == ok_) // Enter presses the focused button
        button = ok_;
    else if (enter && focusWidget() == cancel_)
        button = cancel_;
    if (!button) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    button->click();
}

void SetFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace cuiling
