/*
 * Turns text lines into keywords or linked pairs in the target set. As a rule the names stand
 * before a line's first colon, and the words after it become a bound set of the first keyword.
 * Read takes the file line by line, readLine splits a line, and readKeywordText parses a single
 * word, coming back to itself through addItem for words nested inside it. Entries are added
 * without a name and filled in afterwards.
 */
#include "editorcontrol/KeywordFileReader.h"

#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"

#include <QFile>
#include <memory>

namespace quilltext {

namespace {

const QString kSource = QStringLiteral("KeywordSet.ReadFromFile");

bool isHeadEnd(QChar c) { return c == QLatin1Char(':') || c == QLatin1Char(',') || c == QLatin1Char('\t'); }
// A colon does not split the item list, since inside an item it starts the item's own nested
// words.
bool isItemSeparator(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('\t'); }

}  // namespace

// Keeps references only, so the three sets have to outlive the reader.
KeywordFileReader::KeywordFileReader(CKeywordSet& target, const CKeywordSet& upper, const CKeywordSet& lower)
    : m_target(target), m_upper(upper), m_lower(lower) {}

void KeywordFileReader::Read(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(3, kSource, QStringLiteral("Can't open file ") + fileName);
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        // An empty result before the end means the read failed, as even a blank line returns its
        // line feed.
        if (bytes.isEmpty() && !file.atEnd())
            throw platform::Error(3, kSource, QStringLiteral("Can't open file ") + fileName);
        if (bytes.endsWith('\n')) bytes.chop(1);
        if (bytes.endsWith('\r')) bytes.chop(1);
        // The program's reading of 8-bit text, whatever the locale: UTF-8 where the line is
        // valid UTF-8, else Windows-1252.
        const QString line = platform::AnsiText::Decode(bytes);
        // The limit counts UTF-16 units of the decoded text without its line ending, not bytes of
        // the file.
        if (line.size() > kMaxLine)
            throw platform::Error(4, kSource, QStringLiteral("Line too long: ") + line.left(kMaxLine));
        readLine(line);
    }
}

void KeywordFileReader::readLine(const QString& line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    qsizetype headStart = 0;
    while (headStart < line.size() && isHeadEnd(line[headStart])) ++headStart;
    if (headStart == line.size()) return;  // nothing but separators
    qsizetype headEnd = headStart;
    while (headEnd < line.size() && !isHeadEnd(line[headEnd])) ++headEnd;
    const QString head = line.mid(headStart, headEnd - headStart);

    std::shared_ptr<CKeyword> first;
    // The colon counts as following the head only where the head began the line.
    if (colon >= 0 && colon == head.size()) {
        first = m_target.AddKeywordEntry(QString());
        readKeywordText(*first, head);
    } else {
        // In "if,end if:then" the head is "if" and the second name runs from after the comma to
        // the colon, "end if". Further commas or tabs before the colon belong to that name.
        QString second;
        if (headEnd < line.size()) {
            const qsizetype from = headEnd + 1;
            qsizetype to = line.indexOf(QLatin1Char(':'), from);
            if (to < 0) to = line.size();
            second = line.mid(from, to - from);
        }
        if (second.isEmpty()) {
            first = m_target.AddKeywordEntry(QString());
            readKeywordText(*first, head);
        } else {
            first = m_target.AddPairEntry(QString(), QString());
            readKeywordText(*first, head);
            readKeywordText(*first->GetPeerKeyword(), second);
        }
    }
    if (colon < 0) return;
    // Only the first keyword of a pair gets the items. A line that ends at its colon still binds a
    // set, an empty one.
    const auto bound = makeBoundSet(m_upper);
    first->SetBoundKeywordSet(bound);
    qsizetype at = colon + 1;
    while (at <= line.size()) {
        qsizetype end = at;
        while (end < line.size() && !isItemSeparator(line[end])) ++end;
        // Empty items are passed over: "a:x,,y" adds x and y only.
        if (end > at) addItem(*bound, line.mid(at, end - at));
        at = end + 1;
    }
}

// A leading backquote marks the word required, parentheses hold its description and a colon starts
// nested words: "`size(In points):8|10" gives a required "size", described "In points", with 8 and
// 10 in its set. Heads and second names arrive without a colon, so only items reach the nested
// part.
void KeywordFileReader::readKeywordText(CKeyword& keyword, const QString& text) const {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    QString name = text;
    QString description;
    if (open >= 0 && close >= 0) {
        name = text.left(open);
        if (close > open) description = text.mid(open + 1, close - open - 1);
    } else if (colon >= 0) {
        name = text.left(colon);
    }
    const bool required = name.startsWith(QLatin1Char('`'));
    if (required) name.remove(0, 1);
    keyword.setName(name);
    keyword.setDescription(description);
    keyword.setRequired(required);
    if (colon < 0) return;
    // A part with a colon of its own gets such a set in turn. The recursion ends because a part is
    // shorter than the text it was cut from.
    const auto bound = makeBoundSet(m_lower);
    keyword.SetBoundKeywordSet(bound);
    // Every part counts, an empty one too.
    for (const QString& part : text.mid(colon + 1).split(QLatin1Char('|'))) addItem(*bound, part);
}

void KeywordFileReader::addItem(CKeywordSet& set, const QString& text) const {
    const auto keyword = set.AddKeywordEntry(QString());
    readKeywordText(*keyword, text);
}

std::shared_ptr<CKeywordSet> KeywordFileReader::makeBoundSet(const CKeywordSet& format) const {
    auto set = std::make_shared<CKeywordSet>(m_target.ownerSpan(), false);
    set->CopyFormat(format);
    return set;
}

}  // namespace quilltext
