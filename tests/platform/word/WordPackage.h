#pragma once
// Word packages made for a test with libzip: a content-types part, a document part and the
// styles part given.
#include <QByteArray>
#include <QString>
#include <zip.h>

namespace lvtest {

inline bool writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts) {
    int error = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const auto& [name, bytes] : parts) {
        void* copy = malloc(static_cast<std::size_t>(bytes.size()));
        memcpy(copy, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        zip_source_t* src = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
        if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

inline QByteArray stylesPart(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
           body + "</w:styles>";
}

// A package with the styles of a small document: Normal, heading 1, a custom character style,
// a list paragraph style, a table style, a custom style with an apostrophe, latent styles.
inline QByteArray sampleStyles() {
    return stylesPart(
        "<w:latentStyles w:count=\"3\"><w:lsdException w:name=\"heading 1\"/><w:lsdException w:name=\"Quote\"/>"
        "<w:lsdException w:name=\"heading 2\"/></w:latentStyles>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
        "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"Price\"><w:name w:val=\"Price\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"ListBullet\"><w:name w:val=\"List Bullet\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Chefs\"><w:name w:val=\"Chef's Note\"/></w:style>");
}

inline bool writeDocx(const QString& path, const QByteArray& styles) {
    return writeZip(path, {{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                           {"word/document.xml", "<?xml version=\"1.0\"?><w:document/>"},
                           {"word/styles.xml", styles}});
}

}  // namespace lvtest
