/*
 * Converts between RTF, plain text and a list of paragraphs made of formatted runs. Reading is one
 * pass over the input with a stack of groups: an opening brace copies the current state, a closing
 * one restores the earlier state, and the group's destination decides whether characters become
 * text, font names or nothing. Font and colour numbers are resolved as each text character
 * arrives, so the tables must precede the text that uses them. Writing goes the other way: it
 * first collects the fonts and colours in use, then writes the tables, then the text with its
 * state.
 */
#include "platform/richtext/RtfDocument.h"

#include "platform/ui/Error.h"

#include <QHash>
#include <QMap>
#include <vector>

namespace platform::richtext {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned codes read as themselves.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// These codes decode to themselves but are not encoded as bytes, so U+0081 goes out as a Unicode
// escape.
constexpr bool cp1252Unassigned(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Outside 0x80 to 0x9F the byte and the character code are equal; inside it the table decides, so
// 0x80 gives U+20AC.
QChar fromCp1252(int byte) {
    return byte >= 0x80 && byte < 0xA0 ? QChar(cp1252High[byte - 0x80]) : QChar(char16_t(byte));
}

// The Windows-1252 byte of a character, -1 when it has none.
int toCp1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == c && !cp1252Unassigned(0x80 + i)) return 0x80 + i;
    return -1;
}

QString hexByte(int byte) {
    // Padded to two digits because the reader takes exactly two: 11 becomes \'0b.
    return QStringLiteral("\\'") + QString::number(byte, 16).rightJustified(2, u'0');
}

// Copies printable stretches whole and escapes the rest. In "a{b" the brace at index 1 first
// flushes "a", then writes \'7b, and the "b" follows after the loop. Braces and backslashes left
// in the output are thus RTF syntax, not text.
void appendEscaped(QString& out, const QString& text) {
    qsizetype plainFrom = 0;  // the printable ASCII not yet written, appended as one piece
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t c = ch.unicode();
        if (c >= 0x20 && c < 0x80 && c != u'\\' && c != u'{' && c != u'}') continue;
        out += QStringView(text).sliced(plainFrom, i - plainFrom);
        plainFrom = i + 1;
        if (c == u'\\' || c == u'{' || c == u'}') out += hexByte(c);
        else if (c == u'\t') out += QLatin1StringView("\\tab ");
        else if (c == u'\n') out += QLatin1StringView("\\line ");
        else if (c < 0x20) out += hexByte(c);
        else if (const int byte = toCp1252(c); byte >= 0) out += hexByte(byte);
        else out += QStringLiteral("\\u") + QString::number(qint16(c)) + u'?';
    }
    out += QStringView(text).sliced(plainFrom);
}

// Formatting as RTF expresses it: color and font are table numbers here, not yet values.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    int font = 0;
    // 24 half points are RTF's default size of 12 points; the default in Run applies to plain text
    // instead.
    int halfPoints = 24;
    int unicodeSkip = 1;
};

enum class Destination { Text, FontTable, ColorTable, Skip };

// What a brace saves and restores. The destination is copied too, so groups nested in a skipped
// one are skipped as well.
struct Group {
    CharState state;
    Destination destination = Destination::Text;
};

// The prefix tests also catch variants such as headerl and footerr. Of a field, the instruction is
// dropped while its result still reads as text.
bool isSkippedDestination(const QString& word) {
    return word == u"stylesheet" || word == u"info" || word == u"pict" || word == u"object" ||
           word == u"fldinst" || word.startsWith(u"header") || word.startsWith(u"footer");
}

class Reader {
public:
    explicit Reader(const QString& rtf) : m_rtf(rtf) {}

    // False when the nesting is too deep for the document to be read as rich text.
    bool read(RtfDocument& document) {
        m_document = &document;
        document.paragraphs() = {RtfDocument::Paragraph{}};
        // The base group stands for the space outside the braces and is not popped, so group() has
        // an element to return even after surplus closing braces.
        m_groups.push_back(Group{});
        const qsizetype size = m_rtf.size();
        for (m_pos = 0; m_pos < size;) {
            const QChar c = m_rtf[m_pos++];
            if (c == u'{') {
                // The base group counts too: 64 open groups make 65 entries, and the next opening
                // brace ends the reading.
                if (m_groups.size() > RtfDocument::MaxNesting) return false;
                m_groups.push_back(m_groups.back());
            } else if (c == u'}') {
                if (m_groups.size() > 1) m_groups.pop_back();
            } else if (c == u'\\') {
                control();
            } else if (c != u'\r' && c != u'\n') {
                character(c);
            }
        }
        return true;
    }

private:
    Group& group() { return m_groups.back(); }

    void control() {
        // A backslash that ends the input is dropped.
        if (m_pos >= m_rtf.size()) return;
        const QChar c = m_rtf[m_pos];
        if (c.isLetter() && c.unicode() < 0x80) {
            const qsizetype start = m_pos;
            while (m_pos < m_rtf.size() && m_rtf[m_pos].unicode() < 0x80 && m_rtf[m_pos].isLetter()) ++m_pos;
            const QString word = m_rtf.sliced(start, m_pos - start);
            const qsizetype numberStart = m_pos;
            if (m_pos < m_rtf.size() && m_rtf[m_pos] == u'-') ++m_pos;
            // At most ten characters are taken, sign included. A value beyond int makes toInt
            // fail, and the word then counts as having no number.
            while (m_pos < m_rtf.size() && m_rtf[m_pos].isDigit() && m_rtf[m_pos].unicode() < 0x80 &&
                   m_pos - numberStart < 10)
                ++m_pos;
            bool hasNumber = false;
            const int number = m_rtf.sliced(numberStart, m_pos - numberStart).toInt(&hasNumber);
            // One space after a control word is its delimiter, not text: "\b x" yields just "x".
            if (m_pos < m_rtf.size() && m_rtf[m_pos] == u' ') ++m_pos;
            readWord(word, hasNumber, number);
            return;
        }
        ++m_pos;
        switch (c.unicode()) {
        case u'\'': {
            bool ok = false;
            const int byte = m_rtf.sliced(m_pos, std::min<qsizetype>(2, m_rtf.size() - m_pos)).toInt(&ok, 16);
            // Without valid hex digits the position stays put, and what follows is read as
            // ordinary input.
            if (ok) {
                m_pos += 2;
                character(fromCp1252(byte));
            }
            break;
        }
        case u'\\': case u'{': case u'}': character(c); break;
        case u'~': character(QChar(0x00A0)); break;
        case u'_': character(QChar(0x2011)); break;
        // RTF marks with \* a destination that a reader may ignore if it doesn't know it; here the
        // whole group is dropped.
        case u'*': group().destination = Destination::Skip; break;
        // A backslash before a line break means the same as \par.
        case u'\r': case u'\n': paragraph(); break;
        default: break;
        }
    }

    void readWord(const QString& word, bool hasNumber, int number) {
        CharState& s = group().state;
        // A bare \b or \b1 turns the format on, \b0 turns it off.
        const bool on = !hasNumber || number != 0;
        if (group().destination == Destination::Skip) return;
        // Unicode characters count in every destination (font names use them too).
        if (word == u"uc" && hasNumber) {
            s.unicodeSkip = std::max(0, number);
            return;
        }
        if (word == u"u" && hasNumber) {
            character(QChar(char16_t(number < 0 ? number + 65536 : number)));
            // Set after the call, because character() would otherwise take the Unicode character
            // itself for a fallback and drop it. A negative number was first raised by 65536, so
            // -1279 gives 64257 again.
            m_pendingSkip = s.unicodeSkip;
            return;
        }
        if (word == u"fonttbl") group().destination = Destination::FontTable;
        else if (word == u"colortbl") {
            group().destination = Destination::ColorTable;
            m_colorSet = false;
        } else if (isSkippedDestination(word)) group().destination = Destination::Skip;
        else if (group().destination == Destination::FontTable) {
            // Inside the font table \f opens an entry to be named by the characters after it; in
            // text it selects that entry.
            if (word == u"f" && hasNumber) {
                m_fontNumber = number;
                m_fontName.clear();
            }
        } else if (group().destination == Destination::ColorTable) {
            if (word == u"red") m_red = number, m_colorSet = true;
            else if (word == u"green") m_green = number, m_colorSet = true;
            else if (word == u"blue") m_blue = number, m_colorSet = true;
        } else if (word == u"par") paragraph();
        else if (word == u"line") character(u'\n');
        else if (word == u"tab") character(u'\t');
        else if (word == u"b") s.bold = on;
        else if (word == u"i") s.italic = on;
        else if (word == u"ul") s.underline = on;
        else if (word == u"ulnone") s.underline = false;
        else if (word == u"cf") s.color = number;
        else if (word == u"fs" && hasNumber) s.halfPoints = number;
        else if (word == u"f" && hasNumber) s.font = number;
        else if (word == u"deff" && hasNumber) m_defaultFont = number;
        else if (word == u"plain") {
            const int skip = s.unicodeSkip;
            s = CharState{};
            s.font = m_defaultFont;
            s.unicodeSkip = skip;
        }
        else if (word == u"lquote") character(QChar(0x2018));
        else if (word == u"rquote") character(QChar(0x2019));
        else if (word == u"ldblquote") character(QChar(0x201C));
        else if (word == u"rdblquote") character(QChar(0x201D));
        else if (word == u"endash") character(QChar(0x2013));
        else if (word == u"emdash") character(QChar(0x2014));
    }

    void paragraph() {
        // A break inside a table or a skipped group must not add a paragraph to the text.
        if (group().destination != Destination::Text) return;
        m_pendingSkip = 0;
        m_document->paragraphs().append(RtfDocument::Paragraph{});
    }

    void character(QChar c) {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        switch (group().destination) {
        case Destination::Skip: return;
        case Destination::FontTable:
            if (c == u';') m_fonts.insert(m_fontNumber, m_fontName.trimmed());
            else if (c.unicode() >= 0x20) m_fontName += c;  // font names hold no control characters
            return;
        case Destination::ColorTable:
            if (c == u';') {
                // An entry ends at its semicolon. Red 255, green 128, blue 0 gives 0xFF8000, while
                // an entry without any component is the automatic colour; m_colorSet tells that
                // one from an explicit black.
                m_colors.append(m_colorSet ? std::optional<unsigned>(unsigned(((m_red & 0xFF) << 16) |
                                                                              ((m_green & 0xFF) << 8) | (m_blue & 0xFF)))
                                           : std::nullopt);
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            return;
        case Destination::Text: break;
        }
        const CharState& s = group().state;
        RtfDocument::Run run;
        run.text = c;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        // Number 0 and numbers outside the table mean the automatic colour. An unknown font number
        // falls back to Run's default font.
        run.color = s.color > 0 && s.color < m_colors.size() ? m_colors[s.color] : std::nullopt;
        run.halfPoints = s.halfPoints;
        run.font = m_fonts.value(s.font, RtfDocument::Run().font);
        auto& runs = m_document->paragraphs().back().runs;
        // Characters of equal format extend the last run, even across braces, so a new run starts
        // just where the format changes.
        if (!runs.isEmpty() && runs.back().sameFormat(run)) runs.back().text += c;
        else runs.append(run);
    }

    // A reference, so the string must outlive the reader.
    const QString& m_rtf;
    qsizetype m_pos = 0;
    RtfDocument* m_document = nullptr;
    std::vector<Group> m_groups;
    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    int m_defaultFont = 0;
    QList<std::optional<unsigned>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    int m_pendingSkip = 0;
};

}  // namespace

bool RtfDocument::Run::sameFormat(const Run& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline && color == o.color &&
           halfPoints == o.halfPoints && font == o.font;
}

RtfDocument RtfDocument::fromRtf(const QString& rtf) {
    // Checked before any parsing. The size counts UTF-16 units, and input of exactly the limit is
    // still read.
    if (rtf.size() > MaxInputSize)
        throw Error(err::InvalidFileFormat, QStringLiteral("RtfDocument.fromRtf"), QStringLiteral("Invalid file format"));
    RtfDocument document;
    // Nesting beyond the limit discards what was read so far and shows the RTF source itself as
    // text.
    if (!Reader(rtf).read(document)) return fromPlainText(rtf);
    return document;
}

RtfDocument RtfDocument::fromPlainText(const QString& text) {
    RtfDocument document;
    // A new document already holds one empty paragraph, which would otherwise stand before the
    // first line.
    document.m_paragraphs.clear();
    qsizetype start = 0;
    const auto add = [&](qsizetype end) {
        Paragraph paragraph;
        if (end > start) {
            Run run;
            run.text = text.sliced(start, end - start);
            paragraph.runs.append(run);
        }
        document.m_paragraphs.append(paragraph);
    };
    // Each break closes the paragraph before it, and the rest follows after the loop. "a\r\n\nb"
    // gives "a", an empty paragraph and "b"; empty text gives one paragraph without runs.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        add(i);
        // Steps over the LF of a CR LF, which would otherwise count as a second break.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    add(text.size());
    return document;
}

QString RtfDocument::toRtf() const {
    QStringList fonts;
    QList<unsigned> colors;
    for (const auto& paragraph : m_paragraphs)
        for (const auto& run : paragraph.runs) {
            // A font's place in the list becomes its \f number, in order of first use.
            if (!fonts.contains(run.font)) fonts.append(run.font);
            if (run.color && !colors.contains(*run.color)) colors.append(*run.color);
        }
    if (fonts.isEmpty()) fonts.append(Run().font);

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
        appendEscaped(out, fonts[i]);
        out += QStringLiteral(";}");
    }
    out += QStringLiteral("}{\\colortbl ;");
    for (const unsigned c : colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((c >> 16) & 0xFF).arg((c >> 8) & 0xFF).arg(c & 0xFF);
    out += QStringLiteral("}\\uc1\\pard");

    // The full character state before every run, so any cut at a "\par " stays well formed.
    const auto state = [&](const Run& run) {
        out += QLatin1StringView("\\plain\\f");
        out += QString::number(fonts.indexOf(run.font));
        out += QLatin1StringView("\\fs");
        out += QString::number(run.halfPoints);
        // The space ends the control word and is swallowed on reading. A bold run in the first
        // font at 17 half points starts with "\plain\f0\fs17 \b ".
        out += u' ';
        if (run.bold) out += QLatin1StringView("\\b ");
        if (run.italic) out += QLatin1StringView("\\i ");
        if (run.underline) out += QLatin1StringView("\\ul ");
        if (run.color) {
            out += QLatin1StringView("\\cf");
            // One is added because the table opens with an empty entry, number 0, for the
            // automatic colour.
            out += QString::number(colors.indexOf(*run.color) + 1);
            out += u' ';
        }
    };
    // A rough size to limit reallocation; a wrong guess doesn't change the output.
    qsizetype estimate = out.size() + 1;
    for (const auto& paragraph : m_paragraphs) {
        estimate += 24;
        for (const auto& run : paragraph.runs) estimate += 24 + run.text.size();
    }
    out.reserve(estimate);
    for (qsizetype p = 0; p < m_paragraphs.size(); ++p) {
        if (p > 0) out += QLatin1StringView("\\par ");
        const auto& runs = m_paragraphs[p].runs;
        if (runs.isEmpty()) {
            Run empty;
            // Run's default font may be absent from the table, and indexOf would then give -1, so
            // a font that is surely listed is used.
            empty.font = fonts.first();
            state(empty);
        }
        for (const auto& run : runs) {
            state(run);
            appendEscaped(out, run.text);
        }
    }
    out += u'}';
    return out;
}

// Line feeds inside runs stay as they are, so a line break remains distinct from the CR LF between
// paragraphs.
QString RtfDocument::toPlainText() const {
    QStringList lines;
    for (const auto& paragraph : m_paragraphs) {
        QString line;
        for (const auto& run : paragraph.runs) line += run.text;
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

void RtfDocument::append(const RtfDocument& other) {
    // The lone empty paragraph of a new document is dropped, so the appended text doesn't start
    // below an empty line.
    if (m_paragraphs.size() == 1 && m_paragraphs.first().runs.isEmpty()) m_paragraphs.clear();
    m_paragraphs.append(other.m_paragraphs);
}

}  // namespace platform::richtext
