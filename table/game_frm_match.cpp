#include "match/match.h"
#include "table/game_frm.h"

namespace cuiling {

// Kept apart from the rest of the window so that programs that drive the table without the
// engine do not need to link it.
void GameFrm::setMatch(Match* match) {
    if (!match) {
        events_ = {};
        return;
    }
    events_ = {
        .deal = [match] { match->deal(); },
        .open = [match] { match->playerOpen(); },
        .raise = [match] { match->playerRaise(); },
        .follow = [match] { match->playerFollow(); },
        .giveUp = [match] { match->playerGiveUp(); },
        .addRaiseChip = [match](int index) { match->addRaiseChip(index); },
        .confirmRaise = [match] { match->confirmRaise(); },
        .cancelRaise = [match] { match->cancelRaise(); },
    };
}

} // namespace cuiling
