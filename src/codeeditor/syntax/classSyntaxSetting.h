#pragma once
// One text format: italic, bold, underline and a colour, with its one-line text form
// "italic;bold;underline;colour" (flags -1 or 0, colour in decimal).
#include <QString>
#include <cstdint>

class classSyntaxSetting {
public:
    bool Bold() const { return m_bold; }
    void setBold(bool value) { m_bold = value; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool value) { m_underline = value; }
    bool Italic() const { return m_italic; }
    void setItalic(bool value) { m_italic = value; }
    // Red in the low byte, then green, then blue; negative values pass through unchanged.
    std::int32_t Color() const { return m_color; }
    void setColor(std::int32_t value) { m_color = value; }

    // Takes the four values from a format text; fields after the fourth are ignored.
    // A field that does not convert raises 64006; the fields before it keep their new values.
    void SetAll(const QString& sFormat);
    // "-1;" or "0;" for italic, bold and underline, then the colour (a blank before one of 0 or more).
    QString GetAll() const;

private:
    bool m_bold = false;
    bool m_underline = false;
    bool m_italic = false;
    std::int32_t m_color = 0;
};
