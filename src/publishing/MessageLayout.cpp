#include "publishing/MessageLayout.h"

#include "platform/engine/EngineMessage.h"

namespace publishing {

using platform::richtext::RtfDocument;

namespace {

struct Writer {
    RtfDocument doc;
    std::optional<unsigned> color;
    bool bold = false;

    // Ends the current paragraph and writes the text into a new one.
    void line(const QString& text) {
        doc.paragraphs().append(RtfDocument::Paragraph{});
        write(text);
    }
    // A line break inside the text ("\r\n", "\n" or "\r") starts the next paragraph, as
    // it does where a message's own lines are appended.
    void write(const QString& text) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
            append(QStringView(text).mid(start, i - start));
            if (i == text.size()) break;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            doc.paragraphs().append(RtfDocument::Paragraph{});
            start = i + 1;
        }
    }
    void append(QStringView text) {
        if (text.isEmpty()) return;
        RtfDocument::Run run;
        run.text = text.toString();
        run.bold = bold;
        run.color = color;
        doc.paragraphs().last().runs.append(run);
    }
};

}  // namespace

RtfDocument MessageLayout::MessageBlock(const lvengine::EngineMessage& m, const Format& running) {
    Writer w;
    w.color = running.color;
    w.bold = running.bold;
    w.line(QString());  // the blank line between messages
    switch (m.Status()) {
    case 0:
        w.bold = true;
        w.color = kRed;
        w.line(QStringLiteral("Error"));
        break;
    case 1:
        w.bold = true;
        w.color = kBlue;
        w.line(QStringLiteral("Warning"));
        break;
    case 2:
        w.bold = true;
        w.color.reset();
        break;
    case 3:
        w.bold = true;
        w.color = kBlue;
        w.line(QStringLiteral("Message"));
        break;
    default: break;  // the pane's running format, no heading
    }
    w.line(m.Title());
    w.bold = false;
    w.line(QStringLiteral("\t") + m.Message());
    if (!m.TemplateName().isEmpty()) w.line(QStringLiteral("\tTemplate: ") + m.TemplateName());
    if (!m.TemplateParameters().isEmpty()) w.line(QStringLiteral("\tParameters: ") + m.TemplateParameters());
    if (!m.ComponentName().isEmpty()) w.line(QStringLiteral("\tComponent: ") + m.ComponentName());
    return w.doc;
}

RtfDocument MessageLayout::MessageBlock(const lvengine::EngineMessage& m) { return MessageBlock(m, Format{}); }

RtfDocument MessageLayout::ProtocolLine(const QString& message, const QString& title) {
    Writer w;
    w.color = kDarkGreen;
    if (!title.isEmpty()) {
        w.bold = true;
        w.line(title);
        w.bold = false;
        w.line(QStringLiteral("\t") + message);
    } else {
        w.line(message);
    }
    return w.doc;
}

std::optional<QString> MessageLayout::TraceLine(const QString& line) {
    QString shown = line;
    shown.remove(QStringLiteral("\r\n"));
    const QString lower = shown.toLower();
    if (lower == QStringLiteral("send") || lower.left(4) == QStringLiteral("pass")) return std::nullopt;
    return shown;
}

namespace {

// Where the trim cuts the pane's RTF: the first paragraph mark (the end of the header) and the
// first one at or after the limit within the body.
std::optional<std::pair<qsizetype, qsizetype>> trimCut(const QString& rtf, qsizetype plainLength, qsizetype limit) {
    if (plainLength < limit) return std::nullopt;
    const QString mark = QStringLiteral("\\par ");
    const qsizetype bodyStart = rtf.indexOf(mark);
    if (bodyStart < 0) return std::nullopt;
    // The limit counts from 1 within the body.
    const qsizetype cut = rtf.indexOf(mark, bodyStart + std::max<qsizetype>(limit - 1, 0));
    if (cut < 0) return std::nullopt;
    return std::pair{bodyStart, cut};
}

}  // namespace

std::optional<QString> MessageLayout::Trim(const QString& rtf, qsizetype plainLength, qsizetype limit) {
    const auto cut = trimCut(rtf, plainLength, limit);
    if (!cut) return std::nullopt;
    return rtf.left(cut->first) + rtf.mid(cut->second);
}

std::optional<int> MessageLayout::TrimmedParagraphs(const QString& rtf, qsizetype plainLength, qsizetype limit) {
    const auto cut = trimCut(rtf, plainLength, limit);
    if (!cut) return std::nullopt;
    // Text never holds a paragraph mark of its own (a backslash is written escaped), so each
    // mark from the first up to the cut ends one paragraph that goes.
    return static_cast<int>(QStringView(rtf).sliced(cut->first, cut->second - cut->first).count(u"\\par "));
}

}  // namespace publishing
