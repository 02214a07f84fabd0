/*
 * Draws widgets into images and saves them as PNG. A top-level window gets a painted title bar and
 * a thin border; a child widget is returned as grabbed.
 */
#include "RenderWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace platform {

QImage RenderWindow(QWidget* widget) {
    if (!widget) return QImage();
    if (widget->isWindow() && !widget->isVisible()) {
        // A hidden window is shown without appearing on screen, so that it is laid out before the
        // grab. It stays shown afterwards.
        widget->setAttribute(Qt::WA_DontShowOnScreen, true);
        widget->show();
    }
    widget->ensurePolished();
    // Lets pending show and layout events run first, or the picture could miss them.
    QCoreApplication::processEvents();
    QPixmap content = widget->grab();
    if (!widget->isWindow()) return content.toImage();

    const int bar = widget->fontMetrics().height() + 12;
    // One pixel of border is left at the sides and bottom. Content of 200 x 100 with a font height
    // of 16 gives a bar of 28 and an image of 202 x 129.
    QImage out(content.width() + 2, content.height() + bar + 1, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(0x5a, 0x6b, 0x7d));
    QPainter p(&out);
    QLinearGradient g(0, 0, 0, bar);
    g.setColorAt(0, QColor(0x3f, 0x6f, 0xa8));
    g.setColorAt(1, QColor(0x2c, 0x57, 0x8c));
    p.fillRect(QRect(1, 1, content.width(), bar - 1), g);
    QFont f = widget->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 1, content.width() - 20, bar - 1), Qt::AlignVCenter | Qt::AlignLeft,
               widget->windowTitle());
    p.drawPixmap(1, bar, content);
    return out;
}

bool RenderWindowToPng(QWidget* widget, const QString& path) {
    QImage img = RenderWindow(widget);
    // No widget, or nothing to grab: no folder or file is made.
    if (img.isNull()) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return img.save(path, "PNG");
}

QString ArtefactsDir() {
    QString dir = qEnvironmentVariable("VARO_ARTEFACTS_DIR");
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + "/../artefacts";
    dir = QDir::cleanPath(dir);
    QDir().mkpath(dir);
    return dir;
}

}  // namespace platform
