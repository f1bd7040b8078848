/*
 * Reads the style list of a Word package without Word. OpenDocument settles the format from the
 * first eight bytes, takes word/styles.xml out of the zip archive and hands its bytes to
 * ReadStyles, which goes through the XML twice: for the defined styles, then for the latent ones.
 * The second pass depends on the names gathered in the first. Failures leave as platform::Error,
 * so a document that is returned holds a completely parsed list.
 */
#include "platform/word/WordAppWrapper.h"

#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

namespace word {

namespace {

const QString kSource = QStringLiteral("WordAppWrapper.OpenDocument");
const xmlChar* const kMain = reinterpret_cast<const xmlChar*>("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
// 67,108,864 bytes. The limit is tested before the buffer is allocated and also keeps the size
// within the int that xmlReadMemory takes.
constexpr zip_uint64_t kMaxStylesPart = 64u << 20;

[[noreturn]] void fail(int number, const QString& text) { throw platform::Error(number, kSource, text); }
[[noreturn]] void damaged(const QString& detail) { fail(kDamaged, QStringLiteral("The document is damaged: ") + detail); }

bool isWord(const xmlNode* n, const char* name) {
    // The namespace is compared by its address, not its prefix, so a part that binds it to another
    // prefix reads the same. A null node gives false.
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, kMain) &&
           xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name));
}

const xmlNode* child(const xmlNode* n, const char* name) {
    // A null parent has no children here, so calls can be nested: child(child(n, "pPr"), "numPr")
    // is null when either element is absent.
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (isWord(c, name)) return c;
    return nullptr;
}

QString attribute(const xmlNode* n, const char* name) {
    if (!n) return {};
    // libxml returns a copy that the caller owns; it is freed once the QString has its own text.
    xmlChar* v = xmlGetNsProp(n, reinterpret_cast<const xmlChar*>(name), kMain);
    if (!v) return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

// Word shows its own styles with a capital first letter ("heading 1" is "Heading 1").
QString builtInName(QString name) {
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

// A missing or unknown type counts as a paragraph style, 1.
int styleType(const QString& type) {
    if (type == QLatin1String("character")) return 2;
    if (type == QLatin1String("table")) return 3;
    if (type == QLatin1String("numbering")) return 4;
    return 1;
}

// The whole file when it is small enough to be a document.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(53, QStringLiteral("File not found"));
    // Eight bytes are enough for the signature tests in OpenDocument; a shorter file simply gives
    // fewer.
    return f.read(8);
}

}  // namespace

std::vector<WordStyle> WordAppWrapper::ReadStyles(const QByteArray& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "styles.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) damaged(QStringLiteral("its styles cannot be read."));
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!isWord(root, "styles")) {
        // damaged() throws, so the tree has to be freed before it.
        xmlFreeDoc(doc);
        damaged(QStringLiteral("its styles cannot be read."));
    }
    std::vector<WordStyle> styles;
    QStringList defined;
    for (const xmlNode* n = root->children; n; n = n->next) {
        if (!isWord(n, "style")) continue;
        WordStyle s;
        // A style without the customStyle attribute counts as built in.
        s.BuiltIn = attribute(n, "customStyle") != QLatin1String("1") && attribute(n, "customStyle") != QLatin1String("true");
        const QString name = attribute(child(n, "name"), "val");
        // The style's id stands in for a missing name. A built-in "heading 1" becomes "Heading 1",
        // while a custom "my note" stays as written.
        s.NameLocal = s.BuiltIn ? builtInName(name.isEmpty() ? attribute(n, "styleId") : name)
                                : (name.isEmpty() ? attribute(n, "styleId") : name);
        s.InUse = true;
        s.Type = styleType(attribute(n, "type"));
        // True for a numbering style, and for another style whose paragraph properties hold a
        // numPr element.
        s.ListTemplate = s.Type == 4 || child(child(n, "pPr"), "numPr") != nullptr;
        defined << s.NameLocal.toLower();
        styles.push_back(s);
    }
    if (const xmlNode* latent = child(root, "latentStyles"))
        for (const xmlNode* n = latent->children; n; n = n->next) {
            if (!isWord(n, "lsdException")) continue;
            const QString name = builtInName(attribute(n, "name"));
            // Compared in lower case: a latent "heading 1" is dropped when "Heading 1" was defined
            // above. Adding the name afterwards also drops repeats among the latent entries.
            if (name.isEmpty() || defined.contains(name.toLower())) continue;
            defined << name.toLower();
            styles.push_back({name, true, false, 1, false});
        }
    xmlFreeDoc(doc);
    return styles;
}

std::shared_ptr<WordDocWrapper> WordAppWrapper::OpenDocument(const vellumkit::VellumFileName& file, const QString&) {
    const QString path = file.FullPath();
    if (!QFileInfo(path).isFile()) fail(53, QStringLiteral("File not found"));
    const QByteArray head = readFile(path);
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(compound)) {
        // A compound file holds either a Word 97-2003 document or an encrypted package.
        QFile f(path);
        const QByteArray all = f.open(QIODevice::ReadOnly) ? f.read(4 << 20) : QByteArray();
        // Sixteen letters of two bytes each, so the length 32 is given; without it the text would
        // end at the first NUL. Without a match the file falls through to the "PK" test and is
        // refused there as unreadable.
        const QByteArray marker = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        if (all.contains(marker)) fail(kEncrypted, QStringLiteral("Password-protected documents cannot be read."));
    }
    if (!head.startsWith("PK"))
        fail(kUnreadableFormat, QStringLiteral("This document format cannot be read. Only Word documents saved as "
                                               ".docx, .docm, .dotx or .dotm can be read."));
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive) damaged(QStringLiteral("it is no readable package."));
    // Closes the archive on every way out, including the throws below, and writes nothing back.
    std::shared_ptr<zip_t> closer(archive, [](zip_t* z) { zip_discard(z); });
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, "word/styles.xml", 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        damaged(QStringLiteral("it has no styles."));
    if (st.size > kMaxStylesPart) damaged(QStringLiteral("its styles are too large."));
    zip_file_t* part = zip_fopen(archive, "word/styles.xml", 0);
    if (!part) damaged(QStringLiteral("its styles cannot be read."));
    QByteArray xml(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(part, xml.data(), st.size);
    zip_fclose(part);
    // The buffer starts uninitialized, so a short read must not reach the parser. The part is
    // already closed when this throws.
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) damaged(QStringLiteral("its styles cannot be read."));
    return std::make_shared<WordDocWrapper>(ReadStyles(xml));
}

}  // namespace word
