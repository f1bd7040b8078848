// The Syntax Coloring dialog over the shipped syntax folder: its opening state, every node of
// the catalogue shown and written in its private model, what OK stores (and that Cancel and
// the close box store nothing), the defaults, Reset, the limits of its up-downs, and the code
// views taking the stored formats after OK.
#include "codeeditor/frmSyntaxSettings.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/ui/Colors.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using codeeditor::frmSyntaxSettings;
using E = frmSyntaxSettings::Element;

namespace {

// Every file under the folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Hidden files and subfolders are included and the key is the full path, so comparing two
    // snapshots shows added, removed and altered files alike. A file that cannot be opened is left
    // out.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) files.insert(f.fileName(), f.readAll());
    }
    return files;
}

QString formatOf(const classSyntaxManager& m, const E& e) { return frmSyntaxSettings::FormatOf(m, e); }

bool boldIn(const QString& format) {
    classSyntaxSetting s;
    // SetAll raises an error on an empty text, so a caller has to sort out elements without a
    // format first.
    s.SetAll(format);
    return s.Bold();
}

KeywordsPtr keywordSet(classSyntaxManager& m, const char* g, const char* s, const char* k) {
    // The path to a set runs from the group through the span to the keyword set, as the same set
    // name can occur under several spans.
    return frmSyntaxSettings::KeywordSetOf(m, {E::KeywordSet, g, s, k});
}

// The focus leaves the box, as a click elsewhere would take it.
void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent runs the handler before it returns, so a test can check the result on the next
    // line, without a visible window or real focus.
    QApplication::sendEvent(box, &out);
}

class SyntaxSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
        objApplicationSettings = std::make_shared<classApplicationSettings>();
    }
    void TearDown() override {
        // The dialog goes first, while the global settings object still exists.
        delete dialog;
        objApplicationSettings.reset();
    }
    frmSyntaxSettings& open() {
        // Deletes the previous dialog, so a reference from an earlier open() must not be used
        // after this.
        delete dialog;
        dialog = new frmSyntaxSettings(nullptr, nullptr);
        // The dialog is never shown here, so its loading is asked for directly.
        dialog->ensureLoaded();
        return *dialog;
    }
    // A sample file's text as an editor holds it.
    QString sample(const char* name) const {
        QFile f(QStringLiteral(LV_PROGRAM_DIR "/syntax/") + name + ".txt");
        if (!f.open(QIODevice::ReadOnly)) return QString();
        quilltext::CQuilltextCtrl editor;
        // The file goes through a control as the preview's text does, so both sides of a
        // comparison have been treated alike.
        editor.setText(QString::fromUtf8(f.readAll()));
        return editor.Text();
    }
    lvtest::TempHome home;
    lvtest::ScopedInteraction interaction;
    frmSyntaxSettings* dialog = nullptr;
};

}  // namespace

TEST_F(SyntaxSettingsDialog, OpensOnTheTemplateLanguageWithTheStoredSwitches) {
    GlobalRoutines::SaveSyntaxSetting("ShowPopups", "False");
    GlobalRoutines::SaveSyntaxSetting("TabIndent", "7");
    frmSyntaxSettings& d = open();
    EXPECT_EQ(d.windowTitle(), "Syntax Coloring");
    ASSERT_TRUE(d.treeOptions->SelectedItem());
    EXPECT_EQ(d.treeOptions->SelectedItem()->Key(), "lumivardemain");
    // The root node of the template language has no format of its own, so the format controls are
    // hidden.
    EXPECT_TRUE(d.frFormat->isHidden());
    EXPECT_EQ(d.rePreview->Text(), sample("lumivardepreview"));
    EXPECT_FALSE(d.rePreview->Locked());
    EXPECT_FALSE(d.chkShowPopups->isChecked());
    // Nothing was stored for this switch, so it shows its default, on.
    EXPECT_TRUE(d.chkDescriptions->isChecked());
    EXPECT_EQ(d.txtTabIndent->text(), "7");
    // Only the default group and the template language colour the preview.
    const QStringList groups = d.manager().dicGroups.Keys();
    ASSERT_FALSE(groups.isEmpty());
    for (const QString& name : groups)
        EXPECT_EQ(d.manager().dicGroups.Value(name)->GroupEnabled(),
                  name.compare("Default", Qt::CaseInsensitive) == 0 || name.compare("lumivarde", Qt::CaseInsensitive) == 0)
            << name.toStdString();
    struct Button {
        QPushButton* button;
        const char* caption;
    };
    for (const Button& b : {Button{d.butFactory, "System Defaults"}, Button{d.butReset, "&Reset"},
                            Button{d.butOK, "OK"}, Button{d.butCancel, "Cancel"}, Button{d.butHelp, "&Help"}})
        EXPECT_EQ(b.button->text(), b.caption);
}

TEST_F(SyntaxSettingsDialog, EveryNodeShowsItsElementAndWritesEveryElementOfItsRow) {
    frmSyntaxSettings& d = open();
    QStringList missing;
    for (const auto& node : frmSyntaxSettings::Catalogue()) {
        ASSERT_TRUE(d.treeOptions->find(node.key)) << node.key;
        EXPECT_EQ(d.treeOptions->find(node.key)->Text(), node.caption);
        // The Tag holds the node's kind as text and is empty for kind 0, a node with nothing to
        // format.
        EXPECT_EQ(d.treeOptions->find(node.key)->Tag().toString(), node.kind ? QString::number(node.kind) : QString());
        d.ClickNode(node.key);
        EXPECT_EQ(d.frFormat->isHidden(), node.kind == 0) << node.key;
        // General text has only a colour, so the bold check below does not apply to it.
        if (node.kind == 0 || node.kind == frmSyntaxSettings::kGeneralTextKind) continue;
        EXPECT_EQ(d.frHyperlink->isHidden(), node.hyperlinks.empty()) << node.key;
        EXPECT_EQ(d.frForceKeywords->isHidden(), node.kind != frmSyntaxSettings::kForcedCaseKind) << node.key;
        // The element exists in the shipped syntax, and the box shows its bold flag.
        const QString shown = formatOf(d.manager(), node.shown.front());
        if (shown.isEmpty()) {
            // Collected instead of failing at once, so the exact list can be compared after the
            // loop.
            missing << node.key;
            continue;
        }
        EXPECT_EQ(d.chkBold->isChecked(), boldIn(shown)) << node.key;
        const bool bold = !d.chkBold->isChecked();
        // The click must reach all elements the node writes, not just the one shown. An empty
        // written list means that the shown elements are the written ones.
        d.chkBold->click();
        for (const E& e : node.written.empty() ? node.shown : node.written) {
            EXPECT_FALSE(formatOf(d.manager(), e).isEmpty()) << node.key << " " << e.span;
            EXPECT_EQ(boldIn(formatOf(d.manager(), e)), bold) << node.key << " " << e.span;
        }
    }
    // The shipped syntax gives the Lasso and XML processing keywords no attribute format:
    // those nodes keep the controls as they were and write nothing.
    EXPECT_EQ(missing, QStringList({"lassoattributes", "xmlpiattributes"}));
}

TEST_F(SyntaxSettingsDialog, OkStoresAllThirteenCommentSpansAndCancelOrTheCloseBoxStoreNothing) {
    // Taken before any dialog opens; the settings are kept under this home, so an unchanged
    // snapshot proves that nothing was stored.
    const auto before = snapshot(home.path());
    // Way 0 presses Cancel; way 1 returns without pressing a button, which stands for the close
    // box.
    for (int way = 0; way < 2; ++way) {
        interaction->expectModal("frmSyntaxSettings", [way](platform::ui::Form& form) {
            auto& d = static_cast<frmSyntaxSettings&>(form);
            d.ClickNode("comments");
            d.chkBold->click();
            d.ClickNode("cssproperties");
            d.txtHyperlink->setText("http://example.org/#name#");
            // Moving to another node leaves the hyperlink edit behind, so the dialog holds pending
            // changes of more than one kind when it closes.
            d.ClickNode("htmltagkeywords");
            if (way == 0) d.butCancel->click();
        });
        EXPECT_FALSE(frmSyntaxSettings::Settings(nullptr, nullptr)) << way;
        EXPECT_EQ(snapshot(home.path()), before) << way;
    }
    frmSyntaxSettings& first = open();
    // Held by value, so the iterator into it stays valid after open() deletes the first dialog.
    const auto comments = frmSyntaxSettings::Catalogue();
    const auto it = std::find_if(comments.begin(), comments.end(), [](const auto& n) { return n.kind == 57; });
    ASSERT_NE(it, comments.end());
    ASSERT_EQ(it->written.size(), 13u);
    // The state expected after the click: the opposite of what the first comment span has now.
    const bool bold = !boldIn(formatOf(first.manager(), it->written.front()));
    // Queued before Settings is called, since that call runs the dialog and returns only once it
    // has closed.
    interaction->expectModal("frmSyntaxSettings", [](platform::ui::Form& form) {
        auto& d = static_cast<frmSyntaxSettings&>(form);
        d.ClickNode("comments");
        d.chkBold->click();
        d.butOK->click();
    });
    EXPECT_TRUE(frmSyntaxSettings::Settings(nullptr, nullptr));
    // A new opening reads what OK stored.
    frmSyntaxSettings& again = open();
    for (const E& e : it->written) EXPECT_EQ(boldIn(formatOf(again.manager(), e)), bold) << e.span;
}

TEST_F(SyntaxSettingsDialog, AHyperlinkGoesToEverySetOfItsNodeAndOkRewritesTheirFiles) {
    interaction->expectModal("frmSyntaxSettings", [](platform::ui::Form& form) {
        auto& d = static_cast<frmSyntaxSettings&>(form);
        d.ClickNode("cssproperties");
        d.txtHyperlink->setText("http://css.example.org/#name#");
        // Leaving the box writes it.
        leave(d.txtHyperlink);
        // CSSStyle and CSSMain each hold their own CSS set, so one edit has to reach both objects.
        EXPECT_EQ(keywordSet(d.manager(), "CSS", "CSSStyle", "CSS")->Tag(), "http://css.example.org/#name#");
        EXPECT_EQ(keywordSet(d.manager(), "CSS", "CSSMain", "CSS")->Tag(), "http://css.example.org/#name#");
        d.butOK->click();
    });
    EXPECT_TRUE(frmSyntaxSettings::Settings(nullptr, nullptr));
    frmSyntaxSettings& again = open();
    EXPECT_EQ(keywordSet(again.manager(), "CSS", "CSSMain", "CSS")->Tag(), "http://css.example.org/#name#");
}

TEST_F(SyntaxSettingsDialog, TheCaseMessageComesOnlyWhenTheCaseChanged) {
    interaction->expectModal("frmSyntaxSettings", [](platform::ui::Form& form) {
        auto& d = static_cast<frmSyntaxSettings&>(form);
        d.ClickNode("htmltagkeywords");
        // Leaving the box with the choice untouched must not count as a change, so OK brings no
        // message.
        leave(d.cmbForceKeywords);
        d.butOK->click();
    });
    EXPECT_TRUE(frmSyntaxSettings::Settings(nullptr, nullptr));
    EXPECT_TRUE(interaction.script().messages().isEmpty());
    interaction->expectModal("frmSyntaxSettings", [](platform::ui::Form& form) {
        auto& d = static_cast<frmSyntaxSettings&>(form);
        d.ClickNode("htmltagkeywords");
        // The list index is the value kept in eForceKeyword, and 2 means lower case.
        d.cmbForceKeywords->setCurrentIndex(2);
        leave(d.cmbForceKeywords);
        EXPECT_EQ(keywordSet(d.manager(), "HTML", "HTMLTags", "HTMLKeywords")->eForceKeyword, 2);
        d.butOK->click();
    });
    // The message comes while OK is handled, so it has to be expected before Settings runs.
    interaction->expectMessage("You changed the case of the HTML keywords.");
    EXPECT_TRUE(frmSyntaxSettings::Settings(nullptr, nullptr));
    frmSyntaxSettings& again = open();
    EXPECT_EQ(keywordSet(again.manager(), "HTML", "HTMLTags", "HTMLKeywords")->eForceKeyword, 2);
}

TEST_F(SyntaxSettingsDialog, DefaultsResetAndLimits) {
    frmSyntaxSettings& d = open();
    d.ClickNode("htmlmain");
    const bool bold = d.chkBold->isChecked();
    d.chkBold->click();
    // Answering No keeps the changed flag; the same question answered with Yes below restores the
    // shipped one.
    interaction->expectMessage("Are you sure want to reset to Lumivarde's original settings?", platform::ui::No);
    d.butFactory->click();
    EXPECT_EQ(d.chkBold->isChecked(), !bold);
    interaction->expectMessage("Are you sure want to reset to Lumivarde's original settings?", platform::ui::Yes);
    d.butFactory->click();
    EXPECT_EQ(d.chkBold->isChecked(), bold);
    d.chkShowPopups->click();
    EXPECT_FALSE(d.manager().bShowPopups);
    // Reset goes back to the stored switches, and as nothing was stored, popups are on again.
    d.butReset->click();
    EXPECT_TRUE(d.chkShowPopups->isChecked());
    // General text: a colour only, and the font size within 8 to 17.
    d.ClickNode("generaltext");
    EXPECT_FALSE(d.chkBold->isEnabled());
    EXPECT_FALSE(d.frGeneralText->isHidden());
    // Values past the limits are clamped: 30 gives 17 and 1 gives 8. The tab spacing has the
    // limits 1 and 10.
    d.UpDown1->setValue(30);
    EXPECT_EQ(d.txtFontSize->text(), "17");
    EXPECT_EQ(d.rePreview->FontSize(), 17);
    d.UpDown1->setValue(1);
    EXPECT_EQ(d.rePreview->FontSize(), 8);
    d.UpDown2->setValue(0);
    EXPECT_EQ(d.rePreview->TabSpacing(), 1);
    d.UpDown2->setValue(11);
    EXPECT_EQ(d.rePreview->TabSpacing(), 10);
    // The box cannot be typed into, so the up-down with its limits is the way to change the
    // number.
    EXPECT_TRUE(d.txtTabIndent->isReadOnly());
    // A colour chosen recolours the preview's plain text; a cancelled dialog changes nothing.
    interaction->expectColor(QColor(10, 20, 30));
    d.ChooseColor();
    EXPECT_EQ(d.rePreview->ForeColor(), platform::ui::RGB(10, 20, 30));
    // An empty answer plays the part of a cancelled colour dialog.
    interaction->expectColor(std::nullopt);
    d.ChooseColor();
    EXPECT_EQ(d.rePreview->ForeColor(), platform::ui::RGB(10, 20, 30));
}

TEST_F(SyntaxSettingsDialog, AnotherNodeOfTheSameRootKeepsWhatWasTypedIntoThePreview) {
    frmSyntaxSettings& d = open();
    d.ClickNode("htmlmain");
    EXPECT_EQ(d.rePreview->Text(), sample("htmlpreview"));
    // Stands in for the user's typing and differs from any sample, so a reload would be noticed.
    d.rePreview->setText("typed");
    d.ClickNode("htmlquotedtext");
    EXPECT_EQ(d.rePreview->Text(), "typed");
    // A node under another root loads that root's sample and replaces the typed text.
    d.ClickNode("xmlmain");
    // Unlike htmlmain, this root has no format of its own; its child xmltags below brings the
    // controls back.
    EXPECT_TRUE(d.frFormat->isHidden());
    EXPECT_EQ(d.rePreview->Text(), sample("xmlxslpreview"));
    d.ClickNode("xmltags");
    EXPECT_FALSE(d.frFormat->isHidden());
}
