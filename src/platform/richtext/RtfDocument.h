#pragma once
// The system's rich text without a display: paragraphs of formatted runs, read from and
// written to the RTF subset of the comment fields, the publication reports and the message
// pane. QtCore only, so the publishing engine can link it.
#include <QList>
#include <QString>
#include <optional>

namespace platform::richtext {

class RtfDocument {
public:
    static constexpr int MaxNesting = 64;
    static constexpr qsizetype MaxInputSize = 16 * 1024 * 1024;

    struct Run {
        QString text;  // a line break inside the paragraph is '\n'
        bool bold = false;
        bool italic = false;
        bool underline = false;
        std::optional<unsigned> color;  // 0xRRGGBB; none is the automatic colour
        int halfPoints = 17;            // point size x 2
        QString font = QStringLiteral("Tahoma");

        bool sameFormat(const Run& other) const;
        bool operator==(const Run&) const = default;
    };
    struct Paragraph {
        QList<Run> runs;
        bool operator==(const Paragraph&) const = default;
    };

    RtfDocument() = default;

    // Reads our own output and the RTF that older projects hold; malformed input never
    // fails, nesting deeper than 64 groups reads as plain text, input over 16 MB raises 321.
    static RtfDocument fromRtf(const QString& rtf);
    // Paragraphs split at CR LF, LF or CR, in the default format.
    static RtfDocument fromPlainText(const QString& text);

    QString toRtf() const;
    // Paragraphs joined by CR LF.
    QString toPlainText() const;

    // Its paragraphs after ours.
    void append(const RtfDocument& other);

    const QList<Paragraph>& paragraphs() const { return m_paragraphs; }
    QList<Paragraph>& paragraphs() { return m_paragraphs; }

    bool operator==(const RtfDocument&) const = default;

private:
    QList<Paragraph> m_paragraphs{Paragraph{}};
};

}  // namespace platform::richtext
