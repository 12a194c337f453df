#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/pictures/picture_store.h"
#include "table/table_layout.h"
#include "table/table_view.h"
#include "table/text_label.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace cuiling;

// The window and every control on the table as the player first sees them.
class TableLayoutTest : public QObject {
    Q_OBJECT

private:
    static constexpr const char* chipNames[] = {"chip1",  "chip5",   "chip10",
                                                "chip50", "chip100", "chip500"};
    GameFrm* window_ = nullptr;
    QWidget* surface() { return window_->findChild<QWidget*>("Picture1"); }

private slots:
    void init() { window_ = new GameFrm; }
    void cleanup() { delete window_; }

    void window() {
        QCOMPARE(window_->windowTitle(), QString("翠岭对局"));
        QCOMPARE(window_->centralWidget()->size(), QSize(511, 514));
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QCOMPARE(window_->windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));

        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        // At first the client area and the menu bar, no more and no less; then any size down
        // to what a 640 × 480 screen holds.
        QCOMPARE(window_->height(), 514 + window_->menuBar()->height());
        QCOMPARE(window_->centralWidget()->size(), QSize(511, 514));
        QVERIFY(window_->minimumSize().width() <= 640);
        QVERIFY(window_->minimumSize().height() + window_->menuBar()->height() + 30 <= 480);
        QVERIFY(window_->maximumSize().width() >= 3840);
        // The table picture is unscaled from the corner, on a panel larger than the window.
        QCOMPARE(surface()->geometry(), QRect(0, 0, 513, 521));
        QCOMPARE(window_->pictures().table().size(), QSize(512, 516));
    }

    // A key held down asks once: F11 toggles full screen once, F1 opens one guide. Two
    // toggles asked before the window system has shown the first fold into one change
    // after it.
    void heldKeysAskOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("F11") << int(Qt::Key_F11) << "Mud_GFull";
        QTest::newRow("F1") << int(Qt::Key_F1) << "Mud_Chelp";
    }
    void heldKeysAskOnce() {
        QFETCH(int, key);
        QFETCH(QString, item);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QSignalSpy asked(window_->findChild<QAction*>(item), &QAction::triggered);
        QTest::simulateEvent(window_, true, key, {}, QString(), false);
        for (int repeat = 0; repeat < 5; ++repeat)
            QTest::simulateEvent(window_, true, key, {}, QString(), true);
        QTest::simulateEvent(window_, false, key, {}, QString(), false);
        QTest::qWait(50);
        QCOMPARE(asked.count(), 1);
    }

    // About disables the table for a moment; its pictures must not turn grey meanwhile.
    void disabledTableKeepsItsColours() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        window_->port().showCardBack(Side::Player, 0);
        const QImage enabled = window_->centralWidget()->grab().toImage();
        window_->setEnabled(false);
        const QImage disabled = window_->centralWidget()->grab().toImage();
        for (const QPoint at : {QPoint(256, 256), QPoint(150, 390), QPoint(400, 220)})
            QCOMPARE(disabled.pixel(at), enabled.pixel(at));
    }

    void menus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("shortcuts");
        QTest::newRow("Mud_G") << "Mud_G"
                               << "游戏(&G)"
                               << QStringList{"Mud_GStart", "Mud_GFull", "bln", "Mud_GEnd"}
                               << QStringList{" 开始游戏", " 全屏", "", " 退出"}
                               << QStringList{"Ctrl+N", "F11", "", "Ctrl+Q"};
        QTest::newRow("Mud_help") << "Mud_help"
                                  << "帮助(&H)" << QStringList{"Mud_Chelp", "bln1", "Mud_about"}
                                  << QStringList{" 帮助", "", " 关于作者"}
                                  << QStringList{"F1", "", ""};
    }

    void menus() {
        QFETCH(QString, menu);
        QFETCH(QString, menuCaption);
        QFETCH(QStringList, items);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, shortcuts);
        auto* found = window_->menuBar()->findChild<QMenu*>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), menuCaption);
        const QList<QAction*> actions = found->actions();
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions[i]->objectName(), items[i]);
            QCOMPARE(actions[i]->isSeparator(), captions[i].isEmpty());
            QCOMPARE(actions[i]->text(), captions[i]);
            QCOMPARE(actions[i]->shortcut().toString(QKeySequence::PortableText), shortcuts[i]);
        }
    }

    // The control table from front to back: place, size, whether shown and enabled.
    void controls_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        const auto row = [](const char* name, int x, int y, int w, int h, bool visible = true,
                            bool enabled = true) {
            QTest::newRow(name) << QRect(x, y, w, h) << visible << enabled;
        };
        row("Command2", 440, 416, 41, 25, false);
        row("Command1", 392, 416, 41, 25, false);
        for (int i = 5; i >= 1; --i)
            row(qPrintable(QString("Image12(%1)").arg(i)), 384, 288, 33, 33);
        row("Label1", 432, 288, 41, 17);
        row("Image12(0)", 384, 288, 33, 33);
        row("Image11(5)", 448, 56, 26, 27, false);
        row("Image11(4)", 416, 56, 27, 27, false);
        row("Image11(3)", 384, 56, 27, 27, false);
        row("Image11(2)", 448, 16, 27, 27, false);
        row("Image11(1)", 416, 16, 27, 27, false);
        row("Image11(0)", 384, 16, 27, 26, false);
        row("Label16", 8, 72, 89, 17);
        row("Label11", 376, 72, 81, 33);
        row("Label9", 8, 56, 57, 17);
        row("Image10", 224, 464, 40, 17, false);
        row("Image9", 128, 464, 40, 17, false);
        row("Image8", 176, 464, 40, 17, false);
        row("Image7", 312, 464, 40, 17, false);
        row("Label13", 384, 488, 121, 17);
        row("Label12", 384, 464, 65, 17);
        row("Label10", 280, 216, 73, 17);
        row("Image6(5)", 240, 208, 33, 33);
        row("Image6(4)", 224, 224, 27, 27);
        row("Image6(3)", 208, 208, 33, 33);
        row("Image6(2)", 192, 192, 33, 33);
        row("Image6(1)", 208, 176, 33, 33);
        row("Image6(0)", 232, 192, 33, 33);
        row("Image5(5)", 456, 376, 26, 27, false);
        row("Image5(4)", 424, 376, 27, 27, false);
        row("Image5(3)", 392, 376, 27, 27, false);
        row("Image5(2)", 456, 344, 27, 27, false);
        row("Image5(1)", 424, 344, 27, 27, false);
        row("Image5(0)", 392, 344, 27, 26, false);
        row("Image2(1)", 208, 344, 63, 91);
        row("Label8", 88, 368, 17, 17);
        row("Label7", 8, 368, 81, 17);
        row("Label6", 8, 336, 89, 17);
        row("Label5", 128, 128, 265, 41);
        row("Label14", 128, 108, 225, 17);
        row("Label15", 128, 440, 225, 17);
        row("Label4", 8, 32, 89, 17);
        row("Label3", 8, 16, 57, 17);
        row("Image3(2)", 288, 16, 65, 90);
        row("Image3(1)", 208, 16, 65, 91);
        row("Image3(0)", 128, 16, 65, 89);
        row("Image2(2)", 288, 344, 63, 90);
        row("Image2(0)", 128, 344, 63, 91);
        row("Image4", 384, 176, 61, 91, true, false);
        row("Image1(1)", 400, 176, 61, 91);
        row("Image1(0)", 416, 176, 61, 91);
    }

    void controls() {
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        const QString name = QTest::currentDataTag();
        window_->show();
        auto* control = surface()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->isVisible(), visible);
        QCOMPARE(control->isEnabled(), enabled);
    }

    // The whole table at one factor of the client area, min(width ÷ 511, height ÷ 514), and
    // centred: every control at its design place times the factor (within a pixel), and every
    // picture made for the size it is shown at, in the screen's device pixels.
    void growsWithTheWindow_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design size") << QSize(511, 514);
        QTest::newRow("smallest") << QSize(409, 412);
        QTest::newRow("wide") << QSize(1200, 514);
        QTest::newRow("tall") << QSize(600, 900);
        QTest::newRow("twice") << QSize(1022, 1028);
        QTest::newRow("1920 × 1080 full screen") << QSize(1920, 1080);
        QTest::newRow("3840 × 2160 maximised") << QSize(3840, 2110);
    }
    void growsWithTheWindow() {
        QFETCH(QSize, client);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        window_->port().showCardFace(Side::Player, 0, 1);
        window_->port().showCardBack(Side::Computer, 0);
        window_->port().chipVisible(1000);
        window_->port().setButtonVisible(ActionButton::Follow, true);
        QHash<QString, QRect> design;
        const auto controls = surface()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* control : controls)
            design.insert(control->objectName(), control->geometry());

        window_->resize(client.width(), client.height() + window_->menuBar()->height());
        QTRY_COMPARE(window_->centralWidget()->size(), client);
        // The pictures are made for the size once it settles.
        QTRY_VERIFY_WITH_TIMEOUT(window_->tableView().picturesExact(), 5000);
        const double s = std::min(client.width() / 511.0, client.height() / 514.0);
        const QSize table(qRound(511 * s), qRound(514 * s));
        QCOMPARE(surface()->pos(), QPoint((client.width() - table.width()) / 2,
                                          (client.height() - table.height()) / 2));
        for (const QWidget* control : controls) {
            const QRect at = design.value(control->objectName());
            const QRect expected(
                QPoint(qRound(at.left() * s), qRound(at.top() * s)),
                QPoint(qRound((at.right() + 1) * s) - 1, qRound((at.bottom() + 1) * s) - 1));
            const QRect got = control->geometry();
            QVERIFY2(std::abs(got.left() - expected.left()) <= 1 &&
                         std::abs(got.top() - expected.top()) <= 1 &&
                         std::abs(got.right() - expected.right()) <= 1 &&
                         std::abs(got.bottom() - expected.bottom()) <= 1,
                     qPrintable(QString("%1 at %2,%3 %4x%5, expected %6,%7 %8x%9")
                                    .arg(control->objectName())
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(got.width())
                                    .arg(got.height())
                                    .arg(expected.x())
                                    .arg(expected.y())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        }
        QList<ImageView*> views = surface()->findChildren<ImageView*>();
        views << static_cast<ImageView*>(surface());
        for (const ImageView* view : views) {
            if (!view->hasPicture() || !view->isVisible())
                continue;
            QVERIFY2(view->isExact(), qPrintable(view->objectName()));
            QCOMPARE(view->shown().size(), view->deviceRect().size());
        }
    }

    // Each control of the table lies in front of the one listed after it.
    void stackingOrder() {
        QStringList frontToBack;
        const QStringList names = {
            "Command2",   "Command1",   "Image12(5)", "Image12(4)", "Image12(3)", "Image12(2)",
            "Image12(1)", "Label1",     "Image12(0)", "Image11(5)", "Image11(4)", "Image11(3)",
            "Image11(2)", "Image11(1)", "Image11(0)", "Label16",    "Label11",    "Label9",
            "Image10",    "Image9",     "Image8",     "Image7",     "Label13",    "Label12",
            "Label10",    "Image6(5)",  "Image6(4)",  "Image6(3)",  "Image6(2)",  "Image6(1)",
            "Image6(0)",  "Image5(5)",  "Image5(4)",  "Image5(3)",  "Image5(2)",  "Image5(1)",
            "Image5(0)",  "Image2(1)",  "Label8",     "Label7",     "Label6",     "Label5",
            "Label14",    "Label15",    "Label4",     "Label3",     "Image3(2)",  "Image3(1)",
            "Image3(0)",  "Image2(2)",  "Image2(0)",  "Image4",     "Image1(1)",  "Image1(0)"};
        // Later children are drawn in front of earlier ones.
        for (QObject* child : surface()->children())
            if (child->isWidgetType())
                frontToBack.prepend(child->objectName());
        QCOMPARE(frontToBack, names);
    }

    void labels_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("alignment");
        const QColor highlight = QApplication::palette().color(QPalette::HighlightedText);
        const QColor white(255, 255, 255);
        const QString song = "宋体";
        const QString ui = "WenQuanYi Micro Hei";
        const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
        QTest::newRow("Label1") << "" << song << 9.75 << QColor(255, 255, 192) << left;
        QTest::newRow("Label16") << "" << song << 9.75 << highlight << left;
        QTest::newRow("Label11") << "" << song << 24.0 << white << left;
        QTest::newRow("Label9") << "本局底分:" << song << 9.75 << white << left;
        QTest::newRow("Label13") << "" << ui << 9.0 << highlight << centre;
        QTest::newRow("Label12") << "玩家姓名:" << song << 9.75 << highlight << left;
        QTest::newRow("Label10") << "" << song << 9.75 << QColor(255, 255, 128) << left;
        QTest::newRow("Label8") << "分" << ui << 9.0 << white << centre;
        QTest::newRow("Label7") << "" << song << 9.75 << highlight << left;
        QTest::newRow("Label6") << "你总共的分数:" << song << 9.75 << white << left;
        QTest::newRow("Label5") << ""
                                << "楷体_GB2312" << 21.75 << QColor(255, 255, 0) << left;
        QTest::newRow("Label14") << "" << song << 9.75 << QColor(255, 255, 192) << centre;
        QTest::newRow("Label15") << "" << song << 9.75 << QColor(255, 255, 192) << centre;
        QTest::newRow("Label4") << "" << song << 9.75 << white << right;
        QTest::newRow("Label3") << "封顶分数:" << song << 9.75 << white << left;
    }

    void labels() {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QColor, colour);
        QFETCH(int, alignment);
        auto* label = surface()->findChild<TextLabel*>(QTest::currentDataTag());
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->font().family(), family);
        QCOMPARE(label->font().pointSizeF(), points);
        QVERIFY(!label->font().bold() && !label->font().italic());
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }

    // The Song and Kai faces come out as the free faces the set-up installs.
    void fontsResolveToInstalledFaces() {
        QCOMPARE(QFontInfo(surface()->findChild<QLabel*>("Label3")->font()).family(),
                 QString("AR PL SungtiL GB"));
        QCOMPARE(QFontInfo(surface()->findChild<QLabel*>("Label5")->font()).family(),
                 QString("AR PL KaitiM GB"));
    }

    void pushButtons() {
        auto* cancel = surface()->findChild<QPushButton*>("Command2");
        auto* confirm = surface()->findChild<QPushButton*>("Command1");
        QCOMPARE(cancel->text(), QString("取消"));
        QCOMPARE(confirm->text(), QString("确定"));
        QCOMPARE(confirm->font().pointSizeF(), 9.75);
    }

    void picturesAtCreation() {
        const auto view = [this](const QString& name) {
            return surface()->findChild<ImageView*>(name);
        };
        const qint64 back = window_->pictures().back().cacheKey();
        for (const char* name : {"Image4", "Image1(0)", "Image1(1)"})
            QCOMPARE(view(name)->picture().cacheKey(), back);
        for (int i = 0; i < 6; ++i) {
            const qint64 chip = window_->pictures().chip(i).cacheKey();
            QCOMPARE(view(QString("Image5(%1)").arg(i))->picture().cacheKey(), chip);
            QCOMPARE(view(QString("Image11(%1)").arg(i))->picture().cacheKey(), chip);
            QVERIFY(!view(QString("Image6(%1)").arg(i))->hasPicture());
            QVERIFY(!view(QString("Image12(%1)").arg(i))->hasPicture());
        }
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!view(QString("Image2(%1)").arg(i))->hasPicture());
            QVERIFY(!view(QString("Image3(%1)").arg(i))->hasPicture());
            QVERIFY(view(QString("Image2(%1)").arg(i))->stretch());
            QVERIFY(view(QString("Image3(%1)").arg(i))->stretch());
        }
        const char* buttons[] = {"Image7", "Image8", "Image9", "Image10"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(view(buttons[i])->picture().cacheKey(),
                     window_->pictures().button(i).cacheKey());
        QVERIFY(view("Image4")->testAttribute(Qt::WA_SetCursor));
    }

    // A card place scales whatever face it gets to its own size; an empty place with stretch
    // off takes the size of the chip put on it.
    void picturesFitTheirPlaces() {
        auto* place = surface()->findChild<ImageView*>("Image3(0)");
        QPixmap narrow(60, 90);
        narrow.fill(Qt::red);
        place->setPicture(narrow);
        QCOMPARE(place->size(), QSize(65, 89));
        QImage drawn(place->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        place->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(drawn.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(drawn.pixelColor(64, 88), QColor(Qt::red));

        auto* pot = surface()->findChild<ImageView*>("Image6(4)");
        pot->setPicture(window_->pictures().chip(0));
        QCOMPARE(pot->size(), QSize(27, 26));
        pot->clearPicture();
        QCOMPARE(pot->size(), QSize(27, 26));
        QImage empty(pot->size(), QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        pot->render(&empty, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(empty.pixelColor(13, 13).alpha(), 0);
    }

    // Chips are round: the corners of the square chip photographs are cut away, and a chip view
    // draws no background of its own, so the chip behind or the rim shows there.
    void chipsAreRound() {
        auto* pot = surface()->findChild<ImageView*>("Image6(0)");
        for (int i = 0; i < 6; ++i) {
            const QPixmap& chip = window_->pictures().chip(i);
            QVERIFY(QFile::exists(QString(":/pictures/%1.jpg").arg(chipNames[i])));
            pot->setPicture(chip);
            QImage drawn(pot->size(), QImage::Format_ARGB32);
            drawn.fill(Qt::transparent);
            pot->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            const int right = drawn.width() - 1;
            const int bottom = drawn.height() - 1;
            for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                        QPoint(right, bottom), QPoint(2, 2)})
                QCOMPARE(drawn.pixelColor(corner).alpha(), 0);
            for (const QPoint inside : {QPoint(right / 2, bottom / 2), QPoint(right / 2, 2),
                                        QPoint(2, bottom / 2), QPoint(right - 3, bottom / 2)})
                QCOMPARE(drawn.pixelColor(inside).alpha(), 255);
        }
    }

    // The deal button is seen whole, the two pile backs as 16-pixel strips to its right.
    void dealButtonInFrontOfPile() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QImage back = window_->pictures().back().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shot = surface()
                                ->grab(QRect(384, 176, 93, 91))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.copy(0, 0, 61, 91), back);
        // Image1(1) shows its own last 16 columns right of Image4, Image1(0) the next 16.
        QCOMPARE(shot.copy(61, 0, 16, 91), back.copy(45, 0, 16, 91));
        QCOMPARE(shot.copy(77, 0, 16, 91), back.copy(45, 0, 16, 91));
    }

    void longNameEndsInEllipsis_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("50 characters")
            << "player_name_1234567890_abcdefghijklmnopqrstuvwxyz_" << true;
        QTest::newRow("15 Chinese characters") << QString("李雷韩梅梅").repeated(3) << true;
        // Just too wide once the first glyph's overhang to the left is counted.
        QTest::newRow("hanging first letter") << "j" + QString("李雷韩梅梅").repeated(2) << true;
        QTest::newRow("hanging first letters") << QString("j").repeated(60) << true;
        QTest::newRow("short") << "Jamie 李" << false;
    }

    // A name wider than its place is drawn whole from its start and ends in "…"; every pixel
    // of it falls inside the label. The label's text, its tooltip and what screen readers read
    // keep the whole name.
    void longNameEndsInEllipsis() {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        auto* label = surface()->findChild<TextLabel*>("Label13");
        const QRect around = label->geometry().adjusted(-20, 0, 20, 0);
        const QImage empty = surface()->grab(around).toImage();
        window_->port().setLabel(TableLabel::PlayerName, name.toStdString());

        QCOMPARE(label->text(), name);
        const QString shown = label->shownText();
        if (cut) {
            QVERIFY2(shown.endsWith(u'…') && name.startsWith(shown.chopped(1)), qPrintable(shown));
            QVERIFY(shown.size() > 1);
            QCOMPARE(label->toolTip(), name);
        } else {
            QCOMPARE(shown, name);
            QCOMPARE(label->toolTip(), QString());
        }
        const QImage drawn = surface()->grab(around).toImage();
        int left = drawn.width(), right = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != empty.pixel(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= 0);
        QVERIFY2(left >= 20 && right < 20 + label->width(),
                 qPrintable(QString("ink from %1 to %2 of 0..%3")
                                .arg(left - 20)
                                .arg(right - 20)
                                .arg(label->width() - 1)));

        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(read->text(QAccessible::Name), QString("玩家姓名"));
        QVERIFY(read->textInterface());
        QCOMPARE(read->textInterface()->text(0, read->textInterface()->characterCount()), name);
        if (cut)
            QCOMPARE(read->text(QAccessible::Description), name);
    }

    void nameIsNeverMarkup() {
        window_->port().setLabel(TableLabel::PlayerName, "<b>李雷</b>");
        auto* name = surface()->findChild<TextLabel*>("Label13");
        QCOMPARE(name->text(), QString("<b>李雷</b>"));
        QCOMPARE(name->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TableLayoutTest)
#include "tst_table_layout.moc"
