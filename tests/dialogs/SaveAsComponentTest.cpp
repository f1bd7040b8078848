// The save-as-component dialog on a real project, with and without component folders.
#include "dialogs/frmSaveAsComponent.h"
#include "platform/commoncontrols/TreeView.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Exercises the save-as-component dialog through its static GetComponentName call, which returns
// the name and writes the folder id to its argument. Each test queues a handler with expectModal
// and then makes the call, and the handler works the widgets while the dialog is open. The handler
// must be queued first, because the call returns only after the dialog has closed. Rows added to
// the project beforehand decide whether the folder tree is shown.
class SaveAsComponent : public lvtest::ProjectFixture {
protected:
    frmSaveAsComponent& as(platform::ui::Form& f) { return static_cast<frmSaveAsComponent&>(f); }
};

TEST_F(SaveAsComponent, WithoutFoldersOkFollowsTheNameAndTheNameRuleAndDuplicatesAreRefused) {
    // With this delimiter "a_+b" stays in the box as entered, so the refusal comes from the check
    // behind OK.
    GlobalRoutines::objProject()->setTagStart("_+");
    add(GlobalRoutines::objProject()->Components(), {{"Name", "Header"}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSaveAsComponent", [&](platform::ui::Form& f) {
        auto& d = as(f);
        EXPECT_EQ(d.windowTitle(), "Save As Component");
        EXPECT_TRUE(d.tvwFolders->isHidden());
        EXPECT_FALSE(d.butOK->isEnabled());
        // Differs from the stored "Header" only in case, so the refusal shows that the duplicate
        // test ignores case.
        d.txtComponentName->setText("HEADER");
        EXPECT_TRUE(d.butOK->isEnabled());
        ui->expectMessage("A component with this name already exists in this project.");
        d.butOK->click();
        d.txtComponentName->setText("a_+b");
        ui->expectMessage("The component name contains illegal characters. Avoid these characters: ");
        d.butOK->click();
        d.txtComponentName->clear();
        EXPECT_FALSE(d.butOK->isEnabled());
        // The space is dropped as the text is set, which leaves a name that passes the rule.
        d.txtComponentName->setText("Foot er");
        EXPECT_EQ(d.txtComponentName->text(), "Footer");
        d.butOK->click();
    });
    // Starts at -1 so that the 0 checked below must have been written by the call.
    std::int32_t folder = -1;
    EXPECT_EQ(frmSaveAsComponent::GetComponentName(folder), "Footer");
    EXPECT_EQ(folder, 0);
}

TEST_F(SaveAsComponent, WithFoldersOkNeedsTheSectionOrAFolderAndCancelReturnsNothing) {
    auto folders = GlobalRoutines::objProject()->ComponentFolders();
    const int parts = add(folders, {{"Name", "Parts"}, {"FolderId", 0}});
    const int inner = add(folders, {{"Name", "Inner"}, {"FolderId", parts}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSaveAsComponent", [&](platform::ui::Form& f) {
        auto& d = as(f);
        auto& tree = *d.tvwFolders;
        // The root is selected at first but is no place for a component, so a name alone does not
        // enable OK.
        EXPECT_EQ(tree.SelectedItem()->Key(), "project");
        d.txtComponentName->setText("Box");
        EXPECT_FALSE(d.butOK->isEnabled());
        // Emitting the signal stands in for a mouse click. A folder's node key is "mapc" followed
        // by its row id.
        emit tree.NodeClick(*tree.find(QStringLiteral("mapc%1").arg(inner)));
        EXPECT_TRUE(d.butOK->isEnabled());
        emit tree.NodeClick(*tree.find("project"));
        EXPECT_FALSE(d.butOK->isEnabled());
        // The section itself is a valid target and gives folder id 0.
        emit tree.NodeClick(*tree.find("components"));
        d.butOK->click();
    });
    std::int32_t folder = -1;
    EXPECT_EQ(frmSaveAsComponent::GetComponentName(folder), "Box");
    EXPECT_EQ(folder, 0);

    ui->expectModal("frmSaveAsComponent", [&](platform::ui::Form& f) {
        auto& d = as(f);
        d.txtComponentName->setText("Box");
        emit d.tvwFolders->NodeClick(*d.tvwFolders->find(QStringLiteral("mapc%1").arg(inner)));
        d.butOK->click();
    });
    EXPECT_EQ(frmSaveAsComponent::GetComponentName(folder), "Box");
    EXPECT_EQ(folder, inner);

    // Name and folder are both valid here, so the empty answer is due only to closing without OK.
    ui->expectModal("frmSaveAsComponent", [&](platform::ui::Form& f) {
        auto& d = as(f);
        d.txtComponentName->setText("Box");
        emit d.tvwFolders->NodeClick(*d.tvwFolders->find(QStringLiteral("mapc%1").arg(parts)));
    });  // the close box
    EXPECT_EQ(frmSaveAsComponent::GetComponentName(folder), "");
}

}  // namespace
