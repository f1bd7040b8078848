#pragma once
// The dialog in which the user says which project to work on: an existing file, one of the
// recent projects, or (when offered) a new project. It only returns the choice.
#include "platform/ui/Form.h"

#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmNewExistingRecent : public platform::ui::Form {
    Q_OBJECT
public:
    enum Result : std::int32_t { Cancelled = -1, NewProject = 0, OpenFile = 1 };

    explicit frmNewExistingRecent(bool bShowNew, QWidget* parent = nullptr);

    // Runs a fresh dialog; sFileName receives the chosen file (result OpenFile).
    static std::int32_t HowToStart(QString& sFileName, bool bShowNew);

    std::int32_t result() const { return m_result; }
    const QString& chosenFile() const { return m_chosenFile; }

    QLabel* imgTitle;
    QRadioButton* optExisting;
    QRadioButton* optNew;
    QRadioButton* optRecent;
    QGroupBox* fraRecent;
    QTreeWidget* lstRecent;
    QPushButton* butOpen;
    QPushButton* butCancel;
    QPushButton* butHelp;
    QMenu* mnuPopup;
    QAction* mnuRemove;

public slots:
    void butOpen_Click();
    void butCancel_Click();
    void mnuRemove_Click();
    void lstRecent_ItemClick(QTreeWidgetItem* item);

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRecent();
    void optExisting_Click();
    void optRecent_Click();
    void OpenExistingFile();
    void finish(std::int32_t result);

    bool m_showNew;
    bool m_done = false;
    std::int32_t m_result = Cancelled;
    QString m_chosenFile;
};
