#pragma once
// The progress step as a person watching a transfer sees it: its Current and Total fields
// and its bar, read every few milliseconds on the user-interface thread (inside the ZMODEM
// window's loop too), kept whenever they change, and read once more when the session has
// ended. Also the trace file's lines, to look for a run of them in order.
#include <gtest/gtest.h>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "transfer/SimTransferFaults.h"
#include "transfer/WizardFixture.h"
#include "common/session/SessionDialogIds.h"
#include "ui/DialogDriver.h"
#include "ui/ProgressCtrl.h"

struct ProgressTick {
    long long current = 0;
    long long total = 0;
    int bar = 0;
};

class ProgressWatch : public QObject {
public:
    // Starts watching the progress step; its filler calls it after Start. A picture of the
    // step is kept at the first tick that shows a transfer half-way, when a name is given.
    void Watch(platform::DialogDriver& d, const char* midTransferPicture = nullptr) {
        m_dialog = d.Dialog();
        m_widget = d.Window().GetWidget();
        m_picture = midTransferPicture ? midTransferPicture : "";
        m_timer = std::make_unique<QTimer>();
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Sample(); });
        m_timer->start(5);
        // The step goes out of sight when the session has ended and it has refreshed a last time.
        m_widget->installEventFilter(this);
        Sample();
    }

    // Called once, at the first tick that shows the transfer under way.
    void OnUnderWay(std::function<void()> seen) { m_underWay = std::move(seen); }
    // The system stalls half-way through `total` bytes until this watch has seen the
    // transfer under way: the step refreshes twice a second, and a fast machine moves a
    // megabyte in less.
    void HoldHalfWay(SimTransferFaults& faults, long long total) {
        faults.holdAfterData = total / 2;
        m_holdBegun = faults.holdBegun;
        OnUnderWay([release = faults.holdRelease] { *release = true; });
    }
    // False when a hold was asked for and the system never stalled: then nothing kept the
    // transfer from finishing between two refreshes of the step.
    bool HoldMet() const { return !m_holdBegun || *m_holdBegun; }

    const std::vector<ProgressTick>& Ticks() const { return m_ticks; }
    bool Ended() const { return m_ended; }
    const ProgressTick& AtEnd() const { return m_final; }

    // Every tick as "current/total bar%", for a failure message.
    std::string Describe() const {
        std::ostringstream out;
        for (const ProgressTick& t : m_ticks) out << t.current << "/" << t.total << " " << t.bar << "%  ";
        return out.str();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Hide && !m_ended) {
            Sample();
            m_final = m_ticks.empty() ? ProgressTick{} : m_ticks.back();
            m_ended = true;
            m_timer->stop();
        }
        return false;
    }

private:
    void Sample() {
        if (!m_widget || !m_dialog || m_ended) return;
        platform::DialogDriver d(*m_dialog);
        ProgressTick t;
        t.current = std::atoll(d.Text(IDC_CURRENT).c_str());
        t.total = std::atoll(d.Text(IDC_TOTAL).c_str());
        if (auto* bar = static_cast<CProgressCtrl*>(m_dialog->GetDlgItem(IDC_PROGRESS_BAR))) t.bar = bar->GetPos();
        if (!m_ticks.empty() && m_ticks.back().current == t.current && m_ticks.back().total == t.total &&
            m_ticks.back().bar == t.bar)
            return;
        m_ticks.push_back(t);
        if (t.current > 0 && t.current < t.total) {
            if (!m_picture.empty()) Picture(d, m_picture.c_str());
            m_picture.clear();
            if (m_underWay) std::exchange(m_underWay, nullptr)();
        }
    }

    CDialog* m_dialog = nullptr;
    QPointer<QWidget> m_widget;
    std::string m_picture;
    std::function<void()> m_underWay;
    std::shared_ptr<std::atomic<bool>> m_holdBegun;
    std::unique_ptr<QTimer> m_timer;
    std::vector<ProgressTick> m_ticks;
    ProgressTick m_final;
    bool m_ended = false;
};

// A whole transfer of total bytes as the step shows it: Current grows, stands below Total
// at some tick, and equals it at the end; the bar is current x 100 / barTotal at every
// tick (barTotal 0: the bar is left alone, at 0).
inline void ExpectWholeTransferShown(const ProgressWatch& watch, long long total, long long barTotal) {
    ASSERT_TRUE(watch.Ended()) << "the session's end was never seen";
    EXPECT_TRUE(watch.HoldMet()) << "the system's data phase never held the transfer half-way";
    const auto& ticks = watch.Ticks();
    bool halfWay = false;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const ProgressTick& t = ticks[i];
        EXPECT_EQ(t.total, total) << "Total at tick " << i << ": " << watch.Describe();
        if (i > 0) {
            EXPECT_GE(t.current, ticks[i - 1].current) << "Current went back: " << watch.Describe();
        }
        halfWay = halfWay || (t.current > 0 && t.current < total);
        const int bar = barTotal == 0 ? 0 : int(t.current * 100 / barTotal);
        EXPECT_EQ(t.bar, bar) << "the bar at " << t.current << " of " << barTotal << ": " << watch.Describe();
    }
    EXPECT_TRUE(halfWay) << "no tick showed the transfer under way: " << watch.Describe();
    EXPECT_EQ(watch.AtEnd().current, total) << "Current at the end: " << watch.Describe();
}

// The texts of a trace file's lines without their time stamps; a text that holds line
// breaks gives several lines.
inline std::vector<std::string> TraceTexts(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::size_t stamp = line.size() > 14 && line[0] == '[' ? line.find(']') : std::string::npos;
        lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 1));
    }
    return lines;
}

// Each expected text comes in the trace after the one before it; a text ending in '*' is
// a line's beginning. Empty when all came, else the first that did not.
inline std::string FirstMissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& want : expected) {
        const bool prefix = !want.empty() && want.back() == '*';
        const std::string text = prefix ? want.substr(0, want.size() - 1) : want;
        while (at < lines.size() && !(prefix ? lines[at].rfind(text, 0) == 0 : lines[at] == text)) ++at;
        if (at == lines.size()) return want;
        ++at;
    }
    return {};
}
