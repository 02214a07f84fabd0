#pragma once
// How wide a top-level window must be for its title bar to show its whole caption.
class QString;
class QWidget;

namespace platform {
// The caption in the title bar's type (larger than the window's own font, bold), beside an
// icon and up to three buttons; at most what a screen can give.
int TitleBarWidth(const QWidget* window, const QString& caption);
}  // namespace platform
