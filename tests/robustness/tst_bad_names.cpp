// Whatever a player types as a name, the table shows it as plain text in the name label and
// the table keeps its layout.
#include "match/match.h"
#include "match/testkit/scripted_random.h"
#include "shell/set_frm.h"
#include "table/game_frm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace cuiling;

class TestBadNames : public QObject {
    Q_OBJECT

private slots:
    // Each row is a name to paste; the ten thousand character row tests that the layout stays
    // fixed.
    void nameIsShownAsPlainText_data();
    void nameIsShownAsPlainText();
};

void TestBadNames::nameIsShownAsPlainText_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("bold markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("image markup") << QStringLiteral("<img src=x>");
    QTest::newRow("link and entity") << QStringLiteral("<a href='file:///etc'>&amp;点我</a>");
    QTest::newRow("ten thousand characters") << QString(10000, QChar(u'长'));
    QTest::newRow("control characters") << QStringLiteral("a\tb\u0001c\u0007d\u001be\u007f");
    QTest::newRow("right to left") << QStringLiteral("\u202e\u05e9\u05dc\u05d5\u05dd abc");
    QTest::newRow("emoji") << QStringLiteral("🂡 玩家 👨‍👩‍👧 🇨🇳");
    QTest::newRow("blanks around markup") << QStringLiteral("   <i>李雷</i>   ");
}

// Records the name label's place and the table's size first, so that entering a name can be
// checked against them.
void TestBadNames::nameIsShownAsPlainText() {
    QFETCH(QString, name);

    GameFrm table;
    ScriptedRandom random;
    Match match(table.port(), random);
    table.setMatch(&match);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    auto* label = table.findChild<QLabel*>(QStringLiteral("Label13"));
    QVERIFY(label);
    const QRect labelPlace = label->geometry();
    const QSize tableSize = table.size();

    match.newMatch();
    QPointer<SetFrm> form = new SetFrm(match, [](const QString&, const QString&, MessageIcon) {});
    form->show();
    // Pasted, the way a player brings in what the keyboard cannot type.
    auto* edit = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(edit);
    edit->setFocus();
    // insert() takes control characters and text no key produces; the edit may still alter them,
    // so the checks below compare with what it holds.
    edit->insert(name);
    const QString entered = edit->text();
    QVERIFY(!entered.isEmpty());
    // A difficulty must be chosen for OK to be accepted; the Down key then moves the level list
    // off its first entry.
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1(1)")), Qt::LeftButton);
    auto* levels = form->findChild<QComboBox*>(QStringLiteral("Combo1"));
    levels->setFocus();
    QTest::keyClick(levels, Qt::Key_Down);
    form->confirm();
    // The form may delete itself on closing, so the QPointer may already be null here.
    QTRY_VERIFY(form.isNull() || !form->isVisible());

    // Leading and trailing blanks are dropped, as the blanks-around-markup row shows.
    QCOMPARE(label->text(), entered.trimmed());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->geometry(), labelPlace);
    QCOMPARE(table.size(), tableSize);
    // Painting the label must not load or follow anything the name names.
    QVERIFY(!label->grab().isNull());
    // The player's points changing to 10000 shows the settings were accepted, not only closed.
    QCOMPARE(match.state().playerScore, 10000);
    // If the form already deleted itself, data() is null and deleting null does nothing.
    delete form.data();
}

QTEST_MAIN(TestBadNames)
#include "tst_bad_names.moc"
