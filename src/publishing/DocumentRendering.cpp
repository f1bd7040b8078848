/*
 * Decides which text the document view shows for a tag, or that it keeps its present one.
 * SetDocument stores the tag and forgets the last answer; Render then measures, asks if needed and
 * returns the text. The size counts the path too.
 */
#include "publishing/DocumentRendering.h"

#include "platform/ui/Interaction.h"
#include "publishing/Title.h"

#include <cmath>

namespace publishing {

namespace mb = platform::ui::mb;

DocumentRendering::Measure DocumentRendering::MeasureTag(const QString& tag) {
    Measure m;
    m.length = tag.size();
    // One more than the carriage returns, so never 0 and the division below holds.
    m.lines = tag.count(QLatin1Char('\r')) + 1;
    m.average = static_cast<qsizetype>(std::nearbyint(static_cast<double>(m.length) / static_cast<double>(m.lines)));
    return m;
}

QString DocumentRendering::TextOf(const QString& tag) {
    const qsizetype sep = tag.indexOf(QChar(0));
    return sep < 0 ? QString() : tag.mid(sep + 1);
}

QString DocumentRendering::PathOf(const QString& tag) {
    const qsizetype sep = tag.indexOf(QChar(0));
    return sep < 0 ? tag : tag.left(sep);
}

void DocumentRendering::SetDocument(const QString& tag) {
    m_tag = tag;
    m_answer.reset();
}

bool DocumentRendering::agreed(qsizetype length) {
    if (length <= kLargeDocument) return true;
    // Either answer is kept, so switching word wrap after a Yes does not ask again.
    if (!m_answer)
        m_answer = platform::ui::MsgBox(kLargeQuestion, mb::Question | mb::YesNo, kTitle) ==
                   platform::ui::Yes;
    return *m_answer;
}

std::optional<QString> DocumentRendering::Render(bool bWordWrap, int visibleChars, const Wrap& wrap) {
    if (m_tag.isEmpty()) return std::nullopt;
    const Measure m = MeasureTag(m_tag);
    if (bWordWrap) {
        if (!agreed(m.length)) return std::nullopt;
        const QString text = TextOf(m_tag);
        return wrap ? wrap(text, visibleChars) : text;
    }
    // Comes before the size question: a document that only gets the notice asks nothing.
    if (m.average <= kLongLines) {
        if (!agreed(m.length)) return std::nullopt;
        return TextOf(m_tag);
    }
    return kLongLinesNotice;
}

}  // namespace publishing
