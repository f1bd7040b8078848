#pragma once
// The about window: artwork, version, the product's web site and two fixed texts. OK
// closes it; OK with Shift, Ctrl or Alt held shows one of the hidden pictures instead.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

class frmAbout : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // The Help menu's command: a fresh window, shown modally.
    static void ShowAbout();
    // The product's web site: the machine-wide setting "WebSite", else the product's own.
    static QString WebSite();

    QLabel* imgAbout;
    QLabel* imgHidden1;
    QLabel* imgHidden2;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* labVersion;
    QLabel* Label2;
    QPushButton* butOK;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void butOK_Click();
    void Label1_Click();

private:
    void setLinkUnderline(bool on);

    bool m_shift = false;
    bool m_ctrl = false;
    bool m_alt = false;
};
