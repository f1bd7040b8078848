#pragma once
// The HTML of one form element as the Form Elements wizard writes it. Tag and attribute
// names, TYPE words, flags and the Align, Size and Tab index values follow the user's case
// for HTML keywords; the values the user typed keep their case. Values are written as typed,
// never escaped, and an empty field leaves its attribute out.
#include <QString>
#include <vector>

namespace codewizards::FormElementCode {

struct TextBox {
    QString name, value, align, maxLength, title, id, width, accessKey, tabIndex;
    bool password = false, noTab = false, readOnly = false, disabled = false;
};
struct TextArea {
    QString name, align, cols, rows, title, id, accessKey, tabIndex;
    bool wrap = false, readOnly = false, disabled = false;
};
struct CheckBox {
    bool radio = false;  // a radio button, else a check box
    QString label, name, value, align, title, id, accessKey, tabIndex;
    bool noTab = false, checked = false, disabled = false;
};
struct Button {
    int type = 0;  // 0 general, 1 submit, 2 reset
    QString name, value, align, title, id, accessKey, tabIndex;
    bool noTab = false, disabled = false;
};
struct Hidden {
    QString name, value, title, id;
};
struct Option {
    QString listValue, value, name, id, title;
};
struct Selection {
    QString name, align, title, id, size, accessKey, tabIndex;
    bool multiple = false;
    std::vector<Option> options;
};

QString MakeTBCode(const TextBox& e);
QString MakeTACode(const TextArea& e);
QString MakeCBCode(const CheckBox& e);
QString MakeBCode(const Button& e);
QString MakeHCode(const Hidden& e);
QString MakeSCode(const Selection& e);

// What "Value" becomes when the button type is chosen: Submit, Reset and General fill an empty
// value or the other type's default; any other value stays.
QString ButtonValueFor(int type, const QString& value);

}  // namespace codewizards::FormElementCode
