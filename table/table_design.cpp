#include "table/table_design.h"

#include <cstddef>

namespace cuiling {

QString actionCaption(ActionButton button) {
    static constexpr const char* captions[] = {"开牌", "加注", "跟牌", "放弃"};
    return QString::fromUtf8(captions[static_cast<std::size_t>(button)]);
}

QString actionPictureName(ActionButton button) {
    static constexpr const char* names[] = {"btn_open", "btn_raise", "btn_follow", "btn_giveup"};
    return QString::fromLatin1(names[static_cast<std::size_t>(button)]);
}

} // namespace cuiling
