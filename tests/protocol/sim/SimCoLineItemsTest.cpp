// The simulated system's side of the CO line items (group 0x23): values per
// CO line of the model, written to every line of a range, read from the range's
// first line, laid out as the MPB version has them.
#include <string>

#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimColHandler.h"
#include "core/SimRecord.h"

namespace {
struct CoLineSession : SimLinkSession {
    explicit CoLineSession(const SimModel& model = DefaultSimModel()) : SimLinkSession(model) { Type("tovrek\r"); }
    void SetVersion(const char* version) {
        std::string text = system.Model().VersionText();
        text.replace(text.size() - 5, 5, version);
        system.SetVersionText(text);
    }
};

// A request of code over CO lines from..to with the given values.
Bytes Request(BYTE code, BYTE op, WORD from, WORD to, const Bytes& values = {}) {
    Bytes r{0x23, code, BYTE(values.size() + 6), 0x00, op, HIBYTE(from), LOBYTE(from), HIBYTE(to), LOBYTE(to)};
    r.insert(r.end(), values.begin(), values.end());
    return r;
}
Bytes Tail(const Bytes& record) { return Bytes(record.begin() + 9, record.end()); }
// The service type record, no length byte: item 0, op, from, to, the type.
Bytes TypeRequest(BYTE op, WORD from, WORD to, WORD type = 0) {
    return {0x23, 0x01, 0x00, op, HIBYTE(from), LOBYTE(from), HIBYTE(to), LOBYTE(to), HIBYTE(type), LOBYTE(type)};
}
Bytes SubRequest(BYTE item, BYTE op, WORD from, WORD to, const Bytes& values = {}) {
    Bytes r = Request(0x03, op, from, to, values);
    r[3] = item;
    return r;
}
}  // namespace

TEST(SimCoLineItems, ServiceTypeIsKeptPerLineInAFixedTenByteRecord) {
    CoLineSession s;  // VARO-S: 40 lines
    EXPECT_EQ(s.Ask(TypeRequest(0x00, 1, 8)), (std::vector<Bytes>{{0x23, 0x02, 0x00, 0x00, 0, 1, 0, 8, 0, 0}}))
        << "every line starts as Normal CO";
    EXPECT_EQ(s.Ask(TypeRequest(0x10, 3, 5, 5)), (std::vector<Bytes>{{0x23, 0x02, 0x00, 0x10, 0, 3, 0, 5, 0, 0}}));
    for (WORD line : {3, 5}) EXPECT_EQ(s.Ask(TypeRequest(0x00, line, 40)).at(0).back(), 5) << line;
    EXPECT_EQ(s.Ask(TypeRequest(0x00, 6, 6)).at(0).back(), 0) << "beyond the range";
    // Only the five types are taken; a refused write changes nothing.
    for (WORD type : {3, 4, 7, 0x0100}) {
        EXPECT_EQ(s.Ask(TypeRequest(0x10, 3, 3, type)).at(0).back(), 1) << type;
        EXPECT_EQ(s.Ask(TypeRequest(0x00, 3, 3)).at(0).back(), 5) << type;
    }
    // A range holding no line of the model: refused, still ten bytes.
    EXPECT_EQ(s.Ask(TypeRequest(0x00, 41, 50)), (std::vector<Bytes>{{0x23, 0x02, 0x00, 0x02, 0, 41, 0, 50, 0, 0}}));
    EXPECT_EQ(s.Ask(TypeRequest(0x10, 41, 50, 1)).at(0).back(), 1);
    // A record of another width is not the service type's.
    EXPECT_TRUE(s.Ask({0x23, 0x01, 0x00, 0x00, 0, 1, 0, 8, 0}).empty());
}

TEST(SimCoLineItems, SubAttributesOfEachServiceTypePerLine) {
    CoLineSession s;
    const struct {
        BYTE item;
        Bytes start, written;
    } cases[] = {
        {0, Bytes(9, 0), {1, 12, 0, 0, 70, 0, 1, 255, 0}},
        {1, {1, 0}, {3, 70}},
        {5, {2}, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.item));
        EXPECT_EQ(Tail(s.Ask(SubRequest(c.item, 0x00, 1, 1)).at(0)), c.start);
        const auto answer = s.Ask(SubRequest(c.item, 0x10, 2, 4, c.written));
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0], (Bytes{0x23, 0x04, 0x08, c.item, 0x10, 0, 2, 0, 4, 0, 0}));
        EXPECT_EQ(Tail(s.Ask(SubRequest(c.item, 0x00, 4, 9)).at(0)), c.written);
        EXPECT_EQ(Tail(s.Ask(SubRequest(c.item, 0x00, 5, 5)).at(0)), c.start) << "beyond the range";
        // Too few bytes are refused and change nothing.
        const Bytes fewer(c.written.begin(), c.written.end() - 1);
        EXPECT_EQ(s.Ask(SubRequest(c.item, 0x10, 2, 2, fewer)).at(0).back(), 1);
        EXPECT_EQ(Tail(s.Ask(SubRequest(c.item, 0x00, 2, 2)).at(0)), c.written);
    }
    // The service types without sub-attributes, and a line the model lacks.
    for (BYTE item : {2, 6}) {
        EXPECT_EQ(s.Ask(SubRequest(item, 0x00, 1, 1)).at(0)[4], SimColHandler::kStatusNoSuchLine) << int(item);
        EXPECT_EQ(s.Ask(SubRequest(item, 0x10, 1, 1, {1})).at(0).back(), 1) << int(item);
    }
    EXPECT_EQ(s.Ask(SubRequest(0, 0x00, 41, 41)).at(0)[4], SimColHandler::kStatusNoSuchLine);
}

TEST(SimCoLineItems, LayoutsFollowTheVersionAndLinesTheModel) {
    const struct {
        const char* model;
        const char* version;
        size_t bytes[3];  // 141, 142 (its words, then the line's name), 143
        WORD lastLine;
    } cases[] = {
        {"VARO-S", "2.0Ab", {9, 26, 7}, 40},    {"VARO-S", "2.0Ba", {10, 26, 7}, 40},
        {"VARO-M", "2.2Aa", {10, 26, 10}, 200}, {"VARO-M", "2.2Fb", {10, 28, 10}, 200},
        {"VARO-L", "2.2Ah", {10, 26, 10}, 400}, {"VARO-L-Hotel", "2.2Fb", {10, 28, 10}, 400},
    };
    const BYTE codes[] = {0x05, 0x07, 0x09};
    for (const auto& c : cases) {
        CoLineSession s(*FindSimModel(c.model));
        s.SetVersion(c.version);
        for (int i = 0; i < 3; ++i) {
            auto replies = s.Ask(Request(codes[i], 0x00, c.lastLine, c.lastLine));
            ASSERT_EQ(replies.size(), 1u) << c.model << " " << c.version;
            EXPECT_EQ(replies[0][1], codes[i] + 1);
            EXPECT_EQ(replies[0][4], 0x00) << c.model << " " << c.version << " the last line is there";
            // Every line has a name to start with: "CO LINE" and its number.
            const std::string name = i == 1 ? "CO LINE " + std::to_string(c.lastLine) : "";
            EXPECT_EQ(replies[0].size(), 9 + c.bytes[i] + name.size())
                << c.model << " " << c.version << " 0x23" << int(codes[i]);
            EXPECT_EQ(std::string(replies[0].end() - long(name.size()), replies[0].end()), name);
            EXPECT_EQ(replies[0][2], replies[0].size() - 3);
            // The line after the model's last is none.
            replies = s.Ask(Request(codes[i], 0x00, c.lastLine + 1, c.lastLine + 1));
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_EQ(replies[0][4], SimColHandler::kStatusNoSuchLine) << c.model << " line " << c.lastLine + 1;
        }
    }
}

TEST(SimCoLineItems, ARangeWriteSetsEveryLineAndAReadAnswersTheFirst) {
    CoLineSession s;  // VARO-S, 2.2Ah
    const Bytes values{1, 2, 1, 0, 1, 0, 1, 0, 1, 5};
    EXPECT_EQ(s.Ask(Request(0x05, 0x10, 3, 6, values)),
              (std::vector<Bytes>{{0x23, 0x06, 0x08, 0x00, 0x10, 0x00, 0x03, 0x00, 0x06, 0x00, 0x00}}));
    // The last line of that range read alone, and a range it begins.
    EXPECT_EQ(Tail(s.Ask(Request(0x05, 0x00, 6, 6)).at(0)), values);
    EXPECT_EQ(Tail(s.Ask(Request(0x05, 0x00, 6, 20)).at(0)), values);
    // A range starting past it answers with its own first line's values, line 7's.
    EXPECT_EQ(Tail(s.Ask(Request(0x05, 0x00, 7, 20)).at(0)), (Bytes{8, 2, 1, 0, 1, 0, 1, 0, 1, 1}));
    // The ISDN numbers start as not assigned.
    EXPECT_EQ(Tail(s.Ask(Request(0x09, 0x00, 1, 1)).at(0)), (Bytes{255, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
    // More values than the version holds are taken; fewer are refused.
    EXPECT_EQ(s.Ask(Request(0x09, 0x10, 1, 2, Bytes(12, 1))).at(0).back(), 0x00);
    EXPECT_EQ(s.Ask(Request(0x09, 0x10, 1, 2, Bytes(9, 1))).at(0).back(), 0x01);
    // A range over the model's end is written up to its last line.
    EXPECT_EQ(s.Ask(Request(0x05, 0x10, 39, 500, values)).at(0).back(), 0x00);
    EXPECT_EQ(Tail(s.Ask(Request(0x05, 0x00, 40, 40)).at(0)), values);
}

TEST(SimCoLineItems, AttributesIIKeepTheirWordsAndTheNameOnBothSidesOfTwoTwoFb) {
    CoLineSession s(*FindSimModel("VARO-M"));
    s.SetVersion("2.2Fb");
    Bytes words(28, 0);
    words[1] = 1;
    words[26] = 0x01;
    words[27] = 0x2C;  // the fourteenth value, 300
    Bytes written = words;
    written.insert(written.end(), {'T', 'R', 'U', 'N', 'K'});
    EXPECT_EQ(s.Ask(Request(0x07, 0x10, 10, 12, written)).at(0).back(), 0x00);
    EXPECT_EQ(Tail(s.Ask(Request(0x07, 0x00, 12, 12)).at(0)), written);
    // Below: thirteen words, then the name.
    s.SetVersion("2.2Fa");
    Bytes below(words.begin(), words.begin() + 26);
    below.insert(below.end(), {'T', 'R', 'U', 'N', 'K'});
    EXPECT_EQ(Tail(s.Ask(Request(0x07, 0x00, 10, 10)).at(0)), below);
    // A shorter name replaces the whole name; a name past twelve characters is refused.
    Bytes shorter(words.begin(), words.begin() + 26);
    shorter.push_back('X');
    EXPECT_EQ(s.Ask(Request(0x07, 0x10, 10, 10, shorter)).at(0).back(), 0x00);
    EXPECT_EQ(Tail(s.Ask(Request(0x07, 0x00, 10, 10)).at(0)), shorter);
    Bytes tooLong(words.begin(), words.begin() + 26);
    tooLong.insert(tooLong.end(), 13, 'N');
    EXPECT_EQ(s.Ask(Request(0x07, 0x10, 10, 10, tooLong)).at(0).back(), 0x01);
    EXPECT_EQ(Tail(s.Ask(Request(0x07, 0x00, 10, 10)).at(0)), shorter);
}

TEST(SimCoLineItems, RefusalsAndMalformedRecords) {
    CoLineSession s;
    SimFaults faults;
    faults.refuseRead = {0x2305};
    faults.refuseWrite = {0x2309};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Ask(Request(0x05, 0x00, 1, 8)),
              (std::vector<Bytes>{{0x23, 0x06, 0x06, 0x00, 0x03, 0x00, 0x01, 0x00, 0x08}}));
    EXPECT_EQ(s.Ask(Request(0x09, 0x10, 1, 8, Bytes(10, 0))).at(0).back(), 0x01);
    EXPECT_EQ(Tail(s.Ask(Request(0x09, 0x00, 1, 1)).at(0)).at(0), 255) << "the refused write changed nothing";
    // Line 0 alone is no line; other operations and malformed records get no answer.
    EXPECT_EQ(s.Ask(Request(0x07, 0x00, 0, 0)).at(0)[4], SimColHandler::kStatusNoSuchLine);
    EXPECT_EQ(s.Ask(Request(0x07, 0x10, 0, 0, Bytes(28, 0))).at(0).back(), 0x01);
    EXPECT_TRUE(s.Ask({0x23, 0x07}).empty());
    EXPECT_TRUE(s.Ask({0x23, 0x05, 0x09, 0x00, 0x00, 0x00, 0x01}).empty());
    EXPECT_TRUE(s.Ask(Request(0x05, 0x11, 1, 8, Bytes(10, 0))).empty());
}
