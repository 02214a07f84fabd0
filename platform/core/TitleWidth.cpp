/*
 * Estimates a title bar's width from its caption in bold.
 */
#include "TitleWidth.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace platform {

int TitleBarWidth(const QWidget* window, const QString& caption) {
    if (!window || caption.isEmpty()) return 0;
    QFont bold = window->font();
    bold.setBold(true);
    // A measured 400 gives 500 + 130 = 630.
    const int width = QFontMetrics(bold).horizontalAdvance(caption) * 5 / 4 + 130;
    return qMin(width, 900);
}

}  // namespace platform
