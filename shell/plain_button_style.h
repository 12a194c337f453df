#pragma once

#include <QProxyStyle>

namespace cuiling {

// The platform style without pictures on dialog buttons: message boxes show a bare "OK".
class PlainButtonStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace cuiling
