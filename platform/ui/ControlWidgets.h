#pragma once
// Widgets of our own for the controls Qt has no direct match for. Layer-internal.
#include <QLineEdit>
#include <QList>
#include <QTimer>
#include <QWidget>

#include "UiTypes.h"

class QToolButton;

namespace platform::detail {

// Looping busy animation: a data packet travelling between a computer and the system.
class BusyAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BusyAnimation(QWidget* parent = nullptr);
    void Play();
    void Stop();
    bool IsPlaying() const { return m_timer.isActive(); }
    int Frame() const { return m_frame; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};

// A bar filled to position / range with "n%" centred over it, the text inverted where
// the bar lies under it. A range of 0 shows an empty bar and 0%.
class PercentBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit PercentBarWidget(QWidget* parent = nullptr);
    void SetRange(int range);
    void SetPos(int value);
    int Range() const { return m_range; }
    int Pos() const { return m_pos; }
    int Percent() const;
    int Paints() const { return m_paints; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void RepaintNow();
    int m_range = 100;
    int m_pos = 0;
    int m_last = 0;
    int m_paints = 0;
};

// Up-down arrows that step a number in the edit beside them.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    int lower = 0, upper = 100, pos = 0;
    DWORD style = 0;
    QWidget* buddy = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
signals:
    void stepRequested(int delta);
};

// Four number fields of an IP address.
class IpAddressEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& t);
    QList<QLineEdit*> fields;
signals:
    void textChanged(const QString&);
};

}  // namespace platform::detail
