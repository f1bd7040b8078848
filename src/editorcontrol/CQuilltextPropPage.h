#pragma once
// The control's property page, "General": it shows the maker's notice and binds no property.
#include "platform/ui/Form.h"

class QLabel;

namespace quilltext {

class CQuilltextPropPage : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kProgId = "QUILLTEXT.QuilltextPropPage.1";
    static constexpr const char* kClassId = "{E186D2C6-7307-11D1-8D9E-0000C54A1CB4}";

    explicit CQuilltextPropPage(QWidget* parent = nullptr);

    QLabel* notice() const { return m_notice; }

private:
    QLabel* m_notice;
};

}  // namespace quilltext
