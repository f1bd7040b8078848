#pragma once
// Find and Replace: the search text (proposed by the command), the replacement, the scope
// (the object on screen, its selected text, or the templates, publication scripts and
// components ticked, in their code and comments) handed to the project's search engine,
// whose hits the main window shows. One dialog lives from its opening to its closing.
#include "platform/ui/Form.h"
#include "search/classSearchReplace.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace search {

class SearchHub;

class frmFind : public platform::ui::Form, public ISearchEvents {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 57;

    frmFind(SearchHub& hub, bool bReplaceMode, QWidget* owner);
    ~frmFind() override;

    const bool bReplaceMode;

    QLabel* Label1;
    QComboBox* cmbSearchText;
    QLabel* labReplacement;
    QComboBox* cmbReplacement;
    QFrame* contOptions;
    QCheckBox* chkMatchCase;
    QRadioButton* optCurrent;
    QCheckBox* chkSelectedText;
    QRadioButton* optSelected;
    QFrame* Frame1;
    QCheckBox* chkTemplates;
    QCheckBox* chkScripts;
    QCheckBox* chkComponents;
    QCheckBox* chkCode;
    QCheckBox* chkComment;
    QPushButton* butFindNext;
    QPushButton* butFindAll;
    QPushButton* butCancel;
    QPushButton* butReplace;
    QPushButton* butReplaceAll;
    QPushButton* butHelp;

    bool SearchStarted() const { return m_searchStarted; }
    // Hands the dialog's settings to the engine; True when done (a failure has been shown).
    bool InitFind();
    void SetMode();
    void SetButtons();

    // ISearchEvents: the dialog's buttons follow the end of a search.
    void EndReached() override;
    void NoItemsFound() override;
    void ReplaceAllFinished(bool bUndoable, const QString& sReport) override;

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;

private:
    void Activation();
    void FindNext();
    void Replace();
    void ReplaceAll();
    void FindAll();
    void Cancel();
    void leave();
    // The text shown in the pane: the comments box on the comments tab, else the code editor.
    QString shownSelText() const;

    SearchHub& m_hub;
    bool m_searchStarted = false;
};

}  // namespace search
