// The numbering plan pages (PGM 104 to 107, 109) against the simulated system of each
// model, as the operator uses them: a plan type written renumbers the stations and
// moves the station groups, which the station number and plan A pages show after a
// reload; station numbers and plan entries are changed one at a time.
#include <string>

#include "PageSessionFixture.h"
#include "pages/104Page.h"

namespace {

using platform::DialogDriver;

constexpr const char* kSuccess = "Update VARO System successfully";

struct ModelCase {
    const char* model;
    int ports;
};

class NumberingPlanSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    NumberingPlanSessionTest() : PageSessionFixture(GetParam().model) {}

    template <class Page>
    Page* OpenPage(int pgm, const std::function<bool(Page&)>& filled) {
        return PageSessionFixture::OpenPage<Page>("Pre-Programmed", 1, pgm, filled);
    }
    std::string Png(const char* page) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + page + "-" + GetParam().model + ".png").toStdString();
    }
    std::vector<CString> Texts() const {
        std::vector<CString> texts;
        for (const auto& r : boxes.Records()) texts.push_back(r.text);
        return texts;
    }
};

TEST_P(NumberingPlanSessionTest, PlanTypeWrittenRenumbersTheStationsAndMovesTheGroups) {
    C104Page* page = OpenPage<C104Page>(104, [](C104Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr) << "the page never read the plan type";
    DialogDriver d(*page);
    EXPECT_EQ(page->m_planType, 1);
    EXPECT_TRUE(d.IsChecked(IDC_PLAN_TYPE_1));
    d.SavePng(QString::fromStdString(Png("104")));

    struct Step {
        int type;
        int firstGroup;
        int firstStation;  // of port 1, by the type's default numbering
    };
    for (const Step& s : {Step{4, 9700, 700}, Step{1, 620, 100}}) {
        SCOPED_TRACE(s.type);
        ASSERT_TRUE(d.Click(IDC_PLAN_TYPE_1 + s.type - 1));
        PageSessionFixture::PressApply(1);
        EXPECT_EQ(Texts(), (std::vector<CString>{kSuccess, kPlanTypeReloadNotice}));
        EXPECT_EQ(app->m_planType, s.type);
        EXPECT_EQ(app->m_firstStationGroup, s.firstGroup);
        EXPECT_EQ(app->m_stationTable.GetPlanType(), s.type);
        EXPECT_EQ(app->m_stationTable.GetEntry(1), s.firstStation);
        std::lock_guard lock(Stored().mutex);
        EXPECT_EQ(Stored().planType, s.type);
        EXPECT_EQ(Stored().stationNumbers[0], s.firstStation);
    }
}

TEST_P(NumberingPlanSessionTest, RefusedPlanTypeWriteLeavesTheStationTable) {
    C104Page* page = OpenPage<C104Page>(104, [](C104Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    SimFaults faults;
    faults.refuseWrite = {0x2109};
    system.SetFaults(faults);
    DialogDriver d(*page);
    ASSERT_TRUE(d.Click(IDC_PLAN_TYPE_1 + 3));
    PageSessionFixture::PressApply(1);
    EXPECT_EQ(Texts(), (std::vector<CString>{"Can't update VARO System successfully"}));
    EXPECT_EQ(app->m_planType, 1);
    EXPECT_EQ(app->m_firstStationGroup, 620);
    EXPECT_EQ(app->m_stationTable.GetEntry(1), 100);
}

INSTANTIATE_TEST_SUITE_P(Models, NumberingPlanSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", 128}, ModelCase{"VARO-M", 300},
                                           ModelCase{"VARO-L", 600}),
                         [](const auto& info) {
                             std::string name = info.param.model;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
