#pragma once
// Reads a keyword text file into a keyword set: one keyword or keyword pair per line, with
// the words bound to it after a ":" and, one level down, the words bound to those.
#include <QString>

namespace quilltext {

class CKeyword;
class CKeywordSet;

class KeywordFileReader {
public:
    static constexpr int kMaxLine = 4095;

    // upper gives the format of the bound sets made from a line's item list, lower the
    // format of the sets declared inside an item.
    KeywordFileReader(CKeywordSet& target, const CKeywordSet& upper, const CKeywordSet& lower);

    // Appends the file's keywords to the set. Raises 3 "Can't open file " and 4 "Line too long: ";
    // the keywords of the lines read before an error stay.
    void Read(const QString& fileName);

private:
    void readLine(const QString& line);
    // Gives a new keyword of the set the name, description and switches of a keyword text,
    // and its bound set when the text declares one.
    void readKeywordText(CKeyword& keyword, const QString& text) const;
    void addItem(CKeywordSet& set, const QString& text) const;
    std::shared_ptr<CKeywordSet> makeBoundSet(const CKeywordSet& format) const;

    CKeywordSet& m_target;
    const CKeywordSet& m_upper;
    const CKeywordSet& m_lower;
};

}  // namespace quilltext
