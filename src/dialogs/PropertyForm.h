#pragma once
// The window every property dialog shares: a fixed dialog frame in the dialogs' font, the name
// box selected on activation, F1 anywhere as Help, and the close box counted as Cancel.
#include "platform/ui/Form.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace dialogs {

class PropertyForm : public platform::ui::Form {
    Q_OBJECT
public:
    // name is the window's design name; widthTwips and heightTwips its fixed size.
    PropertyForm(const char* name, const QString& caption, int helpContext, int widthTwips, int heightTwips,
                 QWidget* owner);

    QPushButton* butOK = nullptr;
    QPushButton* butCancel = nullptr;
    QPushButton* butHelp = nullptr;

signals:
    // Help or F1 asked for the dialog's help topic.
    void helpRequested(int context);

protected:
    // A control created under its design name, which the window's lookups and the tests use.
    template <class W>
    static W* named(W* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }
    // The box whose whole text is selected, and which takes the focus, when the window shows.
    void setNameBox(QLineEdit* box) { m_nameBox = box; }
    // "OK" (the default button), "Cancel" and "&Help" on one line, in twips; Cancel and Help
    // are connected, OK is the dialog's own.
    void createButtons(int okLeft, int top, int width, int gap);
    void butHelp_Click();
    // Hides the window, lets pending events run and unloads it; result is what the entry
    // answers ("" for nothing applied).
    void finish(const QString& result);
    const QString& result() const { return m_result; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int m_helpContext;
    QLineEdit* m_nameBox = nullptr;
    QString m_result;
    bool m_closingFromCode = false;
};

}  // namespace dialogs
