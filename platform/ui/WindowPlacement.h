#pragma once
// Where windows go: a top-level window lies wholly on the screen's free area (the desktop
// less its panels), and child frames cascade inside their workspace.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The free area of the screen a window is on (before it is on one, of the primary screen).
QRect AvailableArea(const QWidget* window);

// The frame rectangle moved, and shrunk where it is bigger, to lie wholly inside area.
QRect FitInside(const QRect& frame, const QRect& area);

// The client rectangle of a window whose frame (the client with the borders and title bar
// the window system draws around it) is fitted inside area (FitInside): the frame is
// moved, and the client gives up what the frame is too big by. A frame with a side below
// 0 is not one the window system really draws: the client is fitted alone.
QRect FitClientInside(const QRect& client, const QMargins& frame, const QRect& area);

// Moves a top-level window so that its frame lies on the free area of its screen; a
// window bigger than that area is shrunk to it (as far as its fixed size allows). The
// frame is the one the window system has told, none before it has.
void FitOnScreen(QWidget* window);

// Keeps a top-level window on the screen: fitted (FitOnScreen) each time it is shown, and
// again whenever the window system tells a frame other than the one last fitted (it tells
// it only once the window is up).
void KeepOnScreen(QWidget* window);

// The place of the next child of a cascade in a workspace of the given size: each child
// one step down and right of the last, starting over at the corner when the child would
// not fit. step counts the children placed so far.
QPoint NextCascadePosition(int& step, const QSize& child, const QSize& workspace, int stepPixels);

}  // namespace platform
