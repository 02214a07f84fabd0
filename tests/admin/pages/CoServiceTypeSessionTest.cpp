// The CO service type page (PGM 140) against the simulated system, as the operator uses
// it: a CO line range is chosen, its type shows as a radio, Apply writes the radio's
// code; the type buttons read the sub-attributes and their dialog, opened from the
// reply, writes them on OK.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/140Page.h"
#include "shell/CaldraApp.h"
#include "pages/CoLineIds.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kCoLine = "CO Line Base Program";
constexpr int kCategory = 3;
constexpr WORD kType = 0x2301, kSub = 0x2303;
constexpr WORD kFrom = 5, kTo = 7;
// Runs parallel to kButtons, so one index names a radio and its button. The index is not the type
// code: indices 0 to 4 stand for codes 0, 1, 2, 5 and 6, so a stored 5 shows as index 3.
constexpr int kRadios[] = {IDC_SVC_NORMAL_CO, IDC_SVC_ANALOG_DID, IDC_SVC_ISDN_DID, IDC_SVC_TIE, IDC_SVC_DCO_DID};
constexpr int kButtons[] = {IDC_SVC_NORMAL_CO_SUB, IDC_SVC_ANALOG_DID_SUB, IDC_SVC_ISDN_DID_SUB, IDC_SVC_TIE_SUB,
                            IDC_SVC_DCO_DID_SUB};

// Builds the data a write should carry: from and to as two bytes each, high byte first, then the
// values. {0, 5} becomes 0, 5, 0, 7, 0, 5. The high bytes are fixed at 0, so kFrom and kTo must
// stay below 256.
Bytes RangeThen(const Bytes& values) {
    Bytes data{0, kFrom, 0, kTo};
    data.insert(data.end(), values.begin(), values.end());
    return data;
}

class CoServiceTypeTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    CoServiceTypeTest() : PageSessionFixture(GetParam(), "2.2Fb") {}

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Call it before the range is read, because the page shows what its last read brought. The
    // type is the second of the two bytes kept for a line.
    void StoreType(BYTE type) {
        for (WORD line = kFrom; line <= kTo; ++line) Store().Set({kType, 0, line}, {0, type});
    }
    // Searches from the newest request back and skips reads. Without a write the result is empty,
    // which never equals a RangeThen value, as that has at least the four range bytes.
    Bytes LastWrite(WORD code) {
        const std::vector<SimRequest> sent = Sent(code);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) return r->data;
        return {};
    }

    // Opens the page, which reads nothing yet, and reads kFrom to kTo through "Setting".
    C140Page* OpenWithRange() {
        // The condition is true at once because there is no reply to wait for: the page sends no
        // type read until a range is chosen.
        C140Page* page = OpenPage<C140Page>(kCoLine, kCategory, 140, [](C140Page&) { return true; });
        if (!page) return nullptr;
        // Queued ahead of the click, which is what brings the range dialog up.
        dialogs.Expect(IDD_CO_LINE_RANGE, [](DialogDriver& d) {
            d.SetText(IDC_RANGE_FROM, std::to_string(kFrom).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(kTo).c_str());
            d.Ok();
        });
        DialogDriver(*page).Click(IDC_SVC_SETTING);
        // Checking m_from as well as IsFilled ties the wait to this range, and the closed wait
        // dialog shows that the exchange is over before a test goes on.
        if (!PumpUntil([&] { return page->IsFilled() && page->m_from == kFrom && !app->IsWaitDialogOpen(); }))
            return nullptr;
        return page;
    }

    // The radio checked and the type buttons enabled, by their index; -1 none.
    static std::pair<int, std::vector<int>> Shown(C140Page& page) {
        DialogDriver d(page);
        int checked = -1;
        std::vector<int> enabled;
        for (int i = 0; i < 5; ++i) {
            // A second checked radio turns the result into -2, and it stays there. TIE and DCO DID
            // checked together give -2 rather than 3 or 4, so a failed exclusion can't pass for a
            // single choice.
            if (d.IsChecked(kRadios[i])) checked = checked == -1 ? i : -2;
            if (d.IsEnabled(kButtons[i])) enabled.push_back(i);
        }
        return {checked, enabled};
    }

    // A type button whose read opens dialog, answered by fill; then, when OK writes,
    // waits for the answer.
    void EditSubAttributes(C140Page& page, int button, UINT dialog, platform::ScriptedDialogs::Filler fill,
                           bool writes) {
        // Drops the texts of earlier steps, so that the success message checked at the end can
        // come from this edit alone.
        boxes.Clear();
        const size_t writesBefore = WritesOf(kSub);
        dialogs.Expect(dialog, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(button));
        // The click only sends the read; the dialog opens from the reply. Both conditions are
        // needed: the queue is empty once the scripted dialogs have been shown, and the page must
        // also have no reply dialog outstanding.
        ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !page.IsReplyDialogPending(); }))
            << "the dialog " << dialog << " never opened or closed";
        PumpEvents();
        // Comparing with the count taken before the click catches a write after Cancel as well as
        // a doubled write after OK.
        EXPECT_EQ(WritesOf(kSub), writesBefore + (writes ? 1 : 0));
        if (writes) { EXPECT_EQ(boxes.LastText(), kSuccess); }
    }
    void Png(CWnd& wnd, const char* name) {
        if (auto* ui = dynamic_cast<CUiWnd*>(&wnd))
            DialogDriver(*ui).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-140-%1-%2.png").arg(name, GetParam()));
    }
};

TEST_P(CoServiceTypeTest, TheTypeShowsAsItsRadioAndApplyWritesTheRadiosCode) {
    StoreType(5);
    C140Page* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(*page), (std::pair<int, std::vector<int>>{3, {3}})) << "TIE checked, only its button enabled";
    EXPECT_EQ(DialogDriver(*page).Text(IDC_SVC_FROM), "5");
    EXPECT_EQ(DialogDriver(*page).Text(IDC_SVC_TO), "7");
    Png(*page, "tie");

    // Applied with nothing changed, the type read has to go out again for the whole range: 0, 5,
    // 0, 7, 0, 5.
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kType), RangeThen({0, 5}));

    ASSERT_TRUE(DialogDriver(*page).Click(IDC_SVC_DCO_DID));
    EXPECT_EQ(Shown(*page).first, 4) << "the radios do not exclude each other: TIE stayed checked beside DCO DID";
    EXPECT_EQ(Shown(*page).second, std::vector<int>{4}) << "the radio enables its own button only";
    PressApply(kCategory);
    EXPECT_EQ(LastWrite(kType), RangeThen({0, 6}));
    for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(Store().Get({kType, 0, line}), (Bytes{0, 6})) << line;

    // Unchecking the radio by hand makes the reload's condition false beforehand, so only data
    // read again from the system can satisfy it.
    DialogDriver(*page).SetCheck(IDC_SVC_DCO_DID, false);
    Reload([&] { return Shown(*page).first == 4; });
    EXPECT_EQ(Shown(*page), (std::pair<int, std::vector<int>>{4, {4}}));
}

TEST_P(CoServiceTypeTest, ApplyIsRefusedWithoutARangeOrWithATypeNoRadioShows) {
    C140Page* page = OpenPage<C140Page>(kCoLine, kCategory, 140, [](C140Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kType).empty()) << "read before a range was chosen";
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(Sent(kType).empty()) << "CO lines 0 to 0 written";

    StoreType(3);
    // Opening the page number again has to hand back the page already open, now with a range read
    // into it.
    ASSERT_EQ(OpenWithRange(), page);
    EXPECT_EQ(Shown(*page), (std::pair<int, std::vector<int>>{-1, {}})) << "code 3 is no type";
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kSelectServiceType);
    EXPECT_EQ(WritesOf(kType), 0u) << "the lines were made Normal CO";
    EXPECT_EQ(Store().Get({kType, 0, kFrom}), (Bytes{0, 3}));
}

TEST_P(CoServiceTypeTest, NormalCoDialogShowsAndWritesItsNineBytes) {
    StoreType(0);
    // Day DISA off with announcement 12, night on with 3, weekend off with 71.
    Store().Set({kSub, 0, kFrom}, {0, 12, 0, 1, 3, 0, 0, 71, 0});
    C140Page* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    EditSubAttributes(*page, IDC_SVC_NORMAL_CO_SUB, IDD_NORMAL_CO, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "CO Service Type->Normal CO");
        EXPECT_EQ(d.Text(IDC_SUB_FROM), "5");
        EXPECT_EQ(d.Text(IDC_DAY_DISA), "OFF");
        EXPECT_EQ(d.Text(IDC_DAY_ANNC), "12");
        EXPECT_EQ(d.Text(IDC_NIGHT_DISA), "ON");
        EXPECT_EQ(d.Text(IDC_WEEKEND_ANNC), "") << "above 70 selects nothing";
        Png(*d.Dialog(), "normal-co");
        d.ChooseComboItem(IDC_DAY_DISA, "ON");
        d.ChooseComboItem(IDC_DAY_ANNC, "0");
        d.Ok();
    }, true);
    // The day group goes from 0, 12 to 1, 0 by the two choices and the night group stays 1, 3. The
    // weekend announcement 71 selected no entry, and an empty selection is written as 255.
    EXPECT_EQ(LastWrite(kSub), RangeThen({1, 0, 0, 1, 3, 0, 0, 255, 0}));
    // The item of a sub-attribute request is the type code, here 0 for Normal CO; the analog DID
    // test expects 1.
    EXPECT_EQ(Sent(kSub).back().item, 0);

    // A new read shows it; Cancel sends nothing.
    EditSubAttributes(*page, IDC_SVC_NORMAL_CO_SUB, IDD_NORMAL_CO, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_DAY_DISA), "ON");
        EXPECT_EQ(d.Text(IDC_DAY_ANNC), "0");
        d.ChooseComboItem(IDC_DAY_DISA, "OFF");
        d.Cancel();
    }, false);
    EXPECT_EQ(Store().Get({kSub, 0, kTo}), (Bytes{1, 0, 0, 1, 3, 0, 0, 255, 0}));
    EXPECT_EQ(Shown(*page), (std::pair<int, std::vector<int>>{0, {0}})) << "the page is unchanged";
}

TEST_P(CoServiceTypeTest, AnalogDidDialogChecksTheVmibAndStaysOpenOnARefusal) {
    StoreType(1);
    Store().Set({kSub, 1, kFrom}, {2, 0});
    C140Page* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    EditSubAttributes(*page, IDC_SVC_ANALOG_DID_SUB, IDD_ANALOG_DID, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "CO Service Type->ANALOG DID");
        EXPECT_EQ(d.Text(IDC_DID_SIGNAL), "Wink Start");
        EXPECT_EQ(d.Text(IDC_DID_VMIB), "") << "VMIB 0 shows empty";
        Png(*d.Dialog(), "analog-did");
        // The digit check refuses every dial character but the digits: "7D" is never read as 7.
        const std::pair<const char*, const char*> refused[] = {{"71", kInvalidVmib}, {"#", "'#' is not valid digit"},
                                                               {"7D", "'D' is not valid digit"},
                                                               {"1x", "Input value is not valid digit"}};
        // The texts are tried within one run of the dialog, which works only because a refused OK
        // leaves it open.
        for (const auto& [text, message] : refused) {
            d.SetText(IDC_DID_VMIB, text);
            d.Ok();
            EXPECT_EQ(boxes.LastText(), message) << text;
            EXPECT_TRUE(d.Has(IDC_DID_VMIB)) << text << " closed the dialog";
        }
        d.SetText(IDC_DID_VMIB, "");
        d.ChooseComboItem(IDC_DID_SIGNAL, "Delayed Dial Start");
        d.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kSub), RangeThen({3, 0})) << "an empty VMIB is 0";
    EXPECT_EQ(Sent(kSub).back().item, 1);

    EditSubAttributes(*page, IDC_SVC_ANALOG_DID_SUB, IDD_ANALOG_DID, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_DID_SIGNAL), "Delayed Dial Start");
        // 70 is the highest VMIB taken, next to the 71 refused above.
        d.SetText(IDC_DID_VMIB, "70");
        d.Ok();
    }, true);
    EXPECT_EQ(Store().Get({kSub, 1, kTo}), (Bytes{3, 70}));
}

TEST_P(CoServiceTypeTest, TieTypeWrittenReadsBackAsTheSameEntry) {
    StoreType(5);
    C140Page* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    const char* const types[] = {"RD", "LD", "EM-C", "EM-D", "EM-I"};
    for (int i = 0; i < 5; ++i) {
        EditSubAttributes(*page, IDC_SVC_TIE_SUB, IDD_TIE_LINE, [&](DialogDriver& d) {
            if (i == 0) Png(*d.Dialog(), "tie-line");
            d.ChooseComboItem(IDC_TIE_TYPE, types[i]);
            d.Ok();
        }, true);
        // The list position plus 2 is the code: RD goes out as 2 and EM-I as 6.
        EXPECT_EQ(LastWrite(kSub), RangeThen({BYTE(i + 2)})) << types[i];
        EditSubAttributes(*page, IDC_SVC_TIE_SUB, IDD_TIE_LINE, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(IDC_TIE_TYPE), types[i]) << "written, then read back";
            d.Cancel();
        }, false);
    }
}

TEST_P(CoServiceTypeTest, TypesWithoutSubAttributesSendNothing) {
    const std::tuple<BYTE, int, const char*> cases[] = {
        {2, IDC_SVC_ISDN_DID_SUB, "ISDN DID/MSN has no sub attribute"},
        {6, IDC_SVC_DCO_DID_SUB, "DCO DID has no sub attribute"},
    };
    for (const auto& [type, button, message] : cases) {
        StoreType(type);
        C140Page* page = OpenWithRange();
        ASSERT_NE(page, nullptr);
        // Cleared in each round, so the message of the first type can't satisfy the check for the
        // second.
        boxes.Clear();
        ASSERT_TRUE(DialogDriver(*page).Click(button));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), message);
        EXPECT_TRUE(Sent(kSub).empty());
    }
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);
}

TEST_P(CoServiceTypeTest, AFurtherReplyWhileTheDialogIsOpenOpensNoSecondAndTheWriteGoesThrough) {
    StoreType(5);
    C140Page* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    // A sub-attribute reply of another range, as if the system answered twice.
    const Bytes extra{0x23, 0x04, 0x07, 0x05, 0x00, 0x00, 0x09, 0x00, 0x09, 0x06};
    EditSubAttributes(*page, IDC_SVC_TIE_SUB, IDD_TIE_LINE, [&](DialogDriver& d) {
        server.SendPayload(extra);
        // An assertion failing in here leaves just this filler, not the test. The wait recognises
        // the extra reply by the 9 in its range, which differs from the 5 to 7 being edited.
        ASSERT_TRUE(PumpUntil(
            [&] {
                const CDWordArray& e = app->GetReplyBuffer().GetElements();
                return e.GetSize() == 5 && e[2] == 9;
            }))
            << "the further reply never arrived";
        EXPECT_EQ(d.Text(IDC_SUB_FROM), "5") << "the open dialog changed";
        d.ChooseComboItem(IDC_TIE_TYPE, "LD");
        d.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kSub), RangeThen({3}));
    EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a second dialog opened";
    // The reply nobody asked for must not upset the count of replies still awaited.
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

// The suffix drops the five characters of "VARO-", because a test name can't hold a hyphen: VARO-S
// becomes S.
INSTANTIATE_TEST_SUITE_P(SimModels, CoServiceTypeTest, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
