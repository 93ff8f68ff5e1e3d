/*
 * Wraps the application's style in a proxy that answers Qt's layout margin and spacing queries
 * with small fixed values, and sets a small pixel-sized font beside it.
 */
#include "ui/form_style.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>

namespace zentu::ui {

namespace {

const char* const kStyleName = "zentuFormStyle";

constexpr int kFontPixels = 11;
constexpr int kMargin = 4;
constexpr int kSpacing = 3;

class FormStyle : public QProxyStyle {
public:
    FormStyle() { setObjectName(kStyleName); }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
            return kMargin;
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
            return kSpacing;
        default:
            // Other metrics come from the wrapped style, so scroll bars, frames and the like keep
            // its sizes.
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void installFormStyle() {
    Q_ASSERT(qApp != nullptr);
    // The object name of the style in use is the record that this has run; no flag is kept.
    if (qApp->style()->objectName() == kStyleName) {
        return;
    }
    QFont font = QApplication::font();
    font.setPixelSize(kFontPixels);
    QApplication::setFont(font);
    // The application takes ownership of the style.
    QApplication::setStyle(new FormStyle);
}

} // namespace zentu::ui
