#include "match/computer_policy.h"

#include <QTest>

using namespace cuiling;

Q_DECLARE_METATYPE(cuiling::ComputerMove)

class TstComputerPolicy : public QObject {
    Q_OBJECT

private slots:
    void rollTable_data();
    void rollTable();
};

void TstComputerPolicy::rollTable_data() {
    QTest::addColumn<bool>("playerAhead");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<int>("roll");
    QTest::addColumn<ComputerMove>("move");

    // The move for rolls 1..20, one letter each: G give up, R raise, F follow, O open.
    struct Row {
        bool playerAhead;
        int difficulty;
        const char* moves;
    };
    const Row rows[] = {
        {true, 0, "GGGGRRRRRFFFFFFFOOOO"},  {true, 1, "GGGRRRRFFFFFFOOOOOOO"},
        {true, 2, "GGGGGGGGFFRFFFOOOOOO"},  {false, 0, "GGGGFFFRFFFFOOOOOOOO"},
        {false, 1, "GGGRRRRFFFFFFOOOOOOO"}, {false, 2, "GRRRRRRRRFFFFFFFOOOO"},
        {true, 3, "--------------------"},  {false, -1, "--------------------"},
    };
    for (const Row& row : rows) {
        for (int roll = 1; roll <= 20; ++roll) {
            ComputerMove move = ComputerMove::None;
            switch (row.moves[roll - 1]) {
            case 'G':
                move = ComputerMove::Giveup;
                break;
            case 'R':
                move = ComputerMove::Raise;
                break;
            case 'F':
                move = ComputerMove::Follow;
                break;
            case 'O':
                move = ComputerMove::Open;
                break;
            default:
                break;
            }
            QTest::addRow("%s d%d roll %d", row.playerAhead ? "player ahead" : "computer ahead",
                          row.difficulty, roll)
                << row.playerAhead << row.difficulty << roll << move;
        }
    }
}

void TstComputerPolicy::rollTable() {
    QFETCH(bool, playerAhead);
    QFETCH(int, difficulty);
    QFETCH(int, roll);
    QTEST(computerMoveFor(playerAhead, difficulty, roll), "move");
}

QTEST_APPLESS_MAIN(TstComputerPolicy)
#include "tst_computer_policy.moc"
