// Wizard > Frameset in the program's own main window: chosen with the mouse, its pages worked
// with clicks and keys, the rows it stores read back from the project file, the frameset open
// in the editor, and the stored frameset published by the engine.
#include "codewizards/WizardTestSupport.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ProgramFixture.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "mainwindow/TransPicOCX.h"
#include "projectwizards/frmWizardFrameset.h"
#include "support/UserGestures.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

using lvtest::clickButton;
using lvtest::clickWizard;
using projectwizards::frmWizardFrameset;

namespace {

class ProgramFrameset : public lvtest::ProgramFixture {
protected:
    static std::shared_ptr<dao::Recordset> query(const QString& sql, const QVariantList& args = {}) {
        return GlobalRoutines::objProject()->Database()->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbSQLPassThrough, args);
    }
    static int count(const QString& table, const QString& name) {
        return query("SELECT COUNT(*) FROM " + table + " WHERE Name = ?", {name})->Fields(0).AsLong();
    }
    static int folderId(const QString& table, const QString& name) {
        return query("SELECT Id FROM " + table + " WHERE Name = ?", {name})->Fields(0).AsLong();
    }
    static QLineEdit* editOf(QComboBox* combo) { return combo->lineEdit(); }
    static void clickLayout(frmWizardFrameset& f, int k) {
        QTest::mouseClick(f.imgFrameset[k], Qt::LeftButton, {}, QPoint(10, 10));
    }
    frmMain* open() {
        frmMain* w = start(project);
        EXPECT_NE(w, nullptr);
        return w;
    }
    void runWizard(frmMain& w, std::function<void(frmWizardFrameset&)> script) {
        seam().expectModal("frmWizardFrameset", [script](platform::ui::Form& f) {
            auto& wizard = static_cast<frmWizardFrameset&>(f);
            lvtest::showWizard(wizard);
            script(wizard);
        });
        ASSERT_EQ(lvtest::ChooseFromMenuBar(w, "mnuWizard", "mnuWizardFrameset").toStdString(), "");
        EXPECT_EQ(seam().pending(), "");
    }
    lvtest::ScriptedInteraction& seam() { return m_seam.script(); }
    lvtest::ScopedInteraction m_seam;
};

}  // namespace

TEST_F(ProgramFrameset, MakesTheFramesetItsFrameTemplatesAndTheComponentAndOpensTheFrameset) {
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    runWizard(*w, [](frmWizardFrameset& f) {
        // Every layout shows its picture, the frames page the numbered one of the layout chosen.
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(f.imgFrameset[k]->TransPicture().isNull()) << k;
        EXPECT_FALSE(f.imgFramesetNum->TransPicture().isNull());
        clickLayout(f, 4);  // top-left-right
        EXPECT_EQ(f.FramesetType(), 4);
        EXPECT_EQ(f.txtComponentName->text(), "FramesetTopLeftRight");
        clickWizard(f, "butNext");
        // The top frame shows an existing template; the left one is resizable.
        lvtest::TypeOver(editOf(f.cmbTemplateName[1]), "About");
        clickButton(f.chkSizeable[2]);
        clickWizard(f, "butNext");
        lvtest::TypeOver(f.txtFrameSet, "Site");
        ASSERT_TRUE(lvtest::ClickNode(*f.tvwTemplateFolders, "mapt" + QString::number(folderId("TemplateFolders", "Pages"))));
        clickWizard(f, "butNext");
        clickButton(f.optInComponent);
        EXPECT_TRUE(f.txtComponentName->isEnabled());
        ASSERT_TRUE(lvtest::ClickNode(*f.tvwComponentFolders, "mapc" + QString::number(folderId("ComponentFolders", "Layout"))));
        clickWizard(f, "butFinish");
    });

    const int pages = folderId("TemplateFolders", "Pages");
    const auto site = query("SELECT Id, FolderId, Path, FileName, Type, Code FROM Templates WHERE Name = 'Site'");
    ASSERT_FALSE(site->Eof());
    EXPECT_EQ(site->Fields("FolderId").AsLong(), pages);
    EXPECT_EQ(site->Fields("Path").AsText(), "\\pages\\");
    EXPECT_EQ(site->Fields("FileName").AsText(), "Site");
    const QString code = site->Fields("Code").AsText();
    EXPECT_TRUE(code.contains("\t{{FramesetTopLeftRight\r\n")) << code.toStdString();
    EXPECT_TRUE(code.contains("\t\tTopLink=\"{{Link Template='About'}}\"\r\n")) << code.toStdString();
    // One new frame template per new name, none for the existing one.
    EXPECT_EQ(count("Templates", "About"), 1);
    for (const char* frame : {"DocumentLeft", "DocumentRight"}) {
        const auto rs = query("SELECT FolderId, Path, Code FROM Templates WHERE Name = ?", {frame});
        ASSERT_FALSE(rs->Eof()) << frame;
        EXPECT_EQ(rs->Fields("FolderId").AsLong(), pages);
        EXPECT_EQ(rs->Fields("Path").AsText(), "\\pages\\");
        EXPECT_EQ(rs->Fields("Code").AsText(), "<HTML>\r\n<BODY>\r\n\r\n</BODY>\r\n</HTML>");
    }
    const auto component = query("SELECT Id, FolderId, Code, Parameters FROM Components WHERE Name = 'FramesetTopLeftRight'");
    ASSERT_FALSE(component->Eof());
    EXPECT_EQ(component->Fields("FolderId").AsLong(), folderId("ComponentFolders", "Layout"));
    EXPECT_TRUE(component->Fields("Code").AsText().contains("\t\t<FRAME FRAMEBORDER=\"%(LeftBorder)\""));
    EXPECT_EQ(component->Fields("Parameters").AsText().split(QChar(0)).size(), 11);

    // The frameset is the selected node, open in the editor; the others are in the tree.
    const QString key = "tId=" + QString::number(site->Fields("Id").AsLong());
    ASSERT_NE(w->tvwProject->SelectedItem(), nullptr);
    EXPECT_EQ(w->tvwProject->SelectedItem()->Key(), key);
    EXPECT_EQ(w->tvwProject->find(key)->Parent()->Key(), "mapt" + QString::number(pages));
    const QString componentKey = "cId=" + QString::number(component->Fields("Id").AsLong());
    ASSERT_NE(w->tvwProject->find(componentKey), nullptr);
    EXPECT_EQ(w->tvwProject->find(componentKey)->Parent()->Key(),
              "mapc" + QString::number(folderId("ComponentFolders", "Layout")));
    auto* txtCode = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(txtCode, nullptr);
    EXPECT_EQ(txtCode->Text(), code);

    // The engine publishes the stored frameset into frames that show the published pages.
    const int siteId = site->Fields("Id").AsLong();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTemporaryDir out;
    lvengine::EngineTemplates engine;
    engine.PrepareProject(vellumkit::VellumFileName(project), nullptr, false, true, "Local", 0, QString());
    engine.RunProfile()->setServerLocation(out.path());
    engine.PublishTemplate(siteId, 0, nullptr);
    QFile page(out.path() + "/pages/Site.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("src=\"About.html\" name=\"Top\">")) << html.toStdString();
    EXPECT_FALSE(html.contains("%(")) << html.toStdString();
    EXPECT_EQ(html.count("<FRAME "), 3) << html.toStdString();
}

// Each page refuses what would break the frameset, with its message, and stays.
TEST_F(ProgramFrameset, PagesRefuseNamesThatWouldBreakTheMarkupAndStay) {
    // A template of the default name exists: that default is not proposed.
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    runWizard(*w, [this](frmWizardFrameset& f) {
        QSignalSpy help(&f, &codewizards::CodeWizardWindow::helpRequested);
        QTest::keyClick(f.imgFrameset[1], Qt::Key_F1);
        EXPECT_EQ(help.count(), 1);
        EXPECT_EQ(help.value(0).value(0).toInt(), 194);
        clickWizard(f, "butNext");
        // Typed characters of the list are dropped; Backspace still works.
        lvtest::TypeOver(f.txtFrameName[1], "Top frame<1>");
        EXPECT_EQ(f.txtFrameName[1]->text(), "Topframe1");
        lvtest::TypeOver(f.txtFrameName[1], "Top");
        // A template name left empty.
        lvtest::TypeOver(editOf(f.cmbTemplateName[2]), "");
        seam().expectMessage("Select or enter the name of the frame templates.");
        clickWizard(f, "butNext");
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page2");
        lvtest::TypeOver(editOf(f.cmbTemplateName[2]), "DocumentBottom");
        // Pasted names pass the filter, not the page.
        const struct {
            QLineEdit* box;
            const char* pasted;
            const char* message;
        } pasted[] = {{f.txtFrameName[1], "Top\" onload=\"x", "The frame name contains illegal characters"},
                      {editOf(f.cmbTemplateName[1]), "Doc'}}", "The template name contains illegal characters"}};
        for (const auto& p : pasted) {
            const QString before = p.box->text();
            QApplication::clipboard()->setText(QString::fromLatin1(p.pasted));
            lvtest::TypeOver(p.box, "");
            QTest::keyClick(p.box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(p.box->text(), QString::fromLatin1(p.pasted));
            seam().expectMessage(QString::fromLatin1(p.message));
            clickWizard(f, "butNext");
            EXPECT_EQ(f.Wizard1->CurrentPage(), "page2") << p.pasted;
            lvtest::TypeOver(p.box, before);
        }
        clickWizard(f, "butNext");
        ASSERT_EQ(f.Wizard1->CurrentPage(), "page3");
        const struct {
            const char* name;
            const char* message;
        } refused[] = {
            {"", "The frameset name contains illegal characters"},
            {"About", "A template or publication script with this name already exists in this project."},
            {"DocumentBottom", "the frameset template needs another name"},
        };
        for (const auto& r : refused) {
            lvtest::TypeOver(f.txtFrameSet, QString::fromLatin1(r.name));
            seam().expectMessage(QString::fromLatin1(r.message));
            clickWizard(f, "butNext");
            EXPECT_EQ(f.Wizard1->CurrentPage(), "page3") << r.name;
        }
        lvtest::TypeOver(f.txtFrameSet, "Frames");
        clickWizard(f, "butNext");
        // With "No" the component name is neither looked up nor stored.
        EXPECT_FALSE(f.txtComponentName->isEnabled());
        clickButton(f.optInComponent);
        lvtest::TypeOver(f.txtComponentName, "PageHeader");
        seam().expectMessage("A component with this name already exists in this project.");
        clickWizard(f, "butFinish");
        EXPECT_EQ(count("Templates", "Frames"), 0);
        clickWizard(f, "butCancel");
    });
    EXPECT_EQ(count("Templates", "Frames"), 0);
    EXPECT_EQ(count("Templates", "DocumentTop"), 0);
}

TEST_F(ProgramFrameset, ADefaultTemplateNameThatExistsIsNotProposedAndAFrameShowsIt) {
    {
        // Another run made a template of the default name before this one opened the project.
        auto p = std::make_shared<lvengine::EngineProject>();
        p->OpenProject(vellumkit::VellumFileName(project));
        p->Database()->Execute("INSERT INTO Templates (Name, Code, Type, FolderId) VALUES ('DocumentTop', 'x', 0, 0)",
                               dao::dbSQLPassThrough);
    }
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    runWizard(*w, [](frmWizardFrameset& f) {
        clickWizard(f, "butNext");
        EXPECT_EQ(f.cmbTemplateName[1]->currentText(), "");
        EXPECT_EQ(f.cmbTemplateName[2]->currentText(), "DocumentBottom");
        EXPECT_FALSE(f.conFrame[3]->isVisibleTo(&f));
        // The list offers the project's templates, publication scripts left out.
        EXPECT_GE(f.cmbTemplateName[1]->findText("DocumentTop"), 0);
        EXPECT_LT(f.cmbTemplateName[1]->findText("PublishSite"), 0);
        f.cmbTemplateName[1]->setCurrentIndex(f.cmbTemplateName[1]->findText("DocumentTop"));
        clickWizard(f, "butNext");
        clickWizard(f, "butNext");
        clickWizard(f, "butFinish");
    });
    EXPECT_EQ(count("Templates", "DocumentTop"), 1);
    EXPECT_EQ(count("Templates", "DocumentBottom"), 1);
    const auto rs = query("SELECT Code, Path, FolderId FROM Templates WHERE Name = 'Frameset'");
    ASSERT_FALSE(rs->Eof());
    // No folder chosen: the section itself.
    EXPECT_EQ(rs->Fields("FolderId").AsLong(), 0);
    EXPECT_EQ(rs->Fields("Path").AsText(), "\\");
    EXPECT_TRUE(rs->Fields("Code").AsText().contains("src=\"{{Link Template='DocumentTop'}}\" name=\"Top\">"));
    EXPECT_EQ(w->tvwProject->SelectedItem()->Parent()->Key(), "templates");
    // The new nodes stand in order among the others: folders first, then by name.
    QStringList templates;
    for (commoncontrols::Node* n = w->tvwProject->find("templates")->Child(); n; n = n->Next())
        if (n->Key().startsWith("tId=")) templates << n->Text();
    QStringList sorted = templates;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(templates, sorted);
}

namespace {

// A step of Finish that fails on its row, and the user's way on: the name the project file
// cannot hold (longer than a name field takes) is put right and Finish is pressed again.
struct FailedStep {
    const char* name;
    bool inComponent;     // the component's name is the long one, else the second frame's template
    const char* message;  // what the failed step says
};

class FinishAgain : public ProgramFrameset, public ::testing::WithParamInterface<FailedStep> {};

}  // namespace

TEST_P(FinishAgain, AfterAFailedStepMakesNothingTwice) {
    const FailedStep& c = GetParam();
    const QString tooLong(300, QLatin1Char('x'));
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    int framesetId = 0;
    runWizard(*w, [&](frmWizardFrameset& f) {
        clickWizard(f, "butNext");
        const QString top = f.cmbTemplateName[1]->currentText();
        const QString bottom = f.cmbTemplateName[2]->currentText();
        ASSERT_FALSE(top.isEmpty());
        if (!c.inComponent) lvtest::TypeOver(editOf(f.cmbTemplateName[2]), tooLong);
        clickWizard(f, "butNext");
        lvtest::TypeOver(f.txtFrameSet, "Frames");
        clickWizard(f, "butNext");
        clickButton(f.optInComponent);
        lvtest::TypeOver(f.txtComponentName, c.inComponent ? tooLong : QStringLiteral("FramesBody"));
        seam().expectMessage(QString::fromLatin1(c.message));
        clickWizard(f, "butFinish");
        // The wizard stays on its page with what the user gave; the rows before the failed
        // one are stored, the failed one is not.
        ASSERT_EQ(seam().pending(), "");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page4");
        EXPECT_EQ(count("Templates", "Frames"), 1);
        framesetId = query("SELECT Id FROM Templates WHERE Name = 'Frames'")->Fields(0).AsLong();
        EXPECT_EQ(count("Templates", top), 1);
        EXPECT_EQ(count("Templates", tooLong) + count("Components", tooLong), 0);
        if (c.inComponent) {
            lvtest::TypeOver(f.txtComponentName, "FramesBody");
        } else {
            // Back through the frameset's page, which takes the name this window stored.
            clickWizard(f, "butPrevious");
            clickWizard(f, "butPrevious");
            ASSERT_EQ(f.Wizard1->CurrentPage(), "page2");
            lvtest::TypeOver(editOf(f.cmbTemplateName[2]), bottom);
            clickWizard(f, "butNext");
            clickWizard(f, "butNext");
            ASSERT_EQ(f.Wizard1->CurrentPage(), "page4");
        }
        clickWizard(f, "butFinish");
        EXPECT_FALSE(f.isVisible());
        // One row of each name; the frameset is the row written the first time, its code
        // rewritten with the names of this Finish.
        EXPECT_EQ(count("Templates", "Frames"), 1);
        EXPECT_EQ(query("SELECT Id FROM Templates WHERE Name = 'Frames'")->Fields(0).AsLong(), framesetId);
        EXPECT_EQ(count("Templates", top), 1);
        EXPECT_EQ(count("Templates", bottom), 1);
        EXPECT_EQ(count("Components", "FramesBody"), 1);
        const QString code = query("SELECT Code FROM Templates WHERE Name = 'Frames'")->Fields(0).AsText();
        EXPECT_TRUE(code.contains("{{FramesBody")) << code.toStdString();
        EXPECT_FALSE(code.contains(tooLong));
    });
    // The tree shows each new object once, the frameset selected.
    int nodes = 0;
    for (commoncontrols::Node* n : w->tvwProject->allNodes()) nodes += n->Text() == "Frames" ? 1 : 0;
    EXPECT_EQ(nodes, 1);
    ASSERT_NE(w->tvwProject->SelectedItem(), nullptr);
    EXPECT_EQ(w->tvwProject->SelectedItem()->Key(), "tId=" + QString::number(framesetId));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, FinishAgain,
    ::testing::Values(FailedStep{"FrameTemplate", false, "An error occurred while creating frameset documents.\r\n"},
                      FailedStep{"Component", true, "An error occurred while creating the frameset component.\r\n"}),
    [](const ::testing::TestParamInfo<FailedStep>& info) { return std::string(info.param.name); });
