#include "search/SearchText.h"

namespace search {

QString ControlText(const QString& stored) {
    const QChar* d = stored.constData();
    const qsizetype n = stored.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == u'\r') {
            if (i + 1 < n && d[i + 1] == u'\n') ++i;
            else ++lone;
        } else if (d[i] == u'\n') {
            ++lone;
        }
    }
    if (lone == 0) return stored;
    QString out;
    out.reserve(n + lone);
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == u'\r') {
            out += QLatin1String("\r\n");
            if (i + 1 < n && d[i + 1] == u'\n') ++i;
        } else if (d[i] == u'\n') {
            out += QLatin1String("\r\n");
        } else {
            out += d[i];
        }
    }
    return out;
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
