#pragma once
// Pictures of windows for review: a window is drawn with a plain title bar carrying its
// caption, since the offscreen platform draws no frames.
#include <QString>

class QWidget;
class QImage;

namespace platform {
QImage RenderWindow(QWidget* widget);
bool RenderWindowToPng(QWidget* widget, const QString& path);
// <build>/artefacts beside the programs' folder, or $VARO_ARTEFACTS_DIR; created on demand.
QString ArtefactsDir();
}  // namespace platform
