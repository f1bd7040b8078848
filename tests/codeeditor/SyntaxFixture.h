/*
 * Builds the binary syntax files and the editor that the tests hand to the syntax manager. Each
 * file struct holds plain fields with usable defaults, and its bytes() appends them in turn to a
 * Bytes buffer, which writeTo() puts on disk. Nothing in the output names a field, so the order of
 * the append calls is the file layout. The two dump functions make the strings for a keyword set's
 * dumps list, attribute dumps going inside a keyword dump.
 */
#pragma once
// Syntax files for tests, written byte for byte in the layout of the program's files, and a
// real editor control to program.
#include "codeeditor/syntax/EditorObjects.h"
#include "editorcontrol/CQuilltextCtrl.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cstdint>
#include <memory>

namespace lvtest {

// Little-endian fields appended in order.
class Bytes {
public:
    Bytes& i32(std::int32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes& i16(std::int16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
        return *this;
    }
    // A flag takes two bytes, -1 (FF FF) for true and 0 for false.
    Bytes& flag(bool v) { return i16(v ? -1 : 0); }
    Bytes& text(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        // The length counts UTF-8 bytes, not characters, so one accented letter can write 2. An
        // empty string writes only the zero length.
        i32(static_cast<std::int32_t>(utf8.size()));
        m_data.append(utf8);
        return *this;
    }
    Bytes& texts(const QStringList& list) {
        // The count comes first, then each string with its own length; an empty list is just four
        // zero bytes.
        i32(static_cast<std::int32_t>(list.size()));
        for (const QString& s : list) text(s);
        return *this;
    }
    const QByteArray& data() const { return m_data; }
    void writeTo(const QString& path) const {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(m_data);
    }

private:
    QByteArray m_data;
};

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A keyword-set file.
struct KwdFile {
    bool completion = true;
    QString suffix;
    QString regKeyword = QStringLiteral("KwKey");
    QString regAttribute = QStringLiteral("AttrKey");
    // The fields are italic, bold, underline and colour, so this default is bold with colour 255.
    QString keywordDefault = QStringLiteral("0;-1;0;255");
    QString attributeDefault = QStringLiteral("-1;0;0;32768");
    bool matchCase = false;
    QString imageKeyword, imageOptional, imageAttribute;
    QStringList dumps;
    bool constrained = false, hasAttributes = false, attributeCompletion = false;
    QString attributeSuffix;
    bool hyperlinked = false;
    QString tag;
    std::int32_t force = 0;

    Bytes bytes() const {
        // Swapping two calls here shifts every later field for the reader.
        Bytes b;
        b.flag(completion).text(suffix).text(regKeyword).text(regAttribute).text(keywordDefault).text(attributeDefault);
        b.flag(matchCase).text(imageKeyword).text(imageOptional).text(imageAttribute).texts(dumps);
        b.flag(constrained).flag(hasAttributes).flag(attributeCompletion).text(attributeSuffix).flag(hyperlinked).text(tag).i32(force);
        return b;
    }
};

// A span file.
struct SpnFile {
    std::int32_t type = 0;
    QString start, end;
    QStringList keySets, allowed;
    QString description;
    bool inherit = false;
    QString regKey = QStringLiteral("SpanKey");
    QString defaultFormat = QStringLiteral("0;0;0;0");
    std::int32_t order = 0;

    Bytes bytes() const {
        Bytes b;
        b.i32(type).text(start).text(end).texts(keySets).texts(allowed).text(description);
        b.flag(inherit).text(regKey).text(defaultFormat).i32(order);
        return b;
    }
};

// A group file.
struct GrpFile {
    QStringList spans;
    QString description;
    std::int32_t initSequence = 1;
    std::int32_t switchGroup = 0;
    QString stateKey = QStringLiteral("GroupKey");
    bool defaultState = true;

    Bytes bytes() const {
        Bytes b;
        b.texts(spans).text(description).i32(initSequence).i32(switchGroup).text(stateKey).flag(defaultState);
        return b;
    }
};

// A keyword dump: header fields TAB-joined, the character 0, attribute dumps TAB-joined.
inline QString keywordDump(const QString& name, const QStringList& attributeDumps = {}, const QString& end = QString(),
                           bool isTemplate = false, const QString& description = QString()) {
    // The empty last element makes the header end in a TAB before the character 0. For "b" with
    // the end "/b" the header is False, b, an empty description and /b, each followed by a TAB.
    return QStringList{isTemplate ? "True" : "False", name, description, end, QString()}.join('\t') + QChar(0) +
           attributeDumps.join('\t');
}

inline QString attributeDump(const QString& name, bool optional = false, const QString& values = QString(),
                             bool isLink = false, const QString& completion = QStringLiteral("True")) {
    // CR separates these fields because TAB already separates whole attribute dumps. The link flag
    // is written before the optional flag, the reverse of the parameter order.
    return QStringList{isLink ? "True" : "False", optional ? "True" : "False", name, QStringLiteral("about ") + name,
                       values, completion}
        .join('\r');
}

// A real editor control and its automation face.
struct Editor {
    // Must stay above face, which is initialised from the control's dispatch object.
    std::unique_ptr<quilltext::CQuilltextCtrl> control = std::make_unique<quilltext::CQuilltextCtrl>();
    codeeditor::IQuilltext face{control->dispatch()};
};

}  // namespace lvtest
