#pragma once
// The modal "Syntax Coloring" dialog: how code looks in every code editor. It loads the whole
// syntax model into a private manager on its own preview editor; every change shows there at
// once, and only OK stores the settings and rewrites the keyword-set files that changed.
#include "platform/commoncontrols/UpDown.h"
#include "platform/ui/Form.h"

#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class classKeywords;
class classSyntaxManager;
namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols
namespace quilltext {
class CQuilltextCtrl;
}

namespace codeeditor {

class frmSyntaxSettings : public platform::ui::Form {
    Q_OBJECT
public:
    // One element of the model a node shows or writes.
    struct Element {
        enum Kind { Span, KeywordSet, Attributes };
        Kind kind;
        const char* group;
        const char* span;
        const char* set;
    };
    // A node of the catalogue: caption, key, parent key ("" for a root), kind number (0: the
    // format area is hidden), the element shown, the elements written in order (none: the
    // shown one), the keyword sets whose hyperlink tag it shows (the first) and writes.
    struct NodeDef {
        const char* caption;
        const char* key;
        const char* parent;
        int kind;
        std::vector<Element> shown;
        std::vector<Element> written;
        std::vector<Element> hyperlinks;
    };
    static const std::vector<NodeDef>& Catalogue();
    // The format text of an element ("" when the syntax files lack it), and the keyword set an
    // element names (null when they lack it).
    static QString FormatOf(const classSyntaxManager& m, const Element& e);
    static std::shared_ptr<classKeywords> KeywordSetOf(classSyntaxManager& m, const Element& e);
    // The kind of the node that also shows and writes the forced case of the HTML keywords,
    // and of "General text".
    static constexpr int kForcedCaseKind = 13;
    static constexpr int kGeneralTextKind = 58;

    // pictures: the editor pictures of the main window, copied for the preview's lists.
    frmSyntaxSettings(QWidget* owner, const commoncontrols::ImageList* pictures);
    ~frmSyntaxSettings() override;

    // Shows the dialog modally; True after OK (the caller then re-reads the stored formats).
    static bool Settings(QWidget* owner, const commoncontrols::ImageList* pictures);

    // The private manager, for the dialog's own tests.
    classSyntaxManager& manager() const { return *objManager; }

    commoncontrols::TreeView* treeOptions;
    QFrame* frFormat;
    QLabel* picColor;
    QLabel* labClickToSet;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkUnderline;
    QFrame* frForceKeywords;
    QComboBox* cmbForceKeywords;
    QFrame* frHyperlink;
    QLineEdit* txtHyperlink;
    QFrame* frGeneralText;
    QLineEdit* txtFontSize;
    commoncontrols::UpDown* UpDown1;
    QLabel* labPreview;
    quilltext::CQuilltextCtrl* rePreview;
    QCheckBox* chkDescriptions;
    QCheckBox* chkShowPopups;
    QLineEdit* txtTabIndent;
    commoncontrols::UpDown* UpDown2;
    QPushButton* butFactory;
    QPushButton* butReset;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;
    commoncontrols::ImageList* imlRE;

    // The node clicked as a user would (selected, then shown).
    void ClickNode(const QString& sKey);
    // The colour box's click: the colour dialog, and the format written on a choice.
    void ChooseColor();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTree();
    void NodeClick(commoncontrols::Node& node);
    void ProcessNodeClick(commoncontrols::Node& node);
    void DisplayFormat(const QString& sFormat);
    void SetFormat();
    void SetPreviewText(const QString& sText);
    QString GetPreview(const QString& sName) const;
    void SetSample(const QStringList& groups, const QString& sFile);
    void refreshAfterReset();
    void setBoxColor(std::uint32_t color);
    const NodeDef* currentNode() const;

    const commoncontrols::ImageList* m_pictures;
    std::unique_ptr<classSyntaxManager> objManager;
    bool m_ignoreClicks = false;
    bool m_cancelled = false;
    // The forced case of the HTML keywords when the dialog opened.
    int m_openingCase = 0;
    int m_currentKind = 0;
    QString m_currentSample;
    std::uint32_t m_color = 0;
};

}  // namespace codeeditor
