/*
 * Implements four widgets: a busy animation, a percent bar, a pair of step arrows and an IP
 * address entry. The two painted ones keep their state in plain members; a timer or a setter
 * changes these and asks for a repaint, and paintEvent works out the picture from them and the
 * current size. The two composed ones create their child widgets in the constructor and turn the
 * children's signals into one signal of their own, so users of the widget need not know its parts.
 */
#include "ControlWidgets.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::detail {

namespace {
// The frame counter runs from 0 to 15, so at 90 ms a step one cycle takes about 1.4 seconds.
constexpr int kFrames = 16;
}

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent) {
    m_timer.setInterval(90);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kFrames;
        update();
    });
}

// Starting a running QTimer restarts its interval, so without the check frequent calls could hold
// the animation on one frame.
void BusyAnimation::Play() {
    if (!m_timer.isActive()) m_timer.start();
}

// The frame number is kept, so the next Play goes on from the same picture.
void BusyAnimation::Stop() { m_timer.stop(); }

QSize BusyAnimation::sizeHint() const { return QSize(240, 48); }

PercentBarWidget::PercentBarWidget(QWidget* parent) : QWidget(parent) {}

QSize PercentBarWidget::sizeHint() const { return QSize(200, fontMetrics().height() + 6); }

// The product is taken in 64 bits because position times 100 overflows an int above about 21
// million. The result is cut, not rounded: 2 of 3 gives 66.
int PercentBarWidget::Percent() const { return m_range > 0 ? int(qint64(m_pos) * 100 / m_range) : 0; }

void PercentBarWidget::SetRange(int range) {
    m_range = range;
    m_pos = m_last = 0;
    RepaintNow();
}

void PercentBarWidget::SetPos(int value) {
    // The value is compared as it was passed, before limiting. With range 100, SetPos(150) stores
    // 150 in m_last and 100 in m_pos, so a second 150 paints nothing.
    if (value == m_last) return;
    m_last = value;
    m_pos = std::min(value, m_range);
    RepaintNow();
}

// A visible bar is painted before the call returns, so it advances even while the caller is in a
// long loop that does not reach the event loop.
void PercentBarWidget::RepaintNow() {
    if (isVisible())
        repaint();
    else
        update();
}

void PercentBarWidget::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter p(this);
    const QRect r = rect().adjusted(1, 1, -1, -1);
    // The system's window and window-text colours.
    const QColor window = Qt::white;
    const QColor windowText = Qt::black;
    const QString text = QString("%1%").arg(Percent());
    // An inner width of 200 at position 1 of 3 fills 66 pixels. A negative position counts as 0,
    // so the width cannot go below zero.
    const int filled = m_range > 0 ? int(qint64(r.width()) * std::max(m_pos, 0) / m_range) : 0;
    const QRect done(r.left(), r.top(), filled, r.height());
    const QRect rest(r.left() + filled, r.top(), r.width() - filled, r.height());
    // The filled part in the text colour with the text in the window colour, the rest the other way.
    p.fillRect(rest, window);
    p.fillRect(done, windowText);
    p.setPen(windowText);
    // The text is drawn twice at the same place, each time clipped to one part, so a digit lying
    // across the edge changes colour within itself.
    p.setClipRect(rest);
    p.drawText(r, Qt::AlignCenter, text);
    p.setPen(window);
    p.setClipRect(done);
    p.drawText(r, Qt::AlignCenter, text);
    // The border lies outside both parts, so it would be cut away if clipping stayed on.
    p.setClipping(false);
    p.setPen(QColor(Qt::gray));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BusyAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(2, 2, -2, -2);
    const qreal boxW = qMin<qreal>(44, r.width() / 5), boxH = qMin<qreal>(32, r.height());
    const qreal cy = r.center().y();
    QRectF left(r.left(), cy - boxH / 2, boxW, boxH);
    QRectF right(r.right() - boxW, cy - boxH / 2, boxW, boxH);
    const QColor frame = palette().color(QPalette::WindowText);
    const QColor face = palette().color(QPalette::Base);
    const QColor accent = palette().color(QPalette::Highlight);
    // A screen on the left, the system's cabinet on the right.
    p.setPen(QPen(frame, 1.2));
    p.setBrush(face);
    p.drawRoundedRect(left.adjusted(0, 0, 0, -boxH * 0.25), 3, 3);
    p.drawLine(QPointF(left.center().x(), left.bottom() - boxH * 0.25), QPointF(left.center().x(), left.bottom()));
    p.drawLine(QPointF(left.left() + boxW * 0.25, left.bottom()), QPointF(left.right() - boxW * 0.25, left.bottom()));
    p.drawRoundedRect(right, 3, 3);
    for (int i = 1; i <= 3; ++i) {
        qreal y = right.top() + right.height() * i / 4.0;
        p.drawLine(QPointF(right.left() + 5, y), QPointF(right.right() - 5, y));
    }
    // The line between them and the packets moving along it.
    const qreal x0 = left.right() + 6, x1 = right.left() - 6;
    p.setPen(QPen(frame.lighter(160), 1, Qt::DashLine));
    p.drawLine(QPointF(x0, cy), QPointF(x1, cy));
    p.setPen(Qt::NoPen);
    const int packets = 5;
    for (int i = 0; i < packets; ++i) {
        // The packets start at phases 0, 3, 6, 9 and 12 of 16, and the remainder brings each back
        // to the left end after phase 15.
        int phase = (m_frame + i * kFrames / packets) % kFrames;
        // The half step keeps a packet's centre off both ends of the line: 1/32 of the way at
        // phase 0, 31/32 at phase 15.
        qreal x = x0 + (x1 - x0) * (phase + 0.5) / kFrames;
        QColor c = accent;
        c.setAlphaF(0.35 + 0.65 * phase / kFrames);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(x - 5, cy - 4, 10, 8), 2, 2);
    }
}

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        // A held arrow keeps emitting clicked, and so stepRequested. The position itself is not
        // changed here; that is left to whoever receives the signal.
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(18);
        lay->addWidget(b);
    }
    QObject::connect(up, &QToolButton::clicked, this, [this] { emit stepRequested(+1); });
    QObject::connect(down, &QToolButton::clicked, this, [this] { emit stepRequested(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SpinArrows::sizeHint() const { return QSize(18, 24); }

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        if (i) lay->addWidget(new QLabel(".", this));
        auto* f = new QLineEdit(this);
        f->setValidator(new QIntValidator(0, 255, f));
        f->setMaxLength(3);
        f->setAlignment(Qt::AlignCenter);
        f->setFixedWidth(f->fontMetrics().horizontalAdvance("0000") + 12);
        // The whole address is sent for a change in one field, so setText can emit several times,
        // with partly updated addresses in between.
        QObject::connect(f, &QLineEdit::textChanged, this, [this] { emit textChanged(text()); });
        fields.append(f);
        lay->addWidget(f);
    }
    lay->addStretch(1);
}

QString IpAddressEdit::text() const {
    QStringList parts;
    bool any = false;
    for (auto* f : fields) {
        parts << (f->text().isEmpty() ? "0" : f->text());
        any = any || !f->text().isEmpty();
    }
    return any ? parts.join('.') : QString();
}

void IpAddressEdit::setText(const QString& t) {
    QStringList parts = t.split('.');
    // Missing parts clear their fields and parts after the fourth are dropped.
    for (int i = 0; i < 4; ++i) fields[i]->setText(i < parts.size() ? parts[i].trimmed() : QString());
}

}  // namespace platform::detail
