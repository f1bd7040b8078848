/*
 * Shows the project tree in a modal window and hands back the key and display text of the node the
 * user confirms. GetObjectKey builds the dialog, sets its mode and preselected key, and blocks
 * until it closes. During load the tree is filled and the preselected node is looked up. Clicks
 * and the preselection both pass through NodeChosen, which records the result and decides whether
 * OK is available.
 */
#include "publishing/frmSelectObject.h"

#include "mainwindow/MainImages.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumUtility.h"
#include "publishing/DialogParts.h"
#include "publishing/Title.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/ChooserTree.h"

#include <QPushButton>

namespace publishing {

using DialogParts::make;
using platform::ui::Twips;

frmSelectObject::frmSelectObject(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmSelectObject"));
    setWindowTitle(QStringLiteral("Select Object"));
    setFixedSize(Twips::toPxX(4800, this), Twips::toPxY(5400, this));
    m_images = new commoncontrols::ImageList(this);
    mainwindow::MainImages::Fill(*m_images);
    tvwProjectTree = make<commoncontrols::TreeView>(this, "tvwProjectTree", 120, 120, 4560, 4500);
    tvwProjectTree->setImageList(m_images);
    butOK = make<QPushButton>(this, "butOK", 2040, 4800, 1245, 375, QStringLiteral("OK"));
    butOK->setDefault(true);
    // Stays disabled until NodeChosen meets a node of an acceptable kind, so OK cannot confirm an
    // empty choice.
    butOK->setEnabled(false);
    butCancel = make<QPushButton>(this, "butCancel", 3405, 4800, 1245, 375, QStringLiteral("Cancel"));
    connect(tvwProjectTree, &commoncontrols::TreeView::NodeClick, this, [this](commoncontrols::Node& n) { NodeChosen(n); });
    // Double-click goes through the OK button, so folders or nodes that cannot be chosen only
    // react as the tree itself does.
    connect(tvwProjectTree, &commoncontrols::TreeView::DblClick, this, [this] {
        if (butOK->isEnabled()) butOK->click();
    });
    connect(butOK, &QPushButton::clicked, this, [this] {
        m_accepted = true;
        unload(QDialog::Accepted);
    });
    connect(butCancel, &QPushButton::clicked, this, [this] { unload(QDialog::Rejected); });
}

// When the dialog is not confirmed, or an error was shown, the result is empty and sNodeName keeps
// the caller's value.
QString frmSelectObject::GetObjectKey(QString& sNodeName, const QString& sPreSelectKey, bool bComponents) {
    try {
        frmSelectObject dialog(platform::ui::activeOwner());
        // Both must be set before the dialog is shown, because Form_Load reads them.
        dialog.m_components = bComponents;
        dialog.m_preselect = sPreSelectKey;
        dialog.showModal();
        // Cancel and the close box empty the result.
        if (!dialog.m_accepted) return {};
        sNodeName = dialog.resultName;
        return dialog.resultKey;
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        return {};
    }
}

// The order matters: the preselected key can only be found once the tree has been filled. An
// unknown key leaves nothing selected and OK disabled.
void frmSelectObject::Form_Load() {
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    platform::tryStep([&] { FillProjectTree(); });
    platform::tryStep([&] {
        if (m_preselect.isEmpty()) return;
        if (auto* node = tvwProjectTree->find(m_preselect)) {
            tvwProjectTree->setSelectedItem(node);
            node->EnsureVisible();
            // Applies the same test as a click, so a valid preselection can be confirmed at once.
            NodeChosen(*node);
        }
    });
}

// Errors are reported here and not passed on, so loading goes on to the preselection step.
void frmSelectObject::FillProjectTree() {
    try {
        tree::FillChooserTree(*tvwProjectTree, *GlobalRoutines::objProject(),
                              m_components ? tree::ChooserContent::Components : tree::ChooserContent::TemplatesAndScripts);
    } catch (const std::exception&) {
        platform::ui::MsgBox(QStringLiteral("An error occurred while filling the Project Tree.\r\n") +
                                 platform::errorFromException(std::current_exception()).description(),
                             platform::ui::mb::Exclamation, kTitle);
    }
}

// The key's prefix tells the kind of node. With m_components off, a "mapt" key with text "News"
// gives the name "Template folder: News", while a "tId=" key gives just "News".
void frmSelectObject::NodeChosen(commoncontrols::Node& node) {
    const QString key = node.Key();
    if (m_components) {
        const bool component = key.startsWith(QLatin1String("cId="));
        if (component) {
            resultKey = key;
            resultName = node.Text();
        }
        // Another kind of node leaves the previous resultKey and resultName in place; with OK
        // disabled they cannot be returned.
        butOK->setEnabled(component);
        return;
    }
    if (key.startsWith(QLatin1String("mapm"))) {
        resultName = QStringLiteral("Publication script folder: ") + node.Text();
    } else if (key.startsWith(QLatin1String("mapt"))) {
        resultName = QStringLiteral("Template folder: ") + node.Text();
    } else if (key.startsWith(QLatin1String("tId="))) {
        resultName = node.Text();
    } else {
        butOK->setEnabled(false);
        return;
    }
    resultKey = key;
    butOK->setEnabled(true);
}

}  // namespace publishing
