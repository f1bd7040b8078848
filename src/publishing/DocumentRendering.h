#pragma once
// The document view's text from its Tag (the previewed file's path, Chr(0) and its text):
// wrapped to the view's width or as it is, a very large document only after the user
// agreed (asked once per document), and a document of very long lines replaced by a notice
// unless it is wrapped.
#include <QString>
#include <functional>
#include <optional>

namespace publishing {

class DocumentRendering {
public:
    static constexpr qsizetype kLargeDocument = 20000;
    static constexpr qsizetype kLongLines = 1000;
    static inline const QString kLargeQuestion = QStringLiteral(
        "You are about to preview a very large document. It might make Lumivarde freeze for a certain amount of "
        "time. Are you sure you wish to preview the file?");
    static inline const QString kLongLinesNotice =
        QStringLiteral("File contains lines that are too long to display.\r\nPlease preview it outside Lumivarde");

    // Breaks the text to the width in characters (the code editor's WordWrap).
    using Wrap = std::function<QString(const QString& text, int width)>;

    struct Measure {
        qsizetype length = 0;   // path, Chr(0) and text together
        qsizetype lines = 0;    // fields separated by the carriage return
        qsizetype average = 0;  // length / lines, rounded
    };
    static Measure MeasureTag(const QString& tag);
    // The text part of a Tag, and its path part.
    static QString TextOf(const QString& tag);
    static QString PathOf(const QString& tag);

    // A new document was previewed: its large-document question is asked again.
    void SetDocument(const QString& tag);
    // A previewed document whose large-document question was already answered.
    void SetAnswered(const QString& tag, std::optional<bool> answer) {
        SetDocument(tag);
        m_answer = answer;
    }
    const QString& Document() const { return m_tag; }
    // The user asks for the document again (word wrap switched): a No is asked again.
    void AskAgainAfterNo() {
        if (m_answer == false) m_answer.reset();
    }

    // The text to show, or nothing when the view keeps what it shows (no document, or a
    // large one the user did not agree to show).
    std::optional<QString> Render(bool bWordWrap, int visibleChars, const Wrap& wrap);

private:
    bool agreed(qsizetype length);

    QString m_tag;
    std::optional<bool> m_answer;  // the user's answer for this document
};

}  // namespace publishing
