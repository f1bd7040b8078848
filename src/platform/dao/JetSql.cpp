/*
 * Rewrites SQL in Jet's dialect as SQL that SQLite accepts. The text is cut into tokens that
 * together hold every character of it; one pass then changes or blanks single tokens in place, and
 * joining them gives the result. Tokens no rule touches come out as they were written. A row limit
 * found on the way is held back and put at the very end, once a closing semicolon is gone. The
 * quoting helpers serve this pass and callers that build SQL text themselves.
 */
#include "platform/dao/JetSql.h"

#include <QDateTime>
#include <QRegularExpression>
#include <vector>

namespace dao {

namespace {

enum class Tok { Space, Comment, Word, Number, String, Ident, Param, Date, Symbol };

struct Token {
    Tok kind;
    QString text;
};

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto take = [&](Tok kind, qsizetype end) {
        out.push_back({kind, s.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace()) ++j;
            take(Tok::Space, j);
        } else if (c == u'-' && j < n && s[j] == u'-') {
            while (j < n && s[j] != u'\n') ++j;
            take(Tok::Comment, j);
        } else if (c == u'/' && j < n && s[j] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), j + 1);
            take(Tok::Comment, end < 0 ? n : end + 2);
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote stands for itself.
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            take(Tok::String, j);
        } else if (c == u'[') {
            while (j < n && s[j] != u']') ++j;
            // Without a closing bracket j stands at n, and the minimum keeps the token inside the
            // text.
            take(Tok::Ident, std::min(n, j + 1));
        } else if (c == u'#') {
            while (j < n && s[j] != u'#' && s[j] != u'\n') ++j;
            // A date needs its closing "#" on the same line. Otherwise the "#" alone becomes a
            // symbol and scanning goes on right behind it.
            if (j < n && s[j] == u'#')
                take(Tok::Date, j + 1);
            else
                take(Tok::Symbol, i + 1);
        } else if (c.isLetter() || c == u'_') {
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$')) ++j;
            take(Tok::Word, j);
        } else if (c.isDigit() || (c == u'.' && j < n && s[j].isDigit())) {
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.')) ++j;
            // Letters are taken along, so "1e5" is one token. "1e-5" falls into three, which
            // joining puts together again unchanged.
            take(Tok::Number, j);
        } else if (c == u'?') {
            take(Tok::Param, j);
        } else {
            take(Tok::Symbol, j);
        }
    }
    return out;
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Tok::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The text inside a quoted literal.
QString literalBody(const QString& quoted) {
    const QChar q = quoted[0];
    // Drops the closing quote when there is one; an unclosed literal loses just its first
    // character.
    QString body = quoted.mid(1, quoted.size() - (quoted.size() > 1 && quoted.endsWith(q) ? 2 : 1));
    return body.replace(QString(2, q), QString(q));
}

// Tries the formats in turn, month before day: #3/4/2024 2:30 PM# fails the 24-hour ones and
// becomes '2024-03-04 14:30:00'. A date without a time gets midnight. A body that fits no format
// is passed on as a plain text literal.
QString dateLiteral(const QString& token) {
    const QString body = token.mid(1, token.size() - 2).trimmed();
    static const QStringList formats = {
        QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm"), QStringLiteral("M/d/yyyy"),
        QStringLiteral("yyyy-MM-dd H:mm:ss"), QStringLiteral("yyyy-MM-dd H:mm"), QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
    };
    for (const QString& f : formats) {
        const QDateTime dt = QDateTime::fromString(body, f);
        if (dt.isValid()) return SqlText(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    return SqlText(body);
}

// Jet's wildcards as SQLite's, SQLite's own wildcards kept literal.
QString likePattern(const QString& body) {
    QString out;
    for (const QChar c : body) {
        // For example "a*_b?" becomes "a%\_b_"; the ESCAPE clause that Translate adds makes the
        // backslash count.
        if (c == u'*')
            out += u'%';
        else if (c == u'?')
            out += u'_';
        else if (c == u'%' || c == u'_' || c == u'\\')
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

// Blanked tokens keep their kind, so they still count as significant here. The result is -1 at the
// end of the text, which callers must test before they index.
qsizetype nextSignificant(const std::vector<Token>& t, qsizetype from) {
    for (qsizetype k = from; k < qsizetype(t.size()); ++k)
        if (t[size_t(k)].kind != Tok::Space && t[size_t(k)].kind != Tok::Comment) return k;
    return -1;
}

}  // namespace

QString SqlText(const QString& text) {
    QString s = text;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString QuoteName(const QString& name) {
    if (!name.contains(QLatin1Char('"'))) return QLatin1Char('"') + name + QLatin1Char('"');
    QString s = name;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString JetSql::Translate(const QString& jet) {
    std::vector<Token> t = tokenize(jet);
    QString limit;
    // Counts the parentheses open at the current token. TOP becomes a limit at depth 0 only, since
    // the limit goes to the end of the whole statement.
    int depth = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        Token& tok = t[k];
        switch (tok.kind) {
        case Tok::String:
            // SQLite takes double quotes as the marks of a name, so such a literal is quoted anew
            // with single quotes.
            if (tok.text[0] == u'"') tok.text = SqlText(literalBody(tok.text));
            break;
        case Tok::Date:
            tok.text = dateLiteral(tok.text);
            break;
        case Tok::Symbol:
            if (tok.text == QLatin1String("(")) ++depth;
            if (tok.text == QLatin1String(")")) --depth;
            if (tok.text == QLatin1String("&")) tok.text = QStringLiteral("||");
            break;
        case Tok::Word: {
            if (isWord(tok, "True")) {
                tok.text = QStringLiteral("-1");
            } else if (isWord(tok, "False")) {
                tok.text = QStringLiteral("0");
            } else if (isWord(tok, "Left") || isWord(tok, "Right")) {
                // The functions, not the join words (SQLite reserves both).
                const qsizetype n = nextSignificant(t, qsizetype(k) + 1);
                // A parenthesis directly behind the word marks the function: "Left(a, 2)" becomes
                // "jet_left(a, 2)", while "LEFT JOIN" stays.
                if (n == qsizetype(k) + 1 && t[size_t(n)].text == QLatin1String("("))
                    tok.text = QStringLiteral("jet_") + tok.text.toLower();
            } else if (isWord(tok, "DISTINCTROW")) {
                tok.text = QStringLiteral("DISTINCT");
            } else if (isWord(tok, "DELETE")) {
                // DELETE * FROM t, DELETE t.* FROM t
                qsizetype a = nextSignificant(t, qsizetype(k) + 1);
                qsizetype from = -1;
                if (a >= 0 && t[size_t(a)].text == QLatin1String("*")) {
                    from = a;
                } else if (a >= 0 && (t[size_t(a)].kind == Tok::Word || t[size_t(a)].kind == Tok::Ident)) {
                    const qsizetype dot = nextSignificant(t, a + 1);
                    const qsizetype star = dot >= 0 ? nextSignificant(t, dot + 1) : -1;
                    if (dot >= 0 && t[size_t(dot)].text == QLatin1String(".") && star >= 0 &&
                        t[size_t(star)].text == QLatin1String("*"))
                        from = star;
                }
                const qsizetype fromWord = from >= 0 ? nextSignificant(t, from + 1) : -1;
                // Blanks from the first token after DELETE up to FROM, so "DELETE t.* FROM t"
                // gives "DELETE FROM t". Without FROM behind the star nothing changes.
                if (fromWord >= 0 && isWord(t[size_t(fromWord)], "FROM"))
                    for (qsizetype r = a; r < fromWord; ++r) t[size_t(r)].text.clear();
            } else if (isWord(tok, "TOP") && depth == 0) {
                const qsizetype n = nextSignificant(t, qsizetype(k) + 1);
                if (n >= 0 && t[size_t(n)].kind == Tok::Number) {
                    limit = t[size_t(n)].text;
                    const qsizetype after = nextSignificant(t, n + 1);
                    // TOP, its number and the space behind them go: "SELECT TOP 5 a FROM t;" ends
                    // as "SELECT a FROM t LIMIT 5".
                    for (qsizetype r = qsizetype(k); r < (after < 0 ? qsizetype(t.size()) : after); ++r)
                        t[size_t(r)].text.clear();
                }
            } else if (isWord(tok, "LIKE")) {
                const qsizetype p = nextSignificant(t, qsizetype(k) + 1);
                if (p >= 0 && t[size_t(p)].kind == Tok::String) {
                    // Like "A*" becomes Like 'A%' ESCAPE '\'. A pattern that is not a literal,
                    // such as a parameter, is left as it is.
                    t[size_t(p)].text =
                        SqlText(likePattern(literalBody(t[size_t(p)].text))) + QStringLiteral(" ESCAPE '\\'");
                    k = size_t(p);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // A trailing ";" is dropped; text after it stays for the caller to refuse.
    qsizetype last = qsizetype(t.size()) - 1;
    while (last >= 0 && (t[size_t(last)].kind == Tok::Space || t[size_t(last)].kind == Tok::Comment)) --last;
    if (last >= 0 && t[size_t(last)].text == QLatin1String(";")) t[size_t(last)].text.clear();
    QString out;
    for (const Token& tok : t) out += tok.text;
    if (!limit.isEmpty()) out = out.trimmed() + QStringLiteral(" LIMIT ") + limit;
    return out;
}

}  // namespace dao
