// caldra-bench: Caldra's start-up to a shown main window, the log-on's load chain and the
// resident memory after log-on, on each model of the simulated system.
//
//   caldra-bench [--rounds N] [--models VARO-S,VARO-M,VARO-L] [--display]
//
// With --display Caldra runs on the X display of DISPLAY instead (a virtual frame buffer
// will do: Xvfb :99 -screen 0 1920x1080x24 & DISPLAY=:99 caldra-bench --display), and the
// bench takes the start-up from exec to the main window mapped and painted, and the
// resident memory after the log-on with the Station, CO Line and System category windows
// open and every page of them shown once.
//
// Every round starts Caldra afresh in a child process (this program with --child), which
// starts as the program does, logs on through its password dialog over loopback TCP to the
// simulated system served from here, and reports. Each model runs three ways, interleaved:
// with the real clock, with the real clock and a "VARO OMS" monitor window (served from
// here) taking every reply's copy, and with a clock on which the fixed waits of the log-on
// pass at once, which leaves only our own work. Figures are medians with the spread.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include "core/SimSystem.h"
#include "core/Sync.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"
#include "engine/ProtocolEngine.h"
#include "link/Link.h"
#include "resources/ResourceIds.h"
#include "core/MessageBox.h"
#include "shell/CaldraApp.h"
#include "shell/ChildFrame.h"
#include "shell/LogonDlg.h"
#include "shell/MainFrame.h"
#include "shell/PropertyBaseSheet.h"
#include "tcp/SimTcpServer.h"
#include "ui/DialogDriver.h"
#include "ui/GuiApplication.h"

namespace {

using Clock = std::chrono::steady_clock;

// The waits the log-on itself must observe: 100 ms before the console's carriage return,
// 300 ms after the log-in word and 300 ms before each of the chain's last three reads
// and the MPB version.
constexpr double kFixedWaitsMs = 100 + 4 * 300;
constexpr const char* kMonitorTitle = "VARO OMS";

// Pumps the thread's messages until ready() or the time is up, as the message loop would:
// it sleeps in Qt's event loop in real time, whatever clock the programs run on (the
// "waits at once" clock moves only when something sleeps on it, so a wait measured on it
// would never end).
bool PumpUntil(const std::function<bool()>& ready, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Bounds each sleep: ready() may change without an event.
    QTimer tick;
    tick.start(1);
    while (!ready()) {
        if (Clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        platform::ProcessSentMessages();
    }
    return true;
}

// The moments of the child's start-up, as milliseconds since the parent started it: the
// parent hands its clock's reading over (steady_clock is the system's monotonic clock, the
// same in both processes), so the child can tell where the wall-clock time went. Beside each
// moment the process's CPU time and page faults so far, which a busy machine disturbs less.
void Phase(const char* name) {
    const char* started = std::getenv("VARO_BENCH_STARTED_NS");
    if (!started) return;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("phase %s %.1f %.1f %ld\n", name, double(now - std::atoll(started)) / 1e6, cpuMs, usage.ru_minflt);
    std::fflush(stdout);
}

// Sees a main window painted for the first time: from the paint event of the window or of
// any of its widgets to the first event of another kind, which comes once the window's
// widgets are drawn and the frame is handed to the display. Watches every event from
// before the window exists, so a paint made during the start-up counts as well.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<QWidget*()> window) : m_window(std::move(window)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool painted = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (painted) return false;
        QWidget* window = m_window();
        const bool paintsWindow = window && event->type() == QEvent::Paint && watched->isWidgetType() &&
                                  static_cast<QWidget*>(watched)->window() == window;
        if (paintsWindow) {
            m_painting = true;
        } else if (m_painting) {
            painted = true;
            Phase("painted");
        }
        return false;
    }

private:
    std::function<QWidget*()> m_window;
    bool m_painting = false;
};

// The three category windows a person opens first, every page shown once as by a click
// on its tab; each page's replies are in before the next tab. Boxes a page shows (a gate
// of the connected system) are answered as a person would, with their first button.
bool ShowEveryPageOfThreeCategories(CCaldraApp& app, CMainFrame& frame) {
    platform::ScriptedMessageBoxes boxes;
    auto settled = [&] { return app.GetPendingReplies() == 0 && !app.IsWaitDialogOpen(); };
    const struct {
        const char* title;
        int category;
    } categories[] = {{"Station Base Program", 2}, {"CO Line Base Program", 3}, {"System Base Program", 4}};
    for (const auto& c : categories) {
        if (frame.OpenPgmWindow(c.title, c.category, -1) != 1) return false;
        if (!PumpUntil(settled, 30000)) return false;
        auto* window = dynamic_cast<CChildFrame*>(frame.FindCategoryWindow(c.category));
        if (!window || !window->GetSheet()) return false;
        CPropertyBaseSheet& sheet = *window->GetSheet();
        platform::DialogDriver tabs(sheet);
        for (int i = 1; i < sheet.GetPageCount(); ++i) {
            if (!tabs.SelectTab(AFX_IDC_TAB_CONTROL, i)) return false;
            if (!PumpUntil(settled, 30000)) return false;
        }
    }
    PumpUntil([] { return false; }, 200);
    return true;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The floor of the display way: a bare Qt main window of Caldra's first size, from exec to
// its first paint, on the same display and in the same run.
int BareWindow(int argc, char** argv) {
    Phase("main");
    QApplication qtApp(argc, argv);
    Phase("application");
    QMainWindow window;
    FirstPaint paint([&] { return &window; });
    window.resize(1280, 680);
    window.show();
    if (!PumpUntil([&] { return paint.painted; }, 30000)) return 1;
    std::printf("painted\n");
    std::fflush(stdout);
    return 0;
}

// The child: Caldra as main() starts it, then the log-on as the operator does it.
int Child(int argc, char** argv, bool fakeClock, bool categories, bool startupOnly) {
    Phase("main");
    const auto qtApp = platform::OpenGuiApplication(argc, argv, "caldra");
    Phase("application");
    CCaldraApp app;
    FirstPaint paint([&] { return app.GetMainFrame() ? app.GetMainFrame()->GetWidget() : nullptr; });
    if (!app.InitInstance()) return 1;
    Phase("initialised");
    CMainFrame* frame = app.GetMainFrame();
    if (!frame || !PumpUntil([&] { return frame->IsWindowVisible() != FALSE; }, 30000)) return 1;
    std::printf("shown\n");
    std::fflush(stdout);
    if (categories) {
        // On a display the window is mapped, exposed and then painted: the start-up a person sees.
        if (!PumpUntil([&] { return paint.painted; }, 30000)) return 1;
        std::printf("painted\n");
        std::fflush(stdout);
    }
    if (startupOnly) return 0;

    app.WriteProfileString("Server", "History 0", "127.0.0.1");
    app.WriteProfileInt("ConnectType", "SavedConnectionType", kLinkLan);
    platform::FakeClock fake;
    if (fakeClock) platform::SetClock(&fake);
    if (!app.GetLogonSession().LogonDialog()) return 1;
    platform::DialogDriver logon(*app.GetLogonSession().LogonDialog());
    if (!logon.SetText(IDC_LOGON_PASSWORD, "")) return 1;
    const auto started = Clock::now();
    if (!logon.Ok()) return 1;
    auto chainRunning = [&] {
        const auto& session = app.GetLogonSession();
        return session.m_waitPlanType || session.m_waitMpbVersion || session.m_waitFlexPlan ||
               session.m_waitFlexPlanA || session.m_waitSlots;
    };
    if (!PumpUntil([&] { return app.LogonState().IsLoggedOn() && !chainRunning(); }, 60000)) return 1;
    const double chainMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    PumpUntil([] { return false; }, 200);
    std::printf("chain %.1f rss %ld\n", chainMs, ResidentKb());
    std::fflush(stdout);
    if (categories) {
        if (!ShowEveryPageOfThreeCategories(app, *frame)) return 1;
        std::printf("categories rss %ld\n", ResidentKb());
        std::fflush(stdout);
    }
    app.m_protocol.Close();
    app.ExitInstance();
    CProtocolEngine::DestroyInstance();
    if (fakeClock) platform::SetClock(nullptr);
    return 0;
}

struct Sample {
    double startupMs = 0;
    double paintedMs = 0;
    double chainMs = 0;
    long rssKb = 0;
    long categoriesRssKb = 0;
    std::map<std::string, double> phases;  // milliseconds since the start, by Phase's names
    std::map<std::string, double> cpuMs;   // the child's CPU time by then
    std::map<std::string, long> faults;    // and its page faults
};

// Starts the child with the reading of the clock it counts its phases from.
Clock::time_point StartTimed(QProcess& child, QProcessEnvironment env, const QString& program, const QStringList& args) {
    const auto started = Clock::now();
    env.insert("VARO_BENCH_STARTED_NS",
               QString::number(std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count()));
    child.setProcessEnvironment(env);
    child.start(program, args);
    return started;
}

bool TakePhase(const std::string& line, Sample& out) {
    char name[32];
    double ms = 0, cpuMs = 0;
    long faults = 0;
    const int fields = std::sscanf(line.c_str(), "phase %31s %lf %lf %ld", name, &ms, &cpuMs, &faults);
    if (fields < 2) return false;
    out.phases[name] = ms;
    if (fields == 4) {
        out.cpuMs[name] = cpuMs;
        out.faults[name] = faults;
    }
    return true;
}

// The child's own moment of the painted window, which it saw as it passed; the parent's
// reading when the child said so, later by the child's remaining work, when it has none.
double PaintedMs(const Sample& child, double parentMs) {
    const auto it = child.phases.find("painted");
    return it != child.phases.end() ? it->second : parentMs;
}

enum class Way { Real, RealWithMonitor, WaitsAtOnce, Display };
const char* WayName(Way w) {
    switch (w) {
    case Way::Real: return "real clock";
    case Way::RealWithMonitor: return "real clock, \"VARO OMS\" open";
    case Way::Display: return "X display, real clock";
    default: return "waits at once (our work)";
    }
}

// A child never runs without its own folders: it would take the user's settings, or / for them.
bool NoFolder(const QTemporaryDir& home) {
    std::fprintf(stderr, "caldra-bench: cannot make a temporary folder: %s\n",
                 home.errorString().toLocal8Bit().constData());
    return false;
}

// One round: a child Caldra logged on to the model served from here.
bool RunChild(const char* self, const char* model, Way way, const QString& runtimeDir, Sample& out) {
    SimSystem system(*FindSimModel(model), "1234");
    SimTcpServer server(system);
    if (!server.Start(0)) return false;
    QTemporaryDir home;
    if (!home.isValid()) return NoFolder(home);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARO_LAN_PORT", QString::number(server.Port()));
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_STATE_HOME", home.path() + "/state");
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    if (way == Way::Display)
        env.insert("QT_QPA_PLATFORM", "xcb");
    else if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{"--child"};
    if (way == Way::WaitsAtOnce) args << "--waits-at-once";
    if (way == Way::Display) args << "--categories";
    const auto started = StartTimed(child, env, self, args);
    bool shown = false, done = false;
    const bool categories = way == Way::Display;
    QByteArray pending;
    const bool ok = PumpUntil(
        [&] {
            pending += child.readAllStandardOutput();
            for (int nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
                const std::string line = pending.left(nl).toStdString();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                if (TakePhase(line, out)) {
                } else if (line == "shown") {
                    out.startupMs = ms;
                    shown = true;
                } else if (line == "painted") {
                    out.paintedMs = PaintedMs(out, ms);
                } else if (std::sscanf(line.c_str(), "chain %lf rss %ld", &out.chainMs, &out.rssKb) == 2) {
                    done = !categories;
                } else if (std::sscanf(line.c_str(), "categories rss %ld", &out.categoriesRssKb) == 1) {
                    done = true;
                }
            }
            return done || child.state() == QProcess::NotRunning;
        },
        120000);
    child.waitForFinished(10000);
    if (child.state() != QProcess::NotRunning) child.kill();
    child.waitForFinished(2000);
    return ok && shown && done;
}

// The bare Qt window of the same run, for the floor of the start-up on this display.
bool RunBareWindow(const char* self, const QString& runtimeDir, Sample& out) {
    QTemporaryDir home;
    if (!home.isValid()) return NoFolder(home);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto started = StartTimed(child, env, self, {"--child", "--bare-window"});
    bool painted = false;
    PumpUntil(
        [&] {
            while (!painted && child.canReadLine()) {
                const std::string line = child.readLine().trimmed().toStdString();
                if (TakePhase(line, out)) continue;
                if (line == "painted") {
                    out.paintedMs = PaintedMs(out, std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                    painted = true;
                }
            }
            return painted || child.state() == QProcess::NotRunning;
        },
        30000);
    child.waitForFinished(5000);
    if (child.state() != QProcess::NotRunning) child.kill();
    child.waitForFinished(2000);
    return painted;
}

// A pause before each timed start: the exit of the child before goes on in the kernel after
// its parent saw it end (its pages freed and handed back to the host of a virtual machine),
// and a start right behind it took up to a third longer, whichever program came second.
void SettleBeforeStart() {
    constexpr int kSettleMs = 300;
    PumpUntil([] { return false; }, kSettleMs);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Figure(const std::vector<double>& v, const char* format) {
    if (v.empty()) return "FAILED";
    char text[96];
    const std::string f = std::string(format) + " (" + format + ".." + format + ")";
    std::snprintf(text, sizeof text, f.c_str(), Median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // The child's own flags; --startup-only ends it once the window is shown (and painted),
    // for profiling the start-up by itself:
    //   QT_QPA_PLATFORM=xcb perf record -g caldra-bench --child --categories --startup-only
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        auto has = [&](const char* flag) {
            for (int i = 2; i < argc; ++i)
                if (std::strcmp(argv[i], flag) == 0) return true;
            return false;
        };
        if (has("--bare-window")) return BareWindow(argc, argv);
        return Child(argc, argv, has("--waits-at-once"), has("--categories"), has("--startup-only"));
    }

    int rounds = 5;
    bool display = false;
    std::vector<std::string> models = {"VARO-S", "VARO-M", "VARO-L"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            const std::string n = argv[++i];
            // Digits alone, from 1: a text that is no number is not read as one round.
            if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1) {
                std::fprintf(stderr, "caldra-bench: --rounds takes a number from 1, not \"%s\"\n", n.c_str());
                return 2;
            }
            rounds = std::stoi(n);
        } else if (a == "--display") {
            display = true;
        } else if (a == "--models" && i + 1 < argc) {
            models.clear();
            std::stringstream list(argv[++i]);
            for (std::string m; std::getline(list, m, ',');) models.push_back(m);
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--models VARO-S,VARO-M,VARO-L] [--display]\n", argv[0]);
            return 2;
        }
    }
    for (const std::string& m : models)
        if (!FindSimModel(m.c_str())) {
            std::fprintf(stderr, "unknown model %s\n", m.c_str());
            return 2;
        }

    if (display && !std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "--display needs an X server in DISPLAY; without a desktop start a virtual one, e.g.\n"
                     "  Xvfb :99 -screen 0 1920x1080x24 -nolisten tcp &\n  DISPLAY=:99 %s --display\n",
                     argv[0]);
        return 2;
    }
    // A private folder for the windows' sockets: other programs' "VARO OMS" stay out.
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid()) {
        std::fprintf(stderr, "caldra-bench: cannot make a temporary folder: %s\n",
                     runtimeDir.errorString().toLocal8Bit().constData());
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    QCoreApplication qtApp(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString binDir = QCoreApplication::applicationDirPath();

    std::map<std::pair<std::string, Way>, std::vector<Sample>> samples;
    std::vector<Sample> bareSamples;
    std::vector<Way> ways = {Way::Real, Way::RealWithMonitor, Way::WaitsAtOnce};
    if (display) ways = {Way::Display};
    int failures = 0;
    // Rounds interleave models and ways, so that a busy moment of the machine hits them alike.
    for (int round = 0; round < rounds; ++round)
        for (const std::string& model : models)
            for (Way way : ways) {
                // The monitoring tool's stand-in beside the suite's programs, in a process of its own.
                QProcess monitor;
                if (way == Way::RealWithMonitor) {
                    monitor.start(binDir + "/varo-oms-stub", {"/dev/null"});
                    if (!PumpUntil([] { return platform::FindWindowByTitle(kMonitorTitle); }, 10000)) {
                        std::fprintf(stderr, "no \"%s\" window: is varo-oms-stub built?\n", kMonitorTitle);
                        return 1;
                    }
                }
                Sample s;
                if (way == Way::Display) {
                    Sample bare;
                    SettleBeforeStart();
                    if (RunBareWindow(self.toLocal8Bit().constData(), runtimeDir.path(), bare))
                        bareSamples.push_back(bare);
                }
                SettleBeforeStart();
                if (RunChild(self.toLocal8Bit().constData(), model.c_str(), way, runtimeDir.path(), s))
                    samples[{model, way}].push_back(s);
                else
                    ++failures;
                if (monitor.state() != QProcess::NotRunning) {
                    monitor.terminate();
                    if (!monitor.waitForFinished(2000)) monitor.kill();
                    monitor.waitForFinished(2000);
                }
            }

    std::printf("Caldra against the simulated system over loopback TCP, %d rounds: median (lowest..highest)\n",
                rounds);
    std::printf("fixed waits of the log-on: %.0f ms\n\n", kFixedWaitsMs);
    std::printf("%-8s %-30s %26s %26s %8s %22s\n", "model", "way", "start-up to shown, ms", "log-on to chain end, ms",
                "/ waits", "resident after, MB");
    for (const std::string& model : models)
        for (Way way : ways) {
            const std::vector<Sample>& v = samples[{model, way}];
            std::vector<double> startup, chain, rss;
            for (const Sample& s : v) {
                startup.push_back(s.startupMs);
                chain.push_back(s.chainMs);
                rss.push_back(double(s.rssKb) / 1024);
            }
            char ratio[16] = "-";
            if (!chain.empty() && way != Way::WaitsAtOnce)
                std::snprintf(ratio, sizeof ratio, "%.2f", Median(chain) / kFixedWaitsMs);
            std::printf("%-8s %-30s %26s %26s %8s %22s\n", model.c_str(), WayName(way), Figure(startup, "%.0f").c_str(),
                        Figure(chain, "%.0f").c_str(), ratio, Figure(rss, "%.1f").c_str());
        }
    if (display) {
        std::printf("\non the X display \"%s\":\n", std::getenv("DISPLAY"));
        std::printf("%-8s %30s %38s\n", "model", "exec to main window painted, ms", "resident, 3 category windows shown, MB");
        for (const std::string& model : models) {
            std::vector<double> painted, rss;
            for (const Sample& s : samples[{model, Way::Display}]) {
                painted.push_back(s.paintedMs);
                rss.push_back(double(s.categoriesRssKb) / 1024);
            }
            std::printf("%-8s %30s %38s\n", model.c_str(), Figure(painted, "%.0f").c_str(), Figure(rss, "%.1f").c_str());
        }
        std::vector<double> bareMs;
        for (const Sample& s : bareSamples) bareMs.push_back(s.paintedMs);
        std::printf("%-8s %30s\n", "bare Qt", Figure(bareMs, "%.0f").c_str());

        // Where the wall-clock time went: each moment's median, in milliseconds since the start.
        std::printf("\nms since the start (median): %12s %12s %12s %12s %12s\n", "main", "QApplication",
                    "initialised", "shown", "painted");
        auto printPhases = [](const std::string& name, const std::vector<Sample>& v) {
            auto at = [&](const char* phase) {
                std::vector<double> ms;
                for (const Sample& s : v)
                    if (auto it = s.phases.find(phase); it != s.phases.end()) ms.push_back(it->second);
                return ms.empty() ? std::string("-") : std::to_string(int(Median(ms) + 0.5));
            };
            std::vector<double> shown, painted;
            for (const Sample& s : v) {
                if (s.startupMs > 0) shown.push_back(s.startupMs);
                painted.push_back(s.paintedMs);
            }
            std::printf("%-28s %12s %12s %12s %12s %12.0f\n", name.c_str(), at("main").c_str(), at("application").c_str(),
                        at("initialised").c_str(), shown.empty() ? "-" : std::to_string(int(Median(shown) + 0.5)).c_str(),
                        Median(painted));
        };
        for (const std::string& model : models) printPhases(model, samples[{model, Way::Display}]);
        printPhases("bare Qt", bareSamples);

        // The same moments in the child's own CPU time and page faults, which other programs
        // on a busy machine change less than the wall-clock time.
        std::printf("\nCPU ms / page faults (median): %12s %12s %12s %12s\n", "main", "QApplication", "initialised",
                    "painted");
        auto printCost = [](const std::string& name, const std::vector<Sample>& v) {
            auto at = [&](const char* phase) {
                std::vector<double> cpu, faults;
                for (const Sample& s : v) {
                    if (auto it = s.cpuMs.find(phase); it != s.cpuMs.end()) cpu.push_back(it->second);
                    if (auto it = s.faults.find(phase); it != s.faults.end()) faults.push_back(double(it->second));
                }
                if (cpu.empty()) return std::string("-");
                char text[32];
                std::snprintf(text, sizeof text, "%.0f / %.0f", Median(cpu), Median(faults));
                return std::string(text);
            };
            std::printf("%-30s %12s %12s %12s %12s\n", name.c_str(), at("main").c_str(), at("application").c_str(),
                        at("initialised").c_str(), at("painted").c_str());
        };
        for (const std::string& model : models) printCost(model, samples[{model, Way::Display}]);
        printCost("bare Qt", bareSamples);
    }
    if (failures) std::printf("\n%d rounds failed\n", failures);
    return failures == 0 ? 0 : 1;
}
