/*
 * Drives the settings dialog SetFrm the way a player would, with key presses, mouse clicks and the
 * accessibility API, against a Match wired to a FakeTablePort and a ScriptedRandom. Before each
 * test, init puts the match in the middle of a deal and opens the form with a callback that
 * records each message into messages_ instead of showing a box; cleanup deletes the form
 * afterwards. The tests then read back what the form changed: the match state, the fake table's
 * labels and deal switch, the closed signal and where the keyboard focus landed.
 */
#include "match/match.h"
#include "match/testkit/fake_table_port.h"
#include "match/testkit/scripted_random.h"
#include "shell/messages.h"
#include "shell/set_frm.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "type_text.h"

using namespace cuiling;

namespace {

// One message the form asked to show, as handed to the callback given to SetFrm in init.
struct Message {
    QString text;
    QString title;
    MessageIcon icon;
};

} // namespace

// QTest runs each private slot as a test, calling init before it and cleanup after it; each _data
// slot supplies the rows for the slot of the same name without the suffix.
class TestSetFrm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensFromStoredLayout();
    void pickingLevelShowsAnteAndCap_data();
    void pickingLevelShowsAnteAndCap();
    void confirm_data();
    void confirm();
    void checksStopAtFirstFault();
    void cancelChangesNothing();
    void keysOfADialog_data();
    void keysOfADialog();
    void levelListReadsInTheBoxFont();
    void screenReadersSeeADialogWithNamedFields();

private:
    // Aborts the whole run with qFatal when the form has no child of that name and type, so a
    // renamed control stops the tests at once instead of letting them crash on a null pointer.
    template <typename T> T* child(const char* name) {
        T* widget = form_->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    // The control, or the edit field of the list, holds the keyboard focus.
    bool hasFocus(const QString& name) {
        // An editable combo box passes its focus to its QLineEdit child, so a focused widget whose
        // parent is a QComboBox with the given name also counts.
        QWidget* focused = QApplication::focusWidget();
        return focused &&
               (focused->objectName() == name ||
                (focused->parentWidget() && focused->parentWidget()->objectName() == name &&
                 qobject_cast<QComboBox*>(focused->parentWidget())));
    }
    // The player's own way of picking a level: arrow keys through the list.
    void pickLevel(int index);

    // The match writes its labels and deal switch here; init assigns a fresh one so each test
    // starts with empty labels and dealing off.
    FakeTablePort table_;
    // Handed to each new Match; unlike table_, init does not reassign it.
    ScriptedRandom random_;
    std::unique_ptr<Match> match_;
    // QPointer turns null if the form is deleted elsewhere, which lets the cancel checks accept a
    // form that is gone and keeps cleanup's delete harmless.
    QPointer<SetFrm> form_;
    // Every message the form raised in the current test, in the order raised.
    std::vector<Message> messages_;
};

void TestSetFrm::init() {
    table_ = FakeTablePort{};
    messages_.clear();
    match_ = std::make_unique<Match>(table_, random_);
    match_->newMatch();
    // A match left in the middle of a deal: the settings must reset the turn either way.
    MatchState state = match_->state();
    // These differ from what OK resets them to (turn 0, one action), so confirm can see the reset
    // and cancelChangesNothing can see that nothing was reset.
    state.playerTurn = 1;
    state.actionCount = 4;
    Table cards = match_->cards();
    // A dealt mark and a non-empty player hand, so an accepted OK can be seen to bring back a
    // fresh deck and empty hands, and a rejected one to leave them as they are.
    cards.at(1, 1).dealt = -1;
    cards.hands[PlayerHand] = *parseHand("8S 9H TC");
    match_->setPosition(state, cards);

    // The callback captures this; messages_ is a member of the test object, so it stays valid for
    // as long as the form can call back.
    form_ =
        new SetFrm(*match_, [this](const QString& text, const QString& title, MessageIcon icon) {
            messages_.push_back({text, title, icon});
        });
    form_->show();
    // Key clicks and focus checks need an active window, so the test waits for it; if the wait
    // fails, QVERIFY returns early from init and the test fails.
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TestSetFrm::cleanup() {
    delete form_.data();
}

// Presses Down once for each step from the current index up to the target, for example three
// presses from index 1 to index 4; when the box already sits at or past the target it presses
// nothing, so it never moves the pick upward.
void TestSetFrm::pickLevel(int index) {
    auto* combo = child<QComboBox>("Combo1");
    combo->setFocus();
    for (int i = combo->currentIndex(); i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

void TestSetFrm::opensFromStoredLayout() {
    // The name field starts empty and the list shows its prompt over five levels; the ante and cap
    // fields read 0 and cannot be edited.
    QCOMPARE(child<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(child<QComboBox>("Combo1")->currentText(), QStringLiteral("请选择分数"));
    QCOMPARE(child<QComboBox>("Combo1")->count(), 5);
    QCOMPARE(child<QLineEdit>("Text2")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("0"));
    QVERIFY(child<QLineEdit>("Text2")->isReadOnly());
    QVERIFY(child<QLineEdit>("Text3")->isReadOnly());
    // On opening, OK (Command1) holds the focus.
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("Command1"));

    // 困难, 一般, 简单 from left to right: index 2 stands first.
    const auto* hard = child<QRadioButton>("Option1(2)");
    const auto* normal = child<QRadioButton>("Option1(1)");
    const auto* easy = child<QRadioButton>("Option1(0)");
    QCOMPARE(hard->text(), QStringLiteral("困难"));
    QCOMPARE(easy->text(), QStringLiteral("简单"));
    QVERIFY(hard->x() < normal->x() && normal->x() < easy->x());
    // No difficulty is chosen when the form opens.
    QVERIFY(!hard->isChecked() && !normal->isChecked() && !easy->isChecked());

    // Tab walks the controls in the order of the layout and comes back round to OK; the option
    // group is one stop, as option buttons always are.
    QStringList walked;
    // Seven presses cover the seven stops listed below, the last one back on OK.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // The list's edit field takes the focus, so the box that owns it is recorded instead.
        if (qobject_cast<QComboBox*>(focused->parentWidget()))
            focused = focused->parentWidget();
        walked << focused->objectName();
    }
    // With no option checked, the option group's stop is Option1(0).
    QCOMPARE(walked, QStringList({"Command2", "Text1", "Combo1", "Text2", "Option1(0)", "Text3",
                                  "Command1"}));
}

// Rows for the first and last of the five levels; the expected field texts start with a space, and
// the player score equals ten times the cap in both rows (10000 for 1000, 50000 for 5000).
void TestSetFrm::pickingLevelShowsAnteAndCap_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("ante");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<int>("playerScore");
    QTest::newRow("first level") << 0 << " 100"
                                 << " 1000" << 10000;
    QTest::newRow("last level") << 4 << " 500"
                                << " 5000" << 50000;
}

// Picking alone, before OK, must fill the two read-only fields and set the match's player score.
void TestSetFrm::pickingLevelShowsAnteAndCap() {
    QFETCH(int, level);
    QFETCH(QString, ante);
    QFETCH(QString, cap);
    QFETCH(int, playerScore);
    pickLevel(level);
    QCOMPARE(child<QLineEdit>("Text2")->text(), ante);
    QCOMPARE(child<QLineEdit>("Text3")->text(), cap);
    QCOMPARE(match_->state().playerScore, playerScore);
}

// Each row fills in some fields, presses OK, then gives the one message expected (if any), the
// control left with the focus and whether the form accepted.
void TestSetFrm::confirm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("difficulty"); // -1: none clicked
    QTest::addColumn<int>("level");      // -1: none picked from the list
    QTest::addColumn<QString>("typedInList");
    QTest::addColumn<QString>("message"); // empty: no message
    QTest::addColumn<QString>("focus");   // control with the focus afterwards
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownName"); // Label13 when accepted

    QTest::newRow("nothing entered") << "" << -1 << -1 << ""
                                     << "请输入姓名!"
                                     << "Text1" << false << "";
    QTest::newRow("no name, rest set") << "" << 1 << 2 << ""
                                       << "请输入姓名!"
                                       << "Text1" << false << "";
    QTest::newRow("no difficulty") << "张三" << -1 << 0 << ""
                                   << "请选择难度!"
                                   << "Command1" << false << "";
    // Typing a level's score into the list's field is not a pick: the form stays open, raises no
    // message and moves the focus to the list.
    QTest::newRow("level number typed, not picked") << "Li Lei" << 0 << -1 << "10000"
                                                    << ""
                                                    << "Combo1" << false << "";
    QTest::newRow("nothing picked") << "Li Lei" << 2 << -1 << ""
                                    << ""
                                    << "Combo1" << false << "";
    // Text typed into the list's field after a real pick does not undo that pick.
    QTest::newRow("picked, then other text typed") << "李 Lee" << 2 << 4 << "很多分"
                                                   << ""
                                                   << "" << true << "李 Lee";
    // Spaces satisfy the name check, yet the name shown on the table is trimmed to nothing.
    QTest::newRow("blank name passes, shows empty") << "   " << 1 << 0 << ""
                                                    << ""
                                                    << "" << true << "";
    QTest::newRow("name trimmed") << "  小明 " << 0 << 1 << ""
                                  << ""
                                  << "" << true << "小明";
    // Markup in the name reaches the table label as literal text.
    QTest::newRow("markup stays text") << "<b>王</b>" << 0 << 1 << ""
                                       << ""
                                       << "" << true << "<b>王</b>";
}

void TestSetFrm::confirm() {
    QFETCH(QString, name);
    QFETCH(int, difficulty);
    QFETCH(int, level);
    QFETCH(QString, typedInList);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, accepted);
    QFETCH(QString, shownName);

    // Counts SetFrm::closed, which an accepted OK emits once.
    QSignalSpy closed(form_, &SetFrm::closed);
    if (!name.isEmpty())
        typeText(child<QLineEdit>("Text1"), name);
    if (difficulty >= 0) {
        // Option names carry their index in brackets, so difficulty 1 selects Option1(1); child
        // takes a const char*, hence the Latin-1 bytes.
        const QByteArray option = QStringLiteral("Option1(%1)").arg(difficulty).toLatin1();
        QTest::mouseClick(child<QRadioButton>(option.constData()), Qt::LeftButton);
        // Clicking an option writes the difficulty to the match at once, before OK.
        QCOMPARE(match_->state().difficulty, difficulty);
    }
    if (level >= 0)
        pickLevel(level);
    if (!typedInList.isEmpty()) {
        QLineEdit* edit = child<QComboBox>("Combo1")->lineEdit();
        edit->setFocus(); // the player clicks into the field; OK's click takes the focus away
        // Selecting all first makes the typed text replace the field's content rather than add to
        // it.
        edit->selectAll();
        typeText(edit, typedInList);
    }
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);

    // OK resets the turn and action count even when a check then rejects the entries.
    QCOMPARE(match_->state().playerTurn, 0);
    QCOMPARE(match_->state().actionCount, 1);
    if (message.isEmpty()) {
        QVERIFY(messages_.empty());
    } else {
        QCOMPARE(messages_.size(), std::size_t(1));
        QCOMPARE(messages_[0].text, message);
        // The name message carries the application title and no icon; the difficulty message
        // carries a warning title and the exclamation icon.
        if (message == QStringLiteral("请输入姓名!")) {
            QCOMPARE(messages_[0].title, applicationTitle());
            QCOMPARE(messages_[0].icon, MessageIcon::None);
        } else {
            QCOMPARE(messages_[0].title, QStringLiteral("警告"));
            QCOMPARE(messages_[0].icon, MessageIcon::Exclamation);
        }
    }

    // The fake table's deal switch turns on only when the form accepts.
    QCOMPARE(table_.dealEnabled, accepted);
    QCOMPARE(closed.count(), accepted ? 1 : 0);
    if (accepted) {
        QVERIFY(!form_->isVisible());
        QCOMPARE(QString::fromStdString(table_.label(TableLabel::PlayerName)), shownName);
        const MatchState& state = match_->state();
        QCOMPARE(table_.label(TableLabel::Score), numberText(state.playerScore));
        QCOMPARE(table_.label(TableLabel::Cap), numberText(state.capStake));
        // The score label, like the ante and cap fields, begins with a space.
        QCOMPARE(table_.label(TableLabel::Score).front(), ' ');
        QVERIFY(state.capStake > 0);
        // A fresh deck and empty hands.
        QCOMPARE(match_->cards().at(1, 1).dealt, 0);
        QCOMPARE(match_->cards().at(4, 7).imageIndex, 28);
        QVERIFY(match_->cards().hands[PlayerHand] == Hand{});
        return;
    }
    QVERIFY(form_->isVisible());
    QVERIFY(table_.label(TableLabel::PlayerName).empty());
    // A rejected OK leaves the hand init dealt.
    QVERIFY(match_->cards().hands[PlayerHand] != Hand{});
    // On failure, the report names the widget that actually has the focus.
    QVERIFY2(hasFocus(focus), qPrintable(QApplication::focusWidget()->objectName()));
    // Rows with no message are the ones stopped by the level check, which also puts the list back
    // on its prompt and the ante back to 0.
    if (message.isEmpty()) {
        // The stake check: the list's prompt is back.
        QCOMPARE(child<QComboBox>("Combo1")->currentText(), QStringLiteral("请选择分数"));
        QCOMPARE(child<QLineEdit>("Text2")->text(), QStringLiteral("0"));
    }
}

void TestSetFrm::checksStopAtFirstFault() {
    // OK with nothing, then with a name, then with a difficulty too: one fault at a time.
    auto* ok = child<QPushButton>("Command1");
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(hasFocus(QStringLiteral("Text1")));
    typeText(child<QLineEdit>("Text1"), QStringLiteral("Zhang"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // The difficulty message leaves the focus where the click put it.
    QVERIFY(hasFocus(QStringLiteral("Command1")));
    QTest::mouseClick(child<QRadioButton>("Option1(1)"), Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Two messages, not three: the third OK fails only on the level, which raises no message and
    // moves the focus to the list.
    QCOMPARE(messages_.size(), std::size_t(2));
    QCOMPARE(messages_[0].text, QStringLiteral("请输入姓名!"));
    QCOMPARE(messages_[1].text, QStringLiteral("请选择难度!"));
    QVERIFY(hasFocus(QStringLiteral("Combo1")));
    QVERIFY(!table_.dealEnabled);
}

void TestSetFrm::cancelChangesNothing() {
    // The name is typed and a level picked before Cancel, so there is something Cancel could have
    // written back.
    QSignalSpy closed(form_, &SetFrm::closed);
    typeText(child<QLineEdit>("Text1"), QStringLiteral("Zhang"));
    pickLevel(0);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form_->isVisible());
    QVERIFY(!table_.dealEnabled);
    QVERIFY(table_.label(TableLabel::PlayerName).empty());
    // Still turn 1 with four actions from init, whereas OK resets these even when it rejects.
    QCOMPARE(match_->state().playerTurn, 1);
    QCOMPARE(match_->state().actionCount, 4);
}

void TestSetFrm::keysOfADialog_data() {
    QTest::addColumn<bool>("filledIn"); // a name, a difficulty and a level
    QTest::addColumn<QString>("focus"); // "Combo1 list": the list open
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome"); // accepted, cancelled, name asked, still open

    // Kept as int because the column is int; keysOfADialog turns it back into a Qt::Key.
    const int esc = Qt::Key_Escape;
    const int enter = Qt::Key_Return;
    QTest::newRow("Esc on OK") << true << "Command1" << esc << "cancelled";
    QTest::newRow("Esc in the name field") << true << "Text1" << esc << "cancelled";
    QTest::newRow("Esc in the list's field") << true << "Combo1" << esc << "cancelled";
    QTest::newRow("Esc on an option") << true << "Option1(1)" << esc << "cancelled";
    // With the popup open, Esc closes the popup only and the dialog stays up.
    QTest::newRow("Esc closes the open list only") << true << "Combo1 list" << esc << "still open";
    QTest::newRow("Enter in the name field") << true << "Text1" << enter << "accepted";
    QTest::newRow("keypad Enter in the name field")
        << true << "Text1" << int(Qt::Key_Enter) << "accepted";
    // With nothing filled in, Enter runs OK's checks, which stop at the empty name.
    QTest::newRow("Enter in an empty name field") << false << "Text1" << enter << "name asked";
    QTest::newRow("Enter on OK") << true << "Command1" << enter << "accepted";
    QTest::newRow("Enter on Cancel") << true << "Command2" << enter << "cancelled";
}

// Esc cancels and Enter in the name field confirms, as in every dialog of the desktop; Enter on
// a focused button presses that button.
void TestSetFrm::keysOfADialog() {
    QFETCH(bool, filledIn);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);

    QSignalSpy closed(form_, &SetFrm::closed);
    auto* levels = child<QComboBox>("Combo1");
    if (filledIn) {
        typeText(child<QLineEdit>("Text1"), QStringLiteral("Zhang"));
        QTest::mouseClick(child<QRadioButton>("Option1(1)"), Qt::LeftButton);
        pickLevel(0);
    }
    QWidget* target = nullptr;
    if (focus == QStringLiteral("Combo1 list")) {
        // The popup may become visible only after the event loop runs, so QTRY_VERIFY polls for it
        // and the key then goes to the popup's view.
        levels->showPopup();
        QTRY_VERIFY(levels->view()->isVisible());
        target = levels->view();
    } else {
        target = child<QWidget>(focus.toLatin1().constData());
        target->setFocus();
        target = QApplication::focusWidget(); // the list's edit field for the list
    }
    // A keypad Enter comes with KeypadModifier, as it does from a real keypad.
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);

    if (outcome == QStringLiteral("accepted")) {
        QCOMPARE(closed.count(), 1);
        QVERIFY(table_.dealEnabled);
        QCOMPARE(QString::fromStdString(table_.label(TableLabel::PlayerName)),
                 QStringLiteral("Zhang"));
    } else if (outcome == QStringLiteral("cancelled")) {
        QCOMPARE(closed.count(), 1);
        // Passes whether the form was deleted or only hidden.
        QVERIFY(!form_ || !form_->isVisible());
        QVERIFY(!table_.dealEnabled);
        QVERIFY(table_.label(TableLabel::PlayerName).empty());
        QCOMPARE(match_->state().playerTurn, 1); // Cancel touches nothing of the match
    } else {
        QCOMPARE(closed.count(), 0);
        QVERIFY(form_->isVisible());
        // In the rows where the form stays open, the popup must be closed as well.
        QVERIFY(!levels->view()->isVisible());
        QCOMPARE(messages_.size(), std::size_t(outcome == QStringLiteral("name asked") ? 1 : 0));
        if (!messages_.empty())
            QCOMPARE(messages_[0].text, QStringLiteral("请输入姓名!"));
    }
}

// The open list is a window of its own, yet its levels are drawn in the face and size of the box
// (Qt hands the box's font on to it).
void TestSetFrm::levelListReadsInTheBoxFont() {
    auto* levels = child<QComboBox>("Combo1");
    // The view's font is only checked while the popup is visible.
    levels->showPopup();
    QTRY_VERIFY(levels->view()->isVisible());
    const QFontInfo box(levels->font());
    const QFontInfo list(levels->view()->font());
    QCOMPARE(list.family(), box.family());
    QCOMPARE(list.pointSizeF(), box.pointSizeF());
    // The box's font, and so the popup's font, is 9.75 points.
    QCOMPARE(levels->view()->font().pointSizeF(), 9.75);
    levels->hidePopup();
}

void TestSetFrm::screenReadersSeeADialogWithNamedFields() {
    // The form itself must report the Dialog role and carry its title as its accessible name.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("游戏设置"));
    // Each field's accessible name must equal the caption shown beside it.
    const std::pair<const char*, const char*> fields[] = {{"Text1", "姓名"},
                                                          {"Text2", "押底分数"},
                                                          {"Text3", "封顶分数"},
                                                          {"Option1(0)", "简单"},
                                                          {"Option1(2)", "困难"}};
    for (const auto& [name, caption] : fields)
        QCOMPARE(
            QAccessible::queryAccessibleInterface(child<QWidget>(name))->text(QAccessible::Name),
            QString::fromUtf8(caption));
    // The list says its text as its name; its caption labels it and its edit field is named.
    auto* levels = child<QComboBox>("Combo1");
    // Exactly one Label relation points from the box to its caption label.
    const auto labelledBy =
        QAccessible::queryAccessibleInterface(levels)->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first->text(QAccessible::Name), QStringLiteral("分 数:"));
    QCOMPARE(QAccessible::queryAccessibleInterface(levels->lineEdit())->text(QAccessible::Name),
             QStringLiteral("分数"));
}

QTEST_MAIN(TestSetFrm)
#include "tst_set_frm.moc"
