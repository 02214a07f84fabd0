/*
 * Maps the clip control's calls onto one built-in busy animation: Open loads nothing and just
 * reports whether the widget is a BusyAnimation, Play ignores its range and repeat count, and
 * Close is the same as Stop.
 */
#include "AnimateCtrl.h"

#include "ControlWidgets.h"

using platform::detail::BusyAnimation;

namespace {
BusyAnimation* Anim(QWidget* w) { return qobject_cast<BusyAnimation*>(w); }
}

BOOL CAnimateCtrl::Open(UINT) { return Anim(m_widget) != nullptr; }

BOOL CAnimateCtrl::Open(const char*) { return Anim(m_widget) != nullptr; }

BOOL CAnimateCtrl::Play(UINT, UINT, UINT) {
    BusyAnimation* a = Anim(m_widget);
    if (!a) return FALSE;
    a->Play();
    return TRUE;
}

BOOL CAnimateCtrl::Stop() {
    BusyAnimation* a = Anim(m_widget);
    if (!a) return FALSE;
    a->Stop();
    return TRUE;
}

BOOL CAnimateCtrl::Close() { return Stop(); }

bool CAnimateCtrl::IsPlaying() const { return Anim(m_widget) && Anim(m_widget)->IsPlaying(); }
