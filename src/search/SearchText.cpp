#include "search/SearchText.h"

#include <algorithm>

namespace search {

namespace {

// The lone CRs and LFs among the characters [from, to) of the text.
qsizetype loneBreaks(const QString& text, qsizetype from, qsizetype to) {
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    to = std::min(to, n);
    qsizetype lone = 0;
    // Line ends are found with the library's fast character search, not one by one.
    for (qsizetype i = QStringView(text).mid(0, to).indexOf(u'\n', from); i >= 0 && i < to;
         i = QStringView(text).mid(0, to).indexOf(u'\n', i + 1))
        if (i == 0 || d[i - 1] != u'\r') ++lone;
    for (qsizetype i = QStringView(text).mid(0, to).indexOf(u'\r', from); i >= 0 && i < to;
         i = QStringView(text).mid(0, to).indexOf(u'\r', i + 1))
        if (i + 1 >= n || d[i + 1] != u'\n') ++lone;
    return lone;
}

}  // namespace

qsizetype ControlPosition(const QString& stored, qsizetype storedPos) { return storedPos + loneBreaks(stored, 0, storedPos - 1); }

qsizetype PositionMap::Map(const QString& stored, qsizetype storedPos) {
    if (storedPos < m_at) {
        m_at = 1;
        m_lone = 0;
    }
    m_lone += loneBreaks(stored, m_at - 1, storedPos - 1);
    m_at = storedPos;
    return storedPos + m_lone;
}

qsizetype StoredIndex(const QString& stored, qsizetype controlPos) {
    const QChar* d = stored.constData();
    const qsizetype n = stored.size();
    qsizetype control = 1;
    for (qsizetype i = 0; i < n; ++i) {
        if (control >= controlPos) return i;
        // A lone CR or LF stands for two characters of the control text.
        const bool lone = (d[i] == u'\r' && !(i + 1 < n && d[i + 1] == u'\n')) || (d[i] == u'\n' && !(i > 0 && d[i - 1] == u'\r'));
        control += lone ? 2 : 1;
        if (lone && control > controlPos) return i + 1;
    }
    return n;
}

qsizetype FindFrom(const QString& text, const QString& needle, qsizetype from) {
    if (from < 1) from = 1;
    if (needle.isEmpty() || from - 1 + needle.size() > text.size()) return 0;
    return text.indexOf(needle, from - 1) + 1;
}

}  // namespace search
