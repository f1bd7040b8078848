// F1 in the script, folder and save-as-component dialogs: from the name box it asks for the
// dialog's own help topic and changes nothing in the box.
#include "dialogs/frmFolderProperties.h"
#include "dialogs/frmSaveAsComponent.h"
#include "dialogs/frmScriptProperties.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

// The test opens three dialogs from one table, presses F1 in the name box of each and checks that
// the form emits its help signal once, with its own context number. A row joins the form name, the
// context, a cast to the name box and the call that opens the dialog. The handler is registered
// first and does its checks while that call is still running.
class DialogHelp : public lvtest::ProjectFixture {};

TEST_F(DialogHelp, F1AsksForTheDialogsOwnTopic) {
    auto& project = *GlobalRoutines::objProject();
    const int script = add(project.Templates(), {{"Name", "Publish"}, {"Type", 1}});
    const int folder = add(project.TemplateFolders(), {{"Name", "Articles"}});
    using Form = platform::ui::Form;
    const struct {
        const char* dialog;
        int context;
        std::function<QLineEdit*(Form&)> nameBox;
        std::function<void()> open;
    } cases[] = {
        {"frmScriptProperties", 69, [](Form& f) { return static_cast<frmScriptProperties&>(f).txtName; },
         [&] { frmScriptProperties::SetProperties(script, false); }},
        {"frmFolderProperties", 166, [](Form& f) { return static_cast<frmFolderProperties&>(f).txtName; },
         [&] {
             // SetProperties returns its results through these two, and they go unread here.
             bool forced = false;
             QString path;
             frmFolderProperties::SetProperties(folder, forced, path);
         }},
        {"frmSaveAsComponent", 102, [](Form& f) { return static_cast<frmSaveAsComponent&>(f).txtComponentName; },
         [] {
             std::int32_t id = 0;
             frmSaveAsComponent::GetComponentName(id);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // It is made anew for each row, so an expectation from one dialog does not carry over to
        // the next.
        lvtest::ScopedInteraction ui;
        // The checks sit inside the handler, so without this flag a dialog that did not open would
        // pass unnoticed.
        bool shown = false;
        ui->expectModal(c.dialog, [&](Form& f) {
            shown = true;
            QSignalSpy help(&f, SIGNAL(helpRequested(int)));
            // F1 leads to this message during the key click, so it has to be expected before the
            // click.
            ui->expectMessage("The help files cannot be found.");
            QLineEdit* box = c.nameBox(f);
            const QString before = box->text();
            QTest::keyClick(box, Qt::Key_F1);
            // It is an ASSERT because front() on an empty spy is undefined; it leaves the handler
            // alone, not the test.
            ASSERT_EQ(help.count(), 1);
            EXPECT_EQ(help.front().front().toInt(), c.context);
            EXPECT_EQ(box->text(), before);
        });
        c.open();
        EXPECT_TRUE(shown);
    }
}

}  // namespace
