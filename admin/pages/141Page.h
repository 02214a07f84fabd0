#pragma once
// PGM 141 to 143, the CO line attribute pages: CO line attributes I and II (with the
// CO line's name) and the ISDN CO line attributes of a CO line range, as Item/Status
// lists. Their rows live here, shared with their templates.
#include <optional>
#include <span>

#include "shell/AttributeListPage.h"

inline constexpr StatusRow k141Rows[] = {
    {StatusCoding::Number},
    {StatusCoding::Choice, "141_1"},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Pair, "LOOP|POL"},
    {StatusCoding::Pair, "CO|PBX"},
    {StatusCoding::Pair, "PULSE|DTMF"},
    {StatusCoding::Pair, "LOOP|GROUND"},
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Number, nullptr, 1, "2.0Ba", "N/A"},
};

// Rows 0 to 13 are 16-bit values. Below 2.2Fb the system sends thirteen of them
// whatever its version, so below 2.0As the value of row 12 comes and is dropped.
inline constexpr StatusRow k142Rows[] = {
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Choice, "142_1"},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Number},
    {StatusCoding::Choice, "142_2"},
    {StatusCoding::Pair, "NO|YES", 5},
    {StatusCoding::Number, nullptr, 2},
    {StatusCoding::Pair, "SHORT|LONG", 1, "2.0As", "N/A", 0, true},
    {StatusCoding::Number, nullptr, 1, "2.2Fb", "N/A"},
    {StatusCoding::Text},
};

// Rows 6 to 9 show a code without a word as its number. Below 2.2Aa row 9 keeps
// what it showed.
inline constexpr StatusRow k143Rows[] = {
    {StatusCoding::NumberOrWords, "Not Assigned", 2},
    {StatusCoding::Choice, "143_1"},
    {StatusCoding::Number, nullptr, 2},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Words, "CFW|ORI"},
    {StatusCoding::Words, "UNKNOWN|ISDN/TELEPHONY|NOT USED|DATA|TELEX|NOT USED|NATIONAL STANDARD|PRIVATE", 2,
     "2.2Aa", "Not Available"},
    {StatusCoding::Words, "DISABLE|ENABLE", 1, "2.2Aa"},
};

// A word a CO line page writes as a code.
struct CoLineWord {
    const char* text;
    int code;
};
// A row whose word is 1 and any other text 0.
struct CoLineOneWord {
    int row;
    const char* word;
};
// How a CO line page turns its status column into codes, besides the word pairs,
// "Not Assigned" and the leading number every one of them knows.
struct CoLineCodes {
    std::span<const CoLineOneWord> oneWords;
    std::span<const CoLineWord> ownWords;
};

// The base of the three: the CO line range and the status column as codes.
class CCoLinePage : public CAttributeListPage {
public:
    CCoLinePage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows, CoLineCodes codes);

    // One code per list row, first rule winning: an untouched choice or word cell the
    // code it was read as; a choice cell its record's value; the page's one-word rows;
    // the word pairs; the page's own words; "Not Assigned" 255; the leading number.
    std::vector<int> StatusCodes() const;
    // The codes as the bytes of a write, or those of the first rows as its 16-bit values:
    // a choice cell's value as its low bits; any other code must fit (AppendFitting), else
    // none, its refusal shown.
    std::optional<CByteArray> StatusBytes() const;
    std::optional<CWordArray> StatusValues(int rows) const;

private:
    int CodeOf(int row, const CString& text) const;
    // The codes of the first rows, as StatusBytes and StatusValues take them.
    template <class T>
    std::optional<CTypedArray<T>> FittedCodes(size_t rows) const;

    CoLineCodes m_codes;
};

class C141Page : public CCoLinePage {
public:
    C141Page();

    static constexpr int kGainRow = 9;

protected:
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
    void EditStatus() override;
};

class C142Page : public CCoLinePage {
public:
    C142Page();

    static constexpr int kReleaseGuardRow = 13;
    static constexpr int kNameRow = 14;
    // The characters of the name the system keeps.
    static constexpr int kNameLength = 12;

protected:
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
    void EditStatus() override;

private:
    void EditName(CListCtrl& list, int row);
};

class C143Page : public CCoLinePage {
public:
    C143Page();

    static constexpr int kBearerRow = 7;
    static constexpr int kHighLayerRow = 8;

protected:
    BOOL OnInitDialog() override;
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
    void EditStatus() override;

private:
    void EditNumber(CListCtrl& list, int row);

    std::unique_ptr<CDataTable> m_isdnWords;
};
