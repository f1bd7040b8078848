#pragma once
// What a control registers with the spans of its table to learn of their changes.
namespace quilltext {

class CSpan;

class ISpanChangeReceiver {
public:
    virtual void SpanChanged(CSpan& span) = 0;
    // Only keywords of this name came or went: the lines that hold it need lexing again.
    virtual void KeywordChanged(CSpan& span, const QString& name) = 0;

protected:
    ~ISpanChangeReceiver() = default;
};

}  // namespace quilltext
