#include "DateTimeCtrl.h"

#include <QDateTimeEdit>

namespace {
QDateTimeEdit* Edit(QWidget* w) { return qobject_cast<QDateTimeEdit*>(w); }
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* t) {
    QDateTimeEdit* e = Edit(m_widget);
    if (!e || !t) return FALSE;
    QDateTime dt(QDate(t->wYear ? t->wYear : 2000, t->wMonth ? t->wMonth : 1, t->wDay ? t->wDay : 1),
                 QTime(t->wHour, t->wMinute, t->wSecond, t->wMilliseconds));
    if (!dt.isValid()) return FALSE;
    e->setDateTime(dt);
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* t) const {
    QDateTimeEdit* e = Edit(m_widget);
    if (!e || !t) return 1;
    QDateTime dt = e->dateTime();
    t->wYear = WORD(dt.date().year());
    t->wMonth = WORD(dt.date().month());
    t->wDay = WORD(dt.date().day());
    t->wDayOfWeek = WORD(dt.date().dayOfWeek() % 7);
    t->wHour = WORD(dt.time().hour());
    t->wMinute = WORD(dt.time().minute());
    t->wSecond = WORD(dt.time().second());
    t->wMilliseconds = WORD(dt.time().msec());
    return 0;
}
