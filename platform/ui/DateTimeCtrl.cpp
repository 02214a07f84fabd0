/*
 * Copies dates and times between SYSTEMTIME and a QDateTimeEdit, checking each value before the
 * widget is touched, so a refused call changes nothing.
 */
#include "DateTimeCtrl.h"

#include <QDateTimeEdit>

namespace {
QDateTimeEdit* Edit(QWidget* w) { return qobject_cast<QDateTimeEdit*>(w); }
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* t) {
    QDateTimeEdit* e = Edit(m_widget);
    if (!e || !t) return FALSE;
    // A zero year, month or day is replaced by 2000, 1 and 1, so a structure with only the time
    // filled in still makes a valid date.
    QDateTime dt(QDate(t->wYear ? t->wYear : 2000, t->wMonth ? t->wMonth : 1, t->wDay ? t->wDay : 1),
                 QTime(t->wHour, t->wMinute, t->wSecond, t->wMilliseconds));
    if (!dt.isValid()) return FALSE;
    // Qt would move a date outside the range to its nearest end.
    if (dt.date() < e->minimumDate() || dt.date() > e->maximumDate()) return FALSE;
    e->setDateTime(dt);
    return TRUE;
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime) {
    QDateTimeEdit* e = Edit(m_widget);
    if (!e) return FALSE;
    // A null end takes the current limit, so the order check below compares a new end with the one
    // that stays.
    const QDate low = minTime ? QDate(minTime->wYear, minTime->wMonth, minTime->wDay) : e->minimumDate();
    const QDate high = maxTime ? QDate(maxTime->wYear, maxTime->wMonth, maxTime->wDay) : e->maximumDate();
    if (!low.isValid() || !high.isValid() || low > high) return FALSE;
    e->setDateRange(low, high);
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* t) const {
    QDateTimeEdit* e = Edit(m_widget);
    if (!e || !t) return 1;
    QDateTime dt = e->dateTime();
    t->wYear = WORD(dt.date().year());
    t->wMonth = WORD(dt.date().month());
    t->wDay = WORD(dt.date().day());
    // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME Sunday as 0; the remainder turns 7 into 0
    // and leaves the rest.
    t->wDayOfWeek = WORD(dt.date().dayOfWeek() % 7);
    t->wHour = WORD(dt.time().hour());
    t->wMinute = WORD(dt.time().minute());
    t->wSecond = WORD(dt.time().second());
    t->wMilliseconds = WORD(dt.time().msec());
    return 0;
}
