// Rules every page keeps, against the simulated system: a page that reads nothing
// when shown opens no wait window, and the version a test gives the system before the
// log-on is the one Caldra, Sabrel and the system all see, on every model.
#include <memory>
#include <string>

#include "admin/PageSessionFixture.h"
#include "engine/MpbVersion.h"
#include "shell/PgmPageRegistry.h"
#include "shell/PropertyBasePage.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr UINT kQuietTemplate = 9314;

// A page that reads only when the operator asks, as the board attribute page does.
class CQuietPage : public CPropertyBasePage {
public:
    CQuietPage() : CPropertyBasePage(kQuietTemplate) {}
    int RequestData() override {
        ++loads;
        return TRUE;
    }
    int OnReceiveData() override {
        ++replies;
        return TRUE;
    }
    int loads = 0;
    int replies = 0;
};

class ReadNothingPageTest : public PageSessionFixture {
protected:
    void SetUp() override {
        PageSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        using namespace platform::dlg;
        platform::RegisterDialogTemplate(
            {kQuietTemplate, "Board Attributes", 0, 0, {Label("Slot"), Edit(1000)}, platform::DS_CHILD_PAGE});
    }
    ScopedPgmPages standIn{[](int pgm) -> std::unique_ptr<CPropertyPage> {
        return pgm == 155 ? std::make_unique<CQuietPage>() : nullptr;
    }};
};

TEST_F(ReadNothingPageTest, ShownItSendsNothingAndLeavesTheWindowsUsable) {
    const size_t before = system.RequestCount();
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 155), 1);
    Drain();
    auto* page = dynamic_cast<CQuietPage*>(Sheet(1)->FindPgmPage(155));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->loads, 1);
    EXPECT_FALSE(app->IsWaitDialogOpen()) << "a wait window no reply will ever close";
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(system.RequestCount(), before);
    EXPECT_EQ(page->replies, 0);
    // Reload asks it again, still without a wait.
    frame->Command(ID_RELOAD);
    Drain();
    EXPECT_EQ(page->loads, 2);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

struct VersionCase {
    const char* model;
    const char* version;
    int category;
    bool from22Ah;
};

class VersionBeforeLogOnTest : public PageSessionFixture, public ::testing::WithParamInterface<VersionCase> {
protected:
    VersionBeforeLogOnTest() : PageSessionFixture(GetParam().model, GetParam().version) {}
};

// The hotel models' raw category code stands before the model code ('0' for VARO-M
// Hotel): the category comes from the model code all the same.
TEST_P(VersionBeforeLogOnTest, CaldraAndSabrelSeeTheSystemsModelAndVersion) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(app->GetSystemCategory(), c.category);
    EXPECT_EQ(app->LogonState().GetSystemCategoryCode(), c.category);
    EXPECT_EQ(app->IsMpbVersionAtLeast("2.2Ah"), c.from22Ah ? 1 : 0);
    EXPECT_EQ(::IsMpbVersionAtLeast(CString("2.2Ah")), c.from22Ah ? 1 : 0);
    EXPECT_EQ(app->IsMpbVersionAtLeast("2.2Ag"), 1);
}

INSTANTIATE_TEST_SUITE_P(Models, VersionBeforeLogOnTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.2Ag", 32, false},
                                           VersionCase{"VARO-M", "2.2Ah", 16, true},
                                           VersionCase{"VARO-L", "2.2Ba", 96, true},
                                           VersionCase{"VARO-S-Hotel", "2.2Ah", 64, true},
                                           VersionCase{"VARO-M-Hotel", "2.2Ag", 48, false},
                                           VersionCase{"VARO-L-Hotel", "2.2Ah", 112, true}),
                         [](const auto& info) {
                             std::string name = info.param.model;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
