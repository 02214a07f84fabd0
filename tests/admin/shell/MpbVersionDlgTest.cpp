// The MPB version window: what it shows and that the command keeps one window.
#include "admin/CaldraAppFixture.h"
#include "resources/ResourceIds.h"
#include "shell/MpbVersionDlg.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"

namespace {

TEST(MpbVersionDlgNames, EveryCategoryHasItsName) {
    const std::pair<int, const char*> cases[] = {
        {16, "VARO-M Office System"}, {32, "VARO-S Office System"}, {48, "VARO-M Hotel System"},
        {64, "VARO-S Hotel System"},  {96, "VARO-L Office System"}, {112, "VARO-L Hotel System"},
        {0, "VARO-M Office System"},  {80, "VARO-M Office System"},
    };
    for (const auto& [category, name] : cases) EXPECT_STREQ(CMpbVersionDlg::CategoryName(category), name) << category;
}

TEST_F(CaldraAppFixture, MpbVersionInfoWaitsForTheLogOn) {
    frame->Command(ID_MPB_VERSION_INFO);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), "This information will be displayed when you logged in the VARO system!!");
    EXPECT_EQ(app->GetMainFrame()->VersionDialog(), nullptr);
}

TEST_F(CaldraAppFixture, MpbVersionInfoShowsTheStoredVersionInOneWindow) {
    app->LogonState().SetLoggedOn(1);
    app->LogonState().SetMpbVersion("92002.2Ah");  // VARO-S hotel, as stored without the reply's first three characters
    frame->Command(ID_MPB_VERSION_INFO);
    CMpbVersionDlg* shown = app->GetMainFrame()->VersionDialog();
    ASSERT_NE(shown, nullptr);
    platform::DialogDriver dialog(*shown);
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(dialog.Caption(), "MPB Version Display");
    EXPECT_EQ(dialog.Text(IDC_MPB_VERSION), "92002.2Ah");
    EXPECT_EQ(dialog.Text(IDC_SYSTEM_CATEGORY), "VARO-S Hotel System");
    dialog.SavePng(platform::ArtefactsDir() + "/caldra-mpb-version.png");

    // Asked again, the same window comes forward; closed and asked after another
    // log-on, it shows what is stored then.
    frame->Command(ID_MPB_VERSION_INFO);
    EXPECT_EQ(app->GetMainFrame()->VersionDialog(), shown) << "a second window was made";
    ASSERT_TRUE(dialog.Ok());
    EXPECT_FALSE(shown->IsWindowVisible());
    app->LogonState().SetMpbVersion("60002.2Fb");
    frame->Command(ID_MPB_VERSION_INFO);
    EXPECT_EQ(app->GetMainFrame()->VersionDialog(), shown);
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(dialog.Text(IDC_MPB_VERSION), "60002.2Fb");
    EXPECT_EQ(dialog.Text(IDC_SYSTEM_CATEGORY), "VARO-L Office System");
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
