#include "table/pictures/picture_kinds.h"

#include "match/match_state.h"
#include "table/table_design.h"

#include <algorithm>

namespace cuiling {

const std::vector<PictureFile>& tablePictures() {
    static const std::vector<PictureFile> files = [] {
        std::vector<PictureFile> rows{{PictureKind::Surface, 0, QStringLiteral("table.jpg")},
                                      {PictureKind::Back, 0, QStringLiteral("back.jpg")}};
        for (int index = 1; index <= 28; ++index)
            rows.push_back({PictureKind::Face, index,
                            QStringLiteral("face%1.jpg").arg(index, 2, 10, QLatin1Char('0'))});
        for (int index = 0; index < 6; ++index)
            rows.push_back(
                {PictureKind::Chip, index, QStringLiteral("chip%1.jpg").arg(chipValues[index])});
        for (const ActionButton button : allActionButtons)
            rows.push_back({PictureKind::Button, static_cast<int>(button),
                            actionPictureName(button) + QStringLiteral(".gif")});
        rows.push_back({PictureKind::WindowIcon, 0, QStringLiteral("gift.ico")});
        rows.push_back({PictureKind::Cursor, 0, QStringLiteral("hand.ico")});
        return rows;
    }();
    return files;
}

const PictureFile& pictureFile(PictureKind kind, int index) {
    const auto& files = tablePictures();
    const auto ofKind = [kind](const PictureFile& file) { return file.kind == kind; };
    const auto exact = std::find_if(files.begin(), files.end(), [&](const PictureFile& file) {
        return ofKind(file) && file.index == index;
    });
    return exact != files.end() ? *exact : *std::find_if(files.begin(), files.end(), ofKind);
}

} // namespace cuiling
