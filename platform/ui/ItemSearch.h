#pragma once
// Searching and sorting the items of list-like controls by their texts. Layer-internal.
#include <QString>

namespace platform::detail {

// The first index after startAfter (-1: from the top), going round once, whose text
// matches; -1 when none does. Matching ignores case, by prefix or whole.
template <typename TextAt>
int FindItemText(int count, int startAfter, const QString& text, bool exact, TextAt textAt) {
    for (int k = 1; k <= count; ++k) {
        int i = startAfter < 0 ? k - 1 : (startAfter + k) % count;
        QString item = textAt(i);
        if (exact ? QString::compare(item, text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Where a text goes in a sorted list: after the items that sort before it or equal it.
template <typename TextAt>
int SortedPosition(int count, const QString& text, TextAt textAt) {
    int at = 0;
    while (at < count && QString::compare(textAt(at), text, Qt::CaseInsensitive) <= 0) ++at;
    return at;
}

}  // namespace platform::detail
