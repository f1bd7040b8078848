#pragma once
// A span table and lines without a window, and the marks of a line written out as text.
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/TextBuffer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace lvtest {

class LexFixture : public ::testing::Test {
protected:
    LexFixture() {
        styles.setCharWidth(8);
        styles.setTabWidth(32);
    }

    std::shared_ptr<quilltext::CSpan> define(quilltext::SpanKind kind, const QString& start, const QString& end) {
        auto span = quilltext::CSpan::Create(kind, start, end);
        styles.AddSpan(span);
        return span;
    }

    // A line lexed from depth 0 (or the given entry state, through a line before it).
    static QString marks(quilltext::CTextLine& line) {
        if (!line.lexed()) line.Lex();
        QStringList out;
        for (const auto& m : line.markers()) {
            if (m.isKeyword()) out << QStringLiteral("K%1@%2").arg(line.styles().markedKeyword(m)->Name()).arg(m.position);
            else
                out << QStringLiteral("%1%2@%3+%4")
                           .arg(m.start() ? QLatin1Char('S') : QLatin1Char('E'))
                           .arg(quilltext::spanIndexOf(m.entry()))
                           .arg(m.position)
                           .arg(m.length());
        }
        return out.join(QLatin1Char(' '));
    }

    quilltext::CEditorStyles styles;
};

}  // namespace lvtest
