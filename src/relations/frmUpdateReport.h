#pragma once
// "Update Report": the templates whose server location a bulk change left as it was because
// their folder enforces it, each with that location.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace commoncontrols {
class ListView;
}

class frmUpdateReport : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmUpdateReport(QWidget* owner = nullptr);
    // Shows the list (entries joined by Chr(0), each "name TAB location") modally in a fresh
    // window and returns when it closes.
    static void Report(const QString& sList);

    QLabel* Label1;
    commoncontrols::ListView* lvwTemplates;
    QPushButton* butOK;

protected:
    void Form_Load() override;

private:
    QString m_list;
};
