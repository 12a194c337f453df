// The colours the table's small labels are given are the colours a player sees: thin digits
// of the 9.75 pt Song face, blended into the felt, came out far duller than the layout asks.
#include "table/game_frm.h"
#include "table/text_label.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace cuiling;

class TstLabelInk : public QObject {
    Q_OBJECT
private slots:
    void digitsShowTheirColour_data();
    void digitsShowTheirColour();
};

void TstLabelInk::digitsShowTheirColour_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("pot") << "Label10" << QColor(255, 255, 128);
    QTest::newRow("raise amount") << "Label1" << QColor(255, 255, 192);
    QTest::newRow("cap") << "Label4" << QColor(Qt::white);
    QTest::newRow("score") << "Label7" << QApplication::palette().color(QPalette::HighlightedText);
}

void TstLabelInk::digitsShowTheirColour() {
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    GameFrm table;
    auto* target = table.findChild<TextLabel*>(label);
    QVERIFY(target);
    target->write(QStringLiteral(" 1000"));
    QWidget* clientArea = table.centralWidget();
    const QImage shot = clientArea->grab(target->geometry()).toImage();
    // Every pixel of a digit is the label's colour, or the felt: no third colour between.
    int inked = 0;
    QColor brightest(Qt::black);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel == colour)
                ++inked;
            if (pixel.lightness() > brightest.lightness())
                brightest = pixel;
        }
    }
    QVERIFY2(inked >= 20, qPrintable(QStringLiteral("%1 pixels in the label's colour; brightest %2")
                                         .arg(inked)
                                         .arg(brightest.name())));
    QCOMPARE(brightest, colour);
}

QTEST_MAIN(TstLabelInk)
#include "tst_label_ink.moc"
