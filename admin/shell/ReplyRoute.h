#pragma once
// Where the main frame hands the next reply: the category window and the PGM of the
// page that asked last, and which of that page's reads the reply answers. The sheets
// and the category windows set it as pages are shown and loaded.
class CReplyRoute {
public:
    int GetCategory() const { return m_category; }
    int GetPgm() const { return m_pgm; }
    void SetCategory(int category) { m_category = category; }
    void SetPage(int category, int pgm) {
        m_category = category;
        m_pgm = pgm;
    }

    // Which of a page's reads a reply answers; cleared whenever a page is made current.
    int GetSubRequest() const { return m_subRequest; }
    void SetSubRequest(int n) { m_subRequest = n; }

private:
    int m_category = 0;
    int m_pgm = 0;
    int m_subRequest = 0;
};
