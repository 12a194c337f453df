#include "match/card_words.h"

#include <array>

namespace cuiling {

std::string cardName(int imageIndex) {
    static constexpr std::array<const char*, 4> suits{"黑桃", "红桃", "梅花", "方块"};
    static constexpr std::array<const char*, 7> ranks{"8", "9", "10", "J", "Q", "K", "A"};
    if (imageIndex < 1 || imageIndex > 28)
        return {};
    return std::string(suits[std::size_t(imageIndex - 1) / 7]) + ' ' +
           ranks[std::size_t(imageIndex - 1) % 7];
}

std::string cardName(const Card& card) {
    return cardName(card.imageIndex);
}

std::string cardNames(const Hand& hand) {
    std::string words;
    for (const Card& card : hand.cards) {
        if (!words.empty())
            words += "、";
        words += cardName(card);
    }
    return words;
}

std::string handKindName(HandKind kind) {
    switch (kind) {
    case HandKind::Triple:
        return "豹子";
    case HandKind::StraightFlush:
        return "同花顺";
    case HandKind::Flush:
        return "同花";
    case HandKind::Straight:
        return "顺子";
    case HandKind::Pair:
        return "对子";
    case HandKind::HighCard:
        break;
    }
    return "散牌";
}

std::string handWords(const Hand& hand) {
    return handKindName(classifyHand(hand)) + "（" + cardNames(hand) + "）";
}

} // namespace cuiling
