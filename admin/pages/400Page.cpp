/*
 * Finds a gain page by its PGM number, falling back to PGM 400, and builds the form rows of all
 * pages once, on first use.
 */
#include "400Page.h"

#include <array>
#include <iterator>

const GainPage& GainPageOf(int pgm) {
    for (const GainPage& page : kGainPages)
        if (page.pgm == pgm) return page;
    return kGainPages[0];
}

std::span<const FormRow> GainPageRows(int pgm) {
    static const auto rows = [] {
        std::array<std::vector<FormRow>, std::size(kGainPages)> all;
        for (size_t i = 0; i < all.size(); ++i) all[i] = GainRows(kFirstGainEdit, kGainPages[i].labels);
        return all;
    }();
    // The reference points into kGainPages, so the difference is its index: 3 for PGM 403.
    return rows[size_t(&GainPageOf(pgm) - kGainPages)];
}
