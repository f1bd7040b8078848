#pragma once
// "Information from Lumivarde": a newer version (Mode 1) or a news item (Mode 2) fetched
// by the update notice control, shown modally.
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;
class ucUpdateInfo;

namespace platform::richtext {
class RichTextBox;
}

class frmInfo : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);
    ~frmInfo() override;

    // Shows a fresh window modally and returns when it is closed.
    static void SetInfo(int Mode, ucUpdateInfo* objInformation);

    // Downloaded addresses are opened only when they are http or https URLs.
    static bool IsWebAddress(const QString& address);

    QFrame* picTitle;
    QLabel* labTitle;
    QFrame* frInfo;
    platform::richtext::RichTextBox* txtReleaseNotes;
    QPushButton* butDownload;
    QFrame* frNews;
    QLabel* labArticleTitle;
    platform::richtext::RichTextBox* txtArticleBody;
    QLabel* labNewsURL;
    QPushButton* butOK;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void butDownload_Click();
    void labNewsURL_Click();
    void butOK_Click();

private:
    void openAddress(const QString& address);

    int m_mode = 1;
    ucUpdateInfo* objInformation = nullptr;
};
