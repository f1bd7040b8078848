#pragma once
// Word documents as the style wizard reads them, without Word: the styles of an Office Open
// XML package (.docx, .docm, .dotx, .dotm), from its "word/styles.xml". The styles defined
// there come first in file order ("in use"), then the latent styles not defined there.
// Failures: 53 a missing file; 62101 a format that cannot be read (Word 97-2003 files and
// anything else that is no package); 62102 an encrypted document; 62103 a damaged package.
#include <QString>
#include <memory>
#include <vector>

namespace vellumkit {
class VellumFileName;
}

namespace word {

inline constexpr int kUnreadableFormat = 62101;
inline constexpr int kEncrypted = 62102;
inline constexpr int kDamaged = 62103;

struct WordStyle {
    QString NameLocal;
    bool BuiltIn = true;
    bool InUse = false;
    int Type = 1;  // 1 paragraph, 2 character, 3 table, 4 numbering
    bool ListTemplate = false;
};

class WordDocWrapper {
public:
    explicit WordDocWrapper(std::vector<WordStyle> styles) : m_styles(std::move(styles)) {}
    // The document's Styles collection.
    const std::vector<WordStyle>& Styles() const { return m_styles; }
    void CloseDocument() { m_open = false; }
    bool IsOpen() const { return m_open; }

private:
    std::vector<WordStyle> m_styles;
    bool m_open = true;
};

class WordAppWrapper {
public:
    // Always succeeds: nothing needs starting.
    void StartWord() {}
    // The password is not needed for a package that is not encrypted.
    std::shared_ptr<WordDocWrapper> OpenDocument(const vellumkit::VellumFileName& file, const QString& password);
    // The styles of a styles part's XML.
    static std::vector<WordStyle> ReadStyles(const QByteArray& stylesXml);
};

}  // namespace word
