// The location and IP setting pages (PGM 100, 108) against the simulated system: the
// nation read selects its record of 100.dat, Apply writes nation and site name
// together, asks before a nation changes; the IP name and addresses are read as five
// items and written as five; both refuse what the system would get wrong.
#include <cstring>
#include <string>

#include "admin/PageSessionFixture.h"
#include "pages/100Page.h"
#include "pages/108Page.h"
#include "shell/DataTable.h"
#include "pages/PreProgrammedIds.h"

namespace {

using platform::DialogDriver;

constexpr WORD kLocation = 0x2101;
constexpr const char* kSuccess = "Update VARO System successfully";

class LocationSessionTest : public PageSessionFixture {
protected:
    C100Page* Open() {
        return OpenPage<C100Page>("Pre-Programmed", 1, 100, [](C100Page& p) { return p.IsFilled(); });
    }
    void StoreLocation(WORD code, const char* site) {
        std::vector<BYTE> location{BYTE(code >> 8), BYTE(code)};
        location.insert(location.end(), site, site + std::strlen(site));
        Stored().Set({SimPpiHandler::kLocation, 0, 0}, location);
    }
    std::vector<BYTE> LastWrite() const {
        const auto sent = Sent(kLocation);
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->op == kSimWrite) return it->data;
        return {};
    }
    static std::vector<BYTE> Record(WORD code, const std::string& site) {
        std::vector<BYTE> bytes{BYTE(code >> 8), BYTE(code)};
        bytes.insert(bytes.end(), site.begin(), site.end());
        return bytes;
    }
};

TEST_F(LocationSessionTest, NationAndSiteNameAreReadAndWrittenTogether) {
    C100Page* page = Open();
    ASSERT_NE(page, nullptr) << "the page never read the location";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(IDC_NATION_CODE), "Korea") << "0x0082 selects the record of value 82";
    EXPECT_EQ(d.Text(IDC_SITE_NAME), "VARO");

    // The site name alone: no question, both fields written, the nation as read.
    ASSERT_TRUE(d.SetText(IDC_SITE_NAME, "Head Office"));
    PressApply(1);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(), Record(0x0082, "Head Office"));

    // A new nation asks first; No sends nothing.
    ASSERT_TRUE(d.ChooseComboItem(IDC_NATION_CODE, "Germany"));
    const size_t writes = WritesOf(kLocation);
    boxes.QueueAnswer(IDNO);
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), kNationQuestion);
    EXPECT_EQ(WritesOf(kLocation), writes);
    PressApply(1);
    EXPECT_EQ(LastWrite(), Record(0x0049, "Head Office"));
    // Written once, the nation asks no more.
    PressApply(1);
    EXPECT_EQ(boxes.Count(), 1);

    // A name one character too long is refused.
    ASSERT_TRUE(d.SetText(IDC_SITE_NAME, std::string(24, 'x').c_str()));
    PressApply(1, false);
    EXPECT_EQ(WritesOf(kLocation), writes + 2);
    EXPECT_EQ(boxes.Count(), 1);

    // The odd code: read as 2855, written as 0x0B27.
    StoreLocation(0xB27F, "Branch");
    Reload([&] { return d.Text(IDC_SITE_NAME) == "Branch"; });
    EXPECT_EQ(d.Text(IDC_NATION_CODE), "Standard");
    d.SavePng(QString::fromStdString((platform::ArtefactsDir() + "/caldra-pgm-100-en.png").toStdString()));
    PressApply(1);
    EXPECT_EQ(LastWrite(), Record(0x0B27, "Branch"));

    // A code 100.dat does not hold selects nothing, and Apply asks for a nation.
    StoreLocation(0x0999, "Branch");
    Reload([&] { return d.Text(IDC_NATION_CODE).IsEmpty(); });
    const size_t before = WritesOf(kLocation);
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), "Select the nation code.");
    EXPECT_EQ(WritesOf(kLocation), before);
}

TEST_F(LocationSessionTest, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {kLocation};
    system.SetFaults(faults);
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 100), 1);
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kLocation).empty() && !app->IsWaitDialogOpen(); }));
    auto* page = dynamic_cast<C100Page*>(Sheet(1)->FindPgmPage(100));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(DialogDriver(*page).SetText(IDC_SITE_NAME, "Made Up"));
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(kLocation), 0u);
    system.SetFaults(SimFaults{});
    Reload([&] { return page->IsFilled(); });
    EXPECT_EQ(DialogDriver(*page).Text(IDC_NATION_CODE), "Korea");
}

TEST_F(LocationSessionTest, LabelsInKorean) {
    const int chosen = g_languageSelect;
    g_languageSelect = 2;
    C100Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(IDC_STATIC_NATION_CODE), "국가 코드");
    d.SavePng(QString::fromStdString((platform::ArtefactsDir() + "/caldra-pgm-100-ko.png").toStdString()));
    g_languageSelect = chosen;
}

TEST_F(LocationSessionTest, IpSettingIsReadAsFiveItemsWrittenAsFiveAndReloaded) {
    constexpr WORD kNetwork = 0x2111;
    auto* page = OpenPage<C108Page>("Pre-Programmed", 1, 108, [](C108Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr) << "the page never read the five items";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(IDC_IP_NAME), "VARO");
    EXPECT_EQ(d.Text(IDC_SERVER_IP), "192.168.0.10");
    EXPECT_EQ(d.Text(IDC_SUBNET_MASK), "255.255.255.0");

    ASSERT_TRUE(d.SetText(IDC_IP_NAME, std::string(17, 'n').c_str()));
    PressApply(1, false);
    EXPECT_EQ(WritesOf(kNetwork), 0u) << "an IP name longer than 16 characters was sent";

    ASSERT_TRUE(d.SetText(IDC_IP_NAME, "VARO-HQ"));
    // An octet above 255 is refused, naming the address, and stays as typed.
    ASSERT_TRUE(d.SetText(IDC_GATEWAY_IP, "10.1.2.300"));
    const CString typed = d.Text(IDC_GATEWAY_IP);
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), "Gateway Address must be four numbers, each 0 to 255.");
    EXPECT_EQ(WritesOf(kNetwork), 0u) << "an address above 255 was sent";
    EXPECT_EQ(d.Text(IDC_GATEWAY_IP), typed);

    ASSERT_TRUE(d.SetText(IDC_GATEWAY_IP, "10.1.2.254"));
    PressApply(1);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(WritesOf(kNetwork), 5u);
    EXPECT_EQ(Stored().Get({SimPpiHandler::kNetwork, 1, 0}), (std::vector<BYTE>{'V', 'A', 'R', 'O', '-', 'H', 'Q'}));
    EXPECT_EQ(Stored().Get({SimPpiHandler::kNetwork, 4, 0}), (std::vector<BYTE>{10, 1, 2, 254}));
    EXPECT_EQ(Stored().Get({SimPpiHandler::kNetwork, 2, 0}), (std::vector<BYTE>{192, 168, 0, 10}));
    ASSERT_TRUE(d.SetText(IDC_GATEWAY_IP, "1.1.1.1"));
    Reload([&] { return d.Text(IDC_GATEWAY_IP) == "10.1.2.254"; });
    EXPECT_EQ(d.Text(IDC_IP_NAME), "VARO-HQ");
    d.SavePng(QString::fromStdString((platform::ArtefactsDir() + "/caldra-pgm-108.png").toStdString()));
}

TEST_F(LocationSessionTest, IpSettingAfterARefusedReadSendsNothing) {
    constexpr WORD kNetwork = 0x2111;
    SimFaults faults;
    faults.refuseRead = {kNetwork};
    system.SetFaults(faults);
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 108), 1);
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kNetwork).empty() && !app->IsWaitDialogOpen(); }));
    auto* page = dynamic_cast<C108Page*>(Sheet(1)->FindPgmPage(108));
    ASSERT_NE(page, nullptr);
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(kNetwork), 0u);
    system.SetFaults(SimFaults{});
    Reload([&] { return page->IsFilled(); });
    EXPECT_EQ(DialogDriver(*page).Text(IDC_IP_NAME), "VARO");
}

// Every nation of every model converts to the code it stands for and back; the odd
// code reads as its value but is written as that value's own 16 bits.
TEST(NationCodeTest, EveryNationOfTheValueFilesConvertsToItsCodeAndBack) {
    EXPECT_EQ(NationCodeOfValue(82), 0x0082);
    EXPECT_EQ(NationValueOfCode(0x0082), 82);
    EXPECT_EQ(NationValueOfCode(0xB27F), 2855);
    EXPECT_EQ(NationCodeOfValue(2855), 0x0B27);
    for (int category : {SystemCategory::VaroSOffice, SystemCategory::VaroMOffice, SystemCategory::VaroLOffice}) {
        platform::ScriptedMessageBoxes boxes;
        CDataTable nations(CDataTable::PathFor(category, "100"));
        ASSERT_GT(nations.GetCount(), 0);
        EXPECT_EQ(boxes.Count(), 0);
        for (int i = 0; i < nations.GetCount(); ++i) {
            const int value = nations.ValueAt(i);
            if (value == 2855) continue;
            EXPECT_EQ(NationValueOfCode(NationCodeOfValue(value)), value) << "record " << i;
        }
    }
}

}  // namespace
