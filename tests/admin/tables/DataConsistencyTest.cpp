// The value files that ship beside Caldra, checked against what their pages rely on.
// Each page that loads value files adds its rows to kValueFiles.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "DataFolderFixture.h"
#include "shell/DataTable.h"

namespace {
enum ModelFolders : unsigned { DataS = 1, DataM = 2, DataL = 4, AllModels = DataS | DataM | DataL };

// A record the page looks up by position: its value, and its name when the page shows
// or compares a fixed text (nullptr: any name).
struct RequiredRecord {
    int index;
    int value;
    const char* name = nullptr;
    // The bounds a page checks a number against; none: whatever the file holds.
    std::optional<int> low = std::nullopt;
    std::optional<int> high = std::nullopt;
};

// How many records each model folder's file holds; -1: any count.
struct RecordCounts {
    RecordCounts(int all) : dataS(all), dataM(all), dataL(all) {}
    RecordCounts(int s, int m, int l) : dataS(s), dataM(m), dataL(l) {}
    int In(unsigned folder) const;
    int dataS, dataM, dataL;
};

struct ValueFileExpectation {
    const char* stem;  // "141", "142_2"
    unsigned folders;  // the model folders that hold it
    RecordCounts recordCount;
    std::vector<RequiredRecord> required;
};

// Every record valued its position, 0 to count - 1.
std::vector<RequiredRecord> ValuedByPosition(int count) {
    std::vector<RequiredRecord> records;
    for (int i = 0; i < count; ++i) records.push_back({i, i});
    return records;
}

// Page issues extend this table as they ship their value files.
const std::vector<ValueFileExpectation> kValueFiles = {
    // PGM 101: board types by name; the page tests the codes of these records.
    {"101",
     AllModels,
     -1,
     {{0, 0, "None"},
      {3, 75, "SLIB24"},
      {6, 76, "DTIB24"},
      {9, 115, "DCOB"},
      {10, 114, "STIB"},
      {11, 118},
      {12, 119},
      {13, 112, "WTIB"},
      {15, 96, "VOIB"}}},
    // PGM 100: nations by the hex digits of their code read as decimal; 2855 is 0xB27F.
    {"100", AllModels, -1, {{0, 82, "Korea"}, {1, 1}, {18, 2855}}},
    // PGM 106, 107, 109: record r names plan item r + 1, whose number is its value.
    {"106", AllModels, 24, {{0, 1, "Station Group Number Range"}, {1, 2, "Station Number Range"}, {23, 24}}},
    {"107", AllModels, 22, {{0, 1}, {4, 5, "Hunt Group Range"}, {6, 7, "UCD Group Range"}, {21, 22}}},
    {"109", AllModels, -1, {{0, 1}}},
    // PGM 110: ID types in code order from 1; codes 2 to 9 are the DSS/DLS map types.
    {"110", AllModels, -1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}}},
    // PGM 111 to 114: one record per list row; the numeric rows carry their bounds.
    {"111", AllModels, 18, {{8, 8, nullptr, 0, 9}, {11, 11, nullptr, 1, 8}, {12, 12, nullptr, 0, 99}, {17, 17}}},
    {"112", AllModels, 20, {{16, 16, nullptr, 0, 7}, {19, 19}}},
    {"113", AllModels, {11, 12, 12}, {{10, 10}}},
    {"114", DataM, 20, {{7, 7, nullptr, 0, 8}, {8, 8, nullptr, 0, 2}, {9, 9, "Reserved"}, {19, 19}}},
    // PGM 115: the type indexes with rules of their own and the codes the replies are
    // decoded by (115Page.h); the feature bounds stop below ACD status (139), which the
    // dialog takes from 2.2Ba only. Page zones 0 to 41 (the dialog takes 21 on VARO-S), 0 to 56
    // on VARO-L; three pickup types.
    {"115",
     AllModels,
     -1,
     {{0, 0},
      {3, 1},
      {4, 5, nullptr, 1, 9999},
      {5, 6, nullptr, 11, 97},
      {10, 12},
      {11, 13},
      {12, 14},
      {13, 19},
      {16, 18},
      {17, 10},
      {18, 11},
      {19, 6, "ACD Status"},
      {20, 4},
      {21, 20}}},
    {"115_1", DataS | DataM, 42, {{0, 0}, {21, 21}, {41, 41}}},
    {"115_1", DataL, 57, {{0, 0}, {41, 41}, {56, 56}}},
    {"115_2", AllModels, 3, {{0, 0}, {1, 1}, {2, 2}}},
    // PGM 122: one record per target kind in kind order, the kind its value; Apply bounds
    // the data by the kind's record (0 to 0: any number).
    {"122",
     DataS,
     5,
     {{0, 0, nullptr, 0, 0}, {1, 1, nullptr, 1, 44}, {2, 2, nullptr, 1, 40}, {3, 3, nullptr, 1, 24}, {4, 4, nullptr, 0, 0}}},
    {"122",
     DataM,
     5,
     {{0, 0, nullptr, 0, 0}, {1, 1, nullptr, 1, 44}, {2, 2, nullptr, 1, 200}, {3, 3, nullptr, 1, 72}, {4, 4, nullptr, 0, 0}}},
    {"122",
     DataL,
     5,
     {{0, 0, nullptr, 0, 0}, {1, 1, nullptr, 1, 44}, {2, 2, nullptr, 1, 400}, {3, 3, nullptr, 1, 72}, {4, 4, nullptr, 0, 0}}},
    // PGM 123: the write sends a record's value as its position, so both tables hold
    // their codes in order from 0.
    {"123", AllModels, 3, {{0, 0}, {1, 1}, {2, 2}}},
    {"123_1", AllModels, 6, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
    // PGM 141 to 143: one item record per list row; the choice tables by name and code,
    // 143_2.dat with the names the page's write recognises.
    {"141", AllModels, 10, {{0, 0, nullptr, 1, 24}, {9, 9}}},
    {"141_1", AllModels, -1, {{0, 0}}},
    {"142",
     AllModels,
     15,
     {{3, 3, nullptr, 0, 300}, {10, 10, nullptr, 0, 10}, {11, 11, nullptr, 0, 30}, {13, 13, nullptr, 0, 600}, {14, 14}}},
    {"142_1", AllModels, -1, {{0, 0}}},
    {"142_2", AllModels, -1, {{0, 0}}},
    {"143",
     AllModels,
     10,
     {{0, 0, nullptr, 0, 49}, {1, 1, nullptr, 0, 249}, {3, 3, nullptr, 0, 16}, {4, 4, nullptr, 0, 16}, {9, 9}}},
    {"143_1", AllModels, -1, {{0, 0}}},
    {"143_2",
     AllModels,
     8,
     {{0, 0, "Unknown"},
      {1, 1, "ISDN/TELEPHONY"},
      {2, 2, "NOT USED(2)"},
      {3, 3, "DATA"},
      {4, 4, "TELEX"},
      {5, 5, "NOT USED(5)"},
      {6, 6, "NATIONAL STANDARD"},
      {7, 7, "PRIVATE"}}},
    // PGM 169: languages by name, each travelling as its code (not its position).
    {"169", AllModels, 8, {{0, 7, "Dutch"}, {1, 0, "English"}, {5, 1, "Korean"}, {7, 2, "Spanish"}}},
    // PGM 171: the music sources and channels travel as their positions.
    {"171", AllModels, 4, ValuedByPosition(4)},
    {"171_1", AllModels, 4, ValuedByPosition(4)},
    {"171_2", AllModels, 4, ValuedByPosition(4)},
    // PGM 168: seven contacts, row i contact i + 1; the first contact type is the station
    // type (value 1), and a type valued 0 names an unassigned contact.
    {"168", AllModels, 7, {{0, 1}, {6, 7}}},
    {"168_1", AllModels, -1, {{0, 1, "Station"}, {1, 0, "Not Assigned"}}},
    // PGM 174: five ports; the bauds valued by their order, so that the limits of the ports
    // (19200 is 6, 38400 is 7) hold, with faster ones above them.
    {"174", AllModels, 5, {{0, 1}, {4, 5}}},
    {"174_1", AllModels, 10, {{6, 6, "19200"}, {7, 7, "38400"}, {8, 8}, {9, 9}}},
    // PGM 175: the ports of each kind of output, "Not Assigned" as 255.
    {"175", AllModels, 6, {{0, 255, "Not Assigned"}, {1, 1}, {5, 5}}},
    {"175_1", AllModels, 5, {{0, 1}, {4, 5}}},
    {"175_2", AllModels, 6, {{0, 255}, {5, 5}}},
    {"175_3", AllModels, 6, {{0, 255}, {5, 5}}},
    {"175_4", AllModels, 6, {{0, 255}, {5, 5}}},
    // PGM 180 to 182: one record per timer, in dataM only, each with the bounds "Setting"
    // checks; PGM 181's last three are the timers of MPB 2.2Ah, 2.2Ba and 2.2Fb.
    {"180", DataM, 22, {{0, 0, "Attendant Recall", 0, 300}, {21, 21, nullptr, 0, 999}}},
    {"181", DataM, 16, {{0, 0, "CO Flash", 1, 255}, {6, 6, nullptr, 5, 25}, {15, 15, nullptr, 1, 60}}},
    {"182", DataM, 12, {{0, 0, "Hook Flash Max", 1, 255}, {11, 11, nullptr, 0, 60}}},
    // PGM 420 to 422: a frequency read is the position of its record and a write sends the
    // record's value, so every record is valued its position; VARO-L lists more of them.
    {"420_1", DataS | DataM, 16, ValuedByPosition(16)},
    {"420_1", DataL, 20, ValuedByPosition(20)},
    {"420_2", DataS | DataM, 16, ValuedByPosition(16)},
    {"420_2", DataL, 20, ValuedByPosition(20)},
};

int RecordCounts::In(unsigned folder) const { return folder == DataS ? dataS : folder == DataL ? dataL : dataM; }

const char* FolderName(unsigned folder) {
    return folder == DataS ? "dataS" : folder == DataL ? "dataL" : "dataM";
}

// What is wrong with one value file in one model folder, in words; empty when nothing is.
// Message boxes must be scripted and quit requests caught by the caller.
std::vector<std::string> ProblemsOf(const ValueFileExpectation& e, unsigned folder,
                                    platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> problems;
    std::string where = std::string(FolderName(folder)) + "/" + e.stem + ".dat";
    QString path = platform::ProgramDir().toQString() + "/" + QString::fromStdString(where);
    if (!QFile::exists(path)) return {where + " is missing"};

    int shown = boxes.Count();
    CDataTable table(("./" + where).c_str());
    if (boxes.Count() != shown) return {where + " cannot be read"};
    const int count = e.recordCount.In(folder);
    if (count >= 0 && table.GetCount() != count)
        problems.push_back(where + " holds " + std::to_string(table.GetCount()) + " records, not " +
                           std::to_string(count));
    CStringArray names;
    table.FillStringArray(names);
    for (const auto& r : e.required) {
        if (r.index >= table.GetCount()) {
            problems.push_back(where + " has no record " + std::to_string(r.index));
            continue;
        }
        if (table.ValueAt(r.index) != r.value)
            problems.push_back(where + " record " + std::to_string(r.index) + " has value " +
                               std::to_string(table.ValueAt(r.index)) + ", not " + std::to_string(r.value));
        if (r.name && names[r.index] != r.name)
            problems.push_back(where + " record " + std::to_string(r.index) + " is named \"" + names[r.index].c_str() +
                               "\", not \"" + r.name + "\"");
        if ((r.low && table.LowAt(r.index) != *r.low) || (r.high && table.HighAt(r.index) != *r.high))
            problems.push_back(where + " record " + std::to_string(r.index) + " has bounds " +
                               std::to_string(table.LowAt(r.index)) + " to " + std::to_string(table.HighAt(r.index)) +
                               ", not " + std::to_string(r.low.value_or(0)) + " to " +
                               std::to_string(r.high.value_or(0)));
    }
    return problems;
}

std::vector<std::string> ProblemsOf(const ValueFileExpectation& e, platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> problems;
    for (unsigned folder : {DataS, DataM, DataL}) {
        if (!(e.folders & folder)) continue;
        auto more = ProblemsOf(e, folder, boxes);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return problems;
}

TEST(DataConsistencyTest, ShippedValueFilesMatchTheirPages) {
    platform::ScriptedMessageBoxes boxes;
    SetQuitHandler([](QuitMode, int) {});
    for (const auto& e : kValueFiles)
        for (const auto& problem : ProblemsOf(e, boxes)) ADD_FAILURE() << problem;
    SetQuitHandler(nullptr);
}

TEST(DataConsistencyTest, ModelFoldersAndItemTableAreBesideTheProgram) {
    QString bin = platform::ProgramDir().toQString();
    for (const char* folder : {"dataS", "dataM", "dataL"})
        EXPECT_TRUE(QFileInfo(bin + "/" + folder).isDir()) << folder << " is not beside the programs";
    EXPECT_TRUE(QFile::exists(bin + "/dataM/table.db"));
}

// The checker itself, on files of a private program folder.
using ConsistencyCheckTest = DataFolderFixture;

TEST_F(ConsistencyCheckTest, ReportsMissingFilesCountsAndRecords) {
    WriteDataFile("dataM/950.dat", "3\nDay\t3\nNight\t7\nWeekend\t9\n");
    WriteDataFile("dataS/950.dat", "2\nDay\t3\nNight\t8\n");
    ValueFileExpectation e{"950", AllModels, 3, {{0, 3, "Day"}, {1, 7}, {2, 9, "Weekend"}}};
    auto problems = ProblemsOf(e, m_boxes);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "dataS/950.dat holds 2 records, not 3",
                            "dataS/950.dat record 1 has value 8, not 7",
                            "dataS/950.dat has no record 2",
                            "dataL/950.dat is missing",
                        }));
    EXPECT_TRUE(ProblemsOf({"950", DataM, 3, {{0, 3, "Day"}}}, m_boxes).empty());
    EXPECT_EQ(ProblemsOf({"950", DataM, -1, {{1, 7, "Evening"}}}, m_boxes),
              std::vector<std::string>{"dataM/950.dat record 1 is named \"Night\", not \"Evening\""});
}

TEST_F(ConsistencyCheckTest, ReportsCountsPerFolderAndBounds) {
    WriteDataFile("dataS/951.dat", "2\nVolume\t0\t9\t0\nTone\t1\n");
    WriteDataFile("dataM/951.dat", "3\nVolume\t0\t7\t0\nTone\t1\nLamp\t2\n");
    WriteDataFile("dataL/951.dat", "3\nVolume\t0\t9\t0\nTone\t1\nLamp\t2\n");
    EXPECT_TRUE(ProblemsOf({"951", DataS | DataL, {2, 3, 3}, {{0, 0, nullptr, 0, 9}}}, m_boxes).empty());
    EXPECT_EQ(ProblemsOf({"951", AllModels, {3, 3, 3}, {{0, 0, nullptr, 0, 9}, {1, 1, nullptr, 0, 0}}}, m_boxes),
              (std::vector<std::string>{
                  "dataS/951.dat holds 2 records, not 3",
                  "dataM/951.dat record 0 has bounds 0 to 7, not 0 to 9",
              }));
}
}  // namespace
