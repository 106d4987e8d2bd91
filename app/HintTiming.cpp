/*
 * Sets the tooltip wake-up delay through a proxy style installed on the whole application. Each
 * widget's show time is set when the widget gets its hint.
 */
#include "app/HintTiming.h"

#include <QApplication>
#include <QProxyStyle>
#include <QWidget>

namespace tessaline {
namespace {

class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only the wake-up delay is changed; every other hint comes from the wrapped style.
        if (hint == SH_ToolTip_WakeUpDelay) return static_cast<int>(kHintDelay.count());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void UseHintTiming() {
    // The style is installed only once; a second call finds it already in place.
    if (!dynamic_cast<HintTimingStyle*>(QApplication::style())) QApplication::setStyle(new HintTimingStyle);
}

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setToolTipDuration(static_cast<int>(kHintShowTime.count()));
}

} // namespace tessaline
