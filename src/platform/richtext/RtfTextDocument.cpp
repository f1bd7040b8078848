/*
 * Converts between the paragraphs and runs of an RtfDocument and the blocks and fragments of a
 * QTextDocument. insert writes at a cursor and read takes a range back, while the two append
 * functions build the result of that round trip on plain data, without a QTextDocument. They share
 * two conventions: a line break is \n in a stored run but U+2028 in Qt's text, and neighbouring
 * runs of one format become a single run. The append functions continue the last paragraph of
 * their target, so it must already have one.
 */
#include "platform/richtext/RtfTextDocument.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext::textdocument {

namespace {

constexpr QChar LineSeparator(0x2028);

QTextCharFormat formatOf(const RtfDocument::Run& run) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setFontFamilies({run.font});
    format.setFontPointSize(run.halfPoints / 2.0);
    if (run.color) format.setForeground(QColor::fromRgb(QRgb(*run.color)));
    else format.clearForeground();
    return format;
}

RtfDocument::Run runOf(const QTextCharFormat& format, const QFont& defaultFont) {
    const QFont font = format.font().resolve(defaultFont);
    RtfDocument::Run run;
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    run.font = font.family();
    // Sizes are whole half points: 10.5 pt is kept as 21, and formatOf divides by 2.0 to get 10.5
    // back.
    run.halfPoints = qRound(font.pointSizeF() * 2);
    // Without a brush the colour stays unset, so the text keeps following the default colour. The
    // mask drops the alpha byte: 0xFF112233 is kept as 0x112233.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        run.color = format.foreground().color().rgb() & 0xFFFFFFu;
    return run;
}

}  // namespace

bool isParagraphMark(QChar c) {
    return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

void insert(QTextCursor& cursor, const RtfDocument& document) {
    bool first = true;
    for (const auto& paragraph : document.paragraphs()) {
        if (!first) cursor.insertBlock();
        first = false;
        for (const auto& run : paragraph.runs) {
            QString text = run.text;
            // insertText starts a new block at each \n; U+2028 keeps the break inside the
            // paragraph.
            text.replace(u'\n', LineSeparator);
            cursor.insertText(text, formatOf(run));
        }
    }
}

RtfDocument read(const QTextDocument& document, int from, int to) {
    RtfDocument result;
    auto& paragraphs = result.paragraphs();
    paragraphs.clear();
    // A document holds few formats: each is resolved once.
    QHash<int, RtfDocument::Run> formats;
    // A block that starts exactly at to still counts, because the range then covers the paragraph
    // mark before it. With blocks "abc" and "de", the range 0 to 4 gives "abc" and an empty second
    // paragraph.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        RtfDocument::Paragraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (end <= start) continue;
            auto known = formats.constFind(fragment.charFormatIndex());
            if (known == formats.constEnd())
                known = formats.insert(fragment.charFormatIndex(), runOf(fragment.charFormat(), document.defaultFont()));
            RtfDocument::Run run = *known;
            // Offsets are relative to the fragment: one at 10 with length 6, read from 12 to 14,
            // gives sliced(2, 2).
            run.text = fragment.text().sliced(start - fragment.position(), end - start);
            run.text.replace(LineSeparator, u'\n');
            if (!paragraph.runs.isEmpty() && paragraph.runs.back().sameFormat(run)) paragraph.runs.back().text += run.text;
            else paragraph.runs.append(run);
        }
        paragraphs.append(paragraph);
    }
    // When no block lies in the range, one empty paragraph is still returned, which the append
    // functions rely on.
    if (paragraphs.isEmpty()) paragraphs.append(RtfDocument::Paragraph{});
    return result;
}

void appendAsStored(RtfDocument& stored, const RtfDocument& document) {
    auto& paragraphs = stored.paragraphs();
    // The last paragraph is looked up on each call, since the loop below appends paragraphs
    // between calls.
    const auto add = [&](const RtfDocument::Run& format, QStringView text) {
        if (text.isEmpty()) return;
        auto& runs = paragraphs.last().runs;
        if (!runs.isEmpty() && runs.last().sameFormat(format)) {
            runs.last().text += text;
            return;
        }
        runs.append(format);
        runs.last().text = text.toString();
    };
    bool first = true;
    for (const auto& paragraph : document.paragraphs()) {
        if (!first) paragraphs.append(RtfDocument::Paragraph{});
        first = false;
        for (const auto& run : paragraph.runs) {
            RtfDocument::Run format = run;
            format.text.clear();
            // Colours are cut to 24 bits as in runOf, so that a run compares equal to one that
            // read produced.
            if (format.color) *format.color &= 0xFFFFFFu;
            QString text = run.text;
            text.replace(LineSeparator, u'\n');
            qsizetype from = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // The mark itself is dropped: "ab\rcd" ends the current paragraph with "ab" and
                // starts another with "cd", and a mark at the end of the text leaves an empty
                // paragraph.
                if (!isParagraphMark(text[i])) continue;
                add(format, QStringView(text).sliced(from, i - from));
                paragraphs.append(RtfDocument::Paragraph{});
                from = i + 1;
            }
            add(format, QStringView(text).sliced(from));
        }
    }
}

void appendStored(RtfDocument& stored, const RtfDocument& more) {
    if (more.paragraphs().isEmpty()) return;
    auto& paragraphs = stored.paragraphs();
    auto& runs = paragraphs.last().runs;
    for (const auto& run : more.paragraphs().first().runs) {
        if (!runs.isEmpty() && runs.last().sameFormat(run)) runs.last().text += run.text;
        else runs.append(run);
    }
    // Must come last: runs refers into paragraphs, and appending may move its elements.
    paragraphs.append(more.paragraphs().sliced(1));
}

}  // namespace platform::richtext::textdocument
