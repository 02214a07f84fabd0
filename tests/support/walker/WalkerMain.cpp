// varo-test-walker: runs Mertok or Pellan as its program does and walks the wizard as a
// newcomer would who takes everything the profile offers: Next through the steps, the
// password typed in the User Information step (VARO_SIM_PASSWORD, else 1234), Start,
// then No to another transfer. Answers each message box with its first button and at
// the end prints "box: TEXT" for each.
//   varo-test-walker mertok|pellan
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/MertokTool.h"
#include "app/PellanTool.h"
#include "common/app/TransferApp.h"
#include "core/MessageBox.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"

namespace {
constexpr UINT kUserInfo = 129, kProgress = 133, kAgain = 137, kZmodem = 156;
constexpr int kPasswordEdit = 1003, kStartButton = 1012;
// A wizard that hangs must not hold the test that started it.
constexpr int kLimitSeconds = 300;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::string(argv[1]) != "mertok" && std::string(argv[1]) != "pellan")) {
        std::fprintf(stderr, "usage: varo-test-walker mertok|pellan\n");
        return 2;
    }
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(kLimitSeconds));
        std::fprintf(stderr, "varo-test-walker: the wizard did not end\n");
        _exit(3);
    }).detach();

    QApplication app(argc, argv);
    const char* password = std::getenv("VARO_SIM_PASSWORD");
    const std::string typed = password ? password : "1234";
    // Each box is answered with its first button.
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.SetHandler([&typed](platform::DialogDriver& d) {
        switch (d.TemplateId()) {
            case kZmodem:
                break;  // runs by itself and closes at the end of its data
            case kUserInfo:
                d.SetText(kPasswordEdit, typed.c_str());
                d.Ok();
                break;
            case kProgress:
                d.Click(kStartButton);
                break;
            case kAgain:
                d.Cancel();
                break;
            default:
                d.Ok();
                break;
        }
        return true;
    });
    CTransferApp theApp(std::string(argv[1]) == "mertok" ? MertokTool() : PellanTool());
    theApp.InitInstance();
    for (const platform::MessageBoxRecord& box : boxes.Records()) std::printf("box: %s\n", box.text.c_str());
    std::printf("walker: done\n");
    return 0;
}
