// The table with a real match behind it and no splash or settings: for looking at the table.
//   ./table_preview [deal-after-ms]   deals by itself after the given time (default: never)
#include "match/match.h"
#include "match/random_source.h"
#include "table/game_frm.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    cuiling::GameFrm window;
    cuiling::ClockRandom random;
    cuiling::Match match(window.port(), random);
    window.setMatch(&match);
    match.newMatch();
    match.applyStakeLevel(0);
    match.applyDifficulty(1);
    match.settingsConfirmed(true, "玩家");
    window.show();
    if (argc > 1)
        QTimer::singleShot(std::atoi(argv[1]), &window, [&match] { match.deal(); });
    return QApplication::exec();
}
