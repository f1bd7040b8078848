// Random span tables and texts through the lexer, the state queries, the completion list and
// the painter: every input ends in coloured lines, never in a crash or a hang.
#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/TextBuffer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace quilltext;

// Reads the input front to back; past its end every read gives 0.
class Input {
public:
    // Keeps the pointer without copying, so the bytes must outlive the Input.
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Reads one byte for the length, then that many bytes: with maxLength 4, a length byte of 9
    // gives 9 % 5 = 4 bytes. The limit counts bytes, not characters.
    QString text(int maxLength) {
        const int n = byte() % (maxLength + 1);
        QByteArray bytes;
        for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(byte()));
        return QString::fromUtf8(bytes);  // invalid sequences become replacement characters
    }
    // Hands over all unread bytes; m_pos never passes m_size, so the length cannot be negative.
    QByteArray rest() {
        const auto* from = reinterpret_cast<const char*>(m_data + m_pos);
        const QByteArray out(from, static_cast<qsizetype>(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Fills a set with 0 to 5 keywords or keyword pairs, some with a bound set of their own. The set
// is disabled for one byte value in four.
void fillSet(CKeywordSet& set, Input& in) {
    set.setMatchCase(in.byte() & 1);
    set.setEnabled((in.byte() & 3) != 0);
    const int count = in.byte() % 6;
    for (int i = 0; i < count; ++i) {
        auto k = (in.byte() & 1) ? set.AddKeyword(in.text(6)) : set.AddKeywordPair(in.text(6), in.text(6));
        if (in.byte() & 1) k->CreateBoundKeywordSet()->AddKeyword(in.text(6));
    }
}

}  // namespace

// Declared here because LLVMFuzzerInitialize calls it before its definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// The font configuration library keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The last argument 0 keeps a platform that the environment already sets.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    // Font and style caches fill once, here, so that they do not count as leaks of an input.
    static const std::uint8_t warmUp[] = {3, 1, 2, '<', '>', 1, 1, 3, 'a', '\t', 'b', 'c', '<', 'a', '>'};
    // The first three bytes of warmUp give a character width of 1 + 3 % 9 = 4, a tab width of 1
    // and two spans.
    for (int i = 0; i < 2; ++i) LLVMFuzzerTestOneInput(warmUp, sizeof warmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    CEditorStyles styles;
    styles.CreateFonts(12);
    // The 1 keeps the width from being zero, giving 1 to 9; the tab width may be 0 to 39.
    styles.setCharWidth(1 + in.byte() % 9);
    styles.setTabWidth(in.byte() % 40);
    std::vector<std::shared_ptr<CSpan>> spans;
    const int count = in.byte() % 70;  // past the 63 the table holds
    for (int i = 0; i < count; ++i) {
        const auto kind = static_cast<SpanKind>(in.byte() % 4);
        const QString start = in.text(4);
        // Quoted and attribute value spans end with their start text, and then no second text is
        // read from the input.
        auto span = CSpan::Create(kind, start, kind == SpanKind::Quoted || kind == SpanKind::AttrValue ? start : in.text(4));
        // A negative result means that the table refused the span; it is not kept in spans, and no
        // more are tried.
        if (styles.AddSpan(span) < 0) break;
        if (in.byte() & 1) fillSet(*span->CreateConstraintKeywordSet(), in);
        if (in.byte() & 1) fillSet(*span->CreateKeywordSet(), in);
        span->setEnabled((in.byte() & 7) != 0);
        spans.push_back(span);
    }
    // Up to seven pairs; both picks may fall on the same span, so a span can also inhibit itself.
    for (int i = in.byte() % 8; i > 0 && !spans.empty(); --i)
        spans[in.byte() % spans.size()]->InhibitNesting(spans[in.byte() % spans.size()].get());
    if (!spans.empty() && (in.byte() & 1)) styles.SetDefaultSpan(spans[in.byte() % spans.size()]);
    // Gives up this function's own pointer to one span, so the lexing below has to do without it.
    if (!spans.empty() && (in.byte() & 1)) spans.erase(spans.begin() + in.byte() % spans.size());
    // An input that is used up reads 0 here and so resets the spans too.
    if (in.byte() % 8 == 0) styles.ResetSpans();

    const QByteArray bytes = in.rest();
    TextBuffer buffer(styles);
    // An odd number of bytes is read as UTF-8, an even number as Latin-1, where each byte becomes
    // one character.
    buffer.SetText((bytes.size() & 1) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
    buffer.EnsureEntryState(buffer.last());
    buffer.last()->Lex();

    // Declared before the list that is given its address, so it is destroyed after it.
    QWidget owner;
    CCompletionList list(&owner);
    QImage image(64, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    for (CTextLine* line = buffer.first(); line; line = line->next()) {
        const int n = line->length();
        // Goes one past both ends of the line on purpose; an empty line gets -1, 0 and 1, some of
        // them twice.
        for (const int offset : {-1, 0, n / 2, n - 1, n, n + 1}) {
            const auto state = line->GetStateAt(offset);
            line->FindSpanEnd(state.stack, offset);
            line->FindSpanStart(state.stack, offset);
            line->KeywordAt(offset);
            line->IsAtSpanEnd(offset);
            line->IsAfterChildStart(offset);
            line->GetClosingTextAt(offset);
            line->WordStartAt(offset);
            line->NextWordStart(offset);
            line->OffsetFromX(offset * 7);
            list.ClearList();
            line->ShowCompletionsAt(offset, list);
        }
        styles.resetSelectedFont();
        // A line of 12 characters is painted with -12 and the ranges {0, 12} and {4, 6}.
        line->Paint(painter, QRect(0, 0, 64, 16), -(n % 50), LineRange{0, n}, LineRange{n / 3, n / 2});
    }
    return 0;
}
