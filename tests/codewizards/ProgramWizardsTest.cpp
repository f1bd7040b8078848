// The code wizards in the program: chosen from the Wizard menu of the main window with the
// program's subsystems installed, worked page by page, and their HTML found in the code editor
// at the caret of the object taken into use.
#include "WizardTestSupport.h"
#include "codewizards/frmTableWizard.h"
#include "codewizards/frmWizardColor.h"
#include "codewizards/frmWizardFont.h"
#include "codewizards/frmWizardFormElements.h"
#include "codewizards/frmWizardStyleTranslations.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/word/WordPackage.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/UpDown.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/ProgramFixture.h"
#include "platform/commoncontrols/TreeView.h"
#include "panes/TreeKeys.h"

#include <QLineEdit>

using lvtest::clickButton;
using lvtest::clickCell;
using lvtest::clickWizard;

namespace {

// Runs each wizard from the main window's menu and compares the code editor's text before and
// after. A test opens the project on a template, keeps the text, queues a script for the modal
// wizard and only then chooses the menu entry. The script works the pages while the menu command
// is still running, so the text can be checked as soon as the command returns. Insertions are
// checked around the caret; the font test compares the whole text, because its tags enclose a
// selection.
class ProgramWizards : public lvtest::ProgramFixture {
protected:
    // Opens the sample project and clicks the template's node in the project tree.
    frmMain* openOn(const char* templateName) {
        frmMain* w = start(project);
        // A null window is passed on for the test to assert on, since the ASSERT macros cannot be
        // used in a function that returns a value.
        if (!w) return nullptr;
        const QString key = lvtest::treeKeyOf(*w, "tId=", QString::fromLatin1(templateName));
        EXPECT_FALSE(key.isEmpty()) << templateName;
        commoncontrols::Node* node = w->tvwProject->Nodes(key).get();
        // The node may be scrolled away or under a closed parent, where it has no usable rectangle
        // to click. It must be brought into view before the rectangle is taken.
        node->EnsureVisible();
        const QRect r = w->tvwProject->visualRect(w->tvwProject->indexOf(node));
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the tree widget itself.
        QTest::mouseClick(w->tvwProject->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        return w;
    }
    // Gives null when the hosted control is absent or of another class.
    static quilltext::CQuilltextCtrl* code(frmMain& w) {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl("txtCode"));
    }
    // The text stands at the caret, the caret after it, the rest as it was.
    static void expectInsertedAtCaret(quilltext::CQuilltextCtrl& txtCode, const QString& before, const QString& text) {
        // The caret is expected just behind the insertion, so the text starts n characters before
        // it. For "rgb(255,255,0)" n is 14, and the 14 characters left of the caret must be that
        // text.
        const int caret = txtCode.SelStart();
        const int n = static_cast<int>(text.size());
        EXPECT_EQ(txtCode.Text().mid(caret - n, n), text);
        // Cutting the insertion out again must give the old text, which shows that nothing else
        // was changed or replaced.
        EXPECT_EQ(txtCode.Text().left(caret - n) + txtCode.Text().mid(caret), before);
    }
};

// Also checks the captions of the wizard frame, and that the command itself takes the object into
// use, as only its tree node was clicked before.
TEST_F(ProgramWizards, ColorInsertsTheChosenColourAtTheCaret) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    quilltext::CQuilltextCtrl* txtCode = code(*w);
    ASSERT_NE(txtCode, nullptr);
    const QString before = txtCode->Text();
    seam->expectModal("frmWizardColor", [](platform::ui::Form& f) {
        // The cast is unchecked and relies on the form name given to expectModal.
        auto& wizard = static_cast<codewizards::frmWizardColor&>(f);
        lvtest::showWizard(wizard);
        // The frame's buttons carry their captions in the program.
        const struct {
            const char* button;
            // The ampersand marks the shortcut letter and is part of what text() returns.
            const char* caption;
        } captions[] = {{"butPrevious", "< &Back"}, {"butNext", "&Next >"}, {"butFinish", "&Finish"},
                        {"butCancel", "&Cancel"}, {"butHelp", "&Help"}};
        for (const auto& c : captions) {
            QAbstractButton* b = lvtest::wizardButton(wizard, c.button);
            // A failed ASSERT leaves only this lambda, not the test around it.
            ASSERT_NE(b, nullptr) << c.button;
            EXPECT_EQ(b->text(), QString::fromLatin1(c.caption)) << c.button;
        }
        clickWizard(wizard, "butNext");
        clickCell(wizard.ssWeb, 7, 7);
        clickWizard(wizard, "butNext");
        // Selects the rgb() notation. The table test leaves this option alone and gets its colour
        // as #FF0000.
        clickButton(wizard.optRGB);
        clickWizard(wizard, "butFinish");
    });
    lvtest::chooseMenu(*w, "mnuWizard", "mnuWizardColor");
    EXPECT_TRUE(w->objectPanesSeam()->ObjectInUse());
    expectInsertedAtCaret(*txtCode, before, "rgb(255,255,0)");
}

TEST_F(ProgramWizards, FormElementInsertsTheElementAtTheCaret) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    quilltext::CQuilltextCtrl* txtCode = code(*w);
    const QString before = txtCode->Text();
    seam->expectModal("frmWizardFormElements", [](platform::ui::Form& f) {
        auto& wizard = static_cast<codewizards::frmWizardFormElements&>(f);
        lvtest::showWizard(wizard);
        // The picture decides which element is built; this one leads to the check box, whose
        // fields are filled in below.
        QTest::mouseClick(wizard.imgType[6], Qt::LeftButton, {}, QPoint(10, 10));
        clickWizard(wizard, "butNext");
        QTest::keyClicks(wizard.txtCBLabel, "Subscribe");
        QTest::keyClicks(wizard.txtCBName, "news");
        QTest::keyClicks(wizard.txtCBValue, "yes");
        // Ticking this adds the CHECKED attribute at the end of the tag.
        clickButton(wizard.chkCBChecked);
        clickWizard(wizard, "butFinish");
    });
    lvtest::chooseMenu(*w, "mnuWizard", "mnuWizardFormElement");
    // The label goes directly before the tag, with no blank between them.
    expectInsertedAtCaret(*txtCode, before, "Subscribe<INPUT TYPE=\"checkbox\" NAME=\"news\" VALUE=\"yes\" CHECKED>");
}

// Covers a wizard that opens another one: the colour picked in the inner wizard has to come back
// as an attribute of the chosen cell.
TEST_F(ProgramWizards, TableInsertsTheTableAtTheCaret) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    quilltext::CQuilltextCtrl* txtCode = code(*w);
    const QString before = txtCode->Text();
    // The seam is captured because the script queues a second modal form while the first is still
    // open.
    seam->expectModal("frmTableWizard", [&seam](platform::ui::Form& f) {
        auto& wizard = static_cast<codewizards::frmTableWizard&>(f);
        lvtest::showWizard(wizard);
        // The Down keys on both controls shrink the table to the two rows of one cell found in the
        // expected HTML.
        for (int i = 0; i < 4; ++i) QTest::keyClick(wizard.UpDown1, Qt::Key_Down);
        for (int i = 0; i < 3; ++i) QTest::keyClick(wizard.UpDown2, Qt::Key_Down);
        // The colour belongs to the cell chosen here, so only the first TD carries BGCOLOR and the
        // second row's stays plain.
        QTest::mouseClick(wizard.CellButton(1, 1), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(wizard.chkBackgroundColor, Qt::LeftButton, {}, QPoint(8, 8));
        // The cell's colour comes from the Color wizard, opened by the "..." button.
        seam->expectModal("frmWizardColor", [](platform::ui::Form& c) {
            auto& colour = static_cast<codewizards::frmWizardColor&>(c);
            lvtest::showWizard(colour);
            clickWizard(colour, "butNext");
            clickCell(colour.ssWeb, 2, 7);
            // Finish is taken from the colour page itself, without going through the notation page
            // first.
            clickWizard(colour, "butFinish");
        });
        // The inner wizard runs to its end within this click, so the colour is already set when
        // Finish is clicked on the table.
        QTest::mouseClick(wizard.butBackgroundColor, Qt::LeftButton);
        clickWizard(wizard, "butFinish");
    });
    lvtest::chooseMenu(*w, "mnuWizard", "mnuWizardTable");
    expectInsertedAtCaret(*txtCode, before,
                          "<TABLE>\r\n\t<TR>\r\n\t\t<TD BGCOLOR=\"#FF0000\"></TD>\r\n\t</TR>\r\n\t<TR>\r\n\t\t<TD></TD>\r\n"
                          "\t</TR>\r\n</TABLE>");
}

// The font tags go around the selection.
TEST_F(ProgramWizards, FontWrapsTheSelection) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    quilltext::CQuilltextCtrl* txtCode = code(*w);
    // The object is in use first (a double click on its description), so that taking it into
    // use for the command keeps the selection.
    QTest::mouseDClick(w->findChild<QLineEdit*>("txtDescription"), Qt::LeftButton);
    ASSERT_TRUE(w->objectPanesSeam()->ObjectInUse());
    const QString before = txtCode->Text();
    // With fewer than four characters the selection made below could not reach its length.
    ASSERT_GE(before.size(), 4);
    txtCode->setFocus();
    // Starting from the very beginning makes the selection the first four characters, which is
    // what left(4) and mid(4) rely on at the end.
    QTest::keyClick(txtCode, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) QTest::keyClick(txtCode, Qt::Key_Right, Qt::ShiftModifier);
    // Confirms the selection before the wizard opens, so that a failure here is not taken for one
    // of the wizard.
    ASSERT_EQ(txtCode->SelLength(), 4);
    seam->expectModal("frmWizardFont", [](platform::ui::Form& f) {
        auto& wizard = static_cast<codewizards::frmWizardFont&>(f);
        lvtest::showWizard(wizard);
        QTest::mouseClick(wizard.chkBold, Qt::LeftButton, {}, QPoint(8, 8));
        wizard.cmbSize->setCurrentIndex(8);  // "3"
        clickWizard(wizard, "butFinish");
    });
    lvtest::chooseMenu(*w, "mnuWizard", "mnuWizardFont");
    // FONT encloses B, and the selected text is kept between them with the rest following
    // unchanged.
    EXPECT_EQ(txtCode->Text(), "<FONT SIZE=\"3\"><B>" + before.left(4) + "</B></FONT>" + before.mid(4));
}

// A .docx's styles become transformation definitions at the caret.
TEST_F(ProgramWizards, WordStylesInsertTheDefinitionsOfADocument) {
    lvtest::ScopedInteraction seam;
    const QString docx = home.path() + "/letter.docx";
    ASSERT_TRUE(lvtest::writeDocx(docx, lvtest::sampleStyles()));
    frmMain* w = openOn("NewsItem");
    ASSERT_NE(w, nullptr);
    quilltext::CQuilltextCtrl* txtCode = code(*w);
    const QString before = txtCode->Text();
    // The document's path and the seam are captured by reference; both outlive the menu command
    // that runs this script.
    seam->expectModal("frmWizardStyleTranslations", [&](platform::ui::Form& f) {
        auto& wizard = static_cast<codewizards::frmWizardStyleTranslations&>(f);
        lvtest::showWizard(wizard);
        // The answer to the file dialog has to be queued before the button that opens the dialog
        // is clicked.
        seam->expectFile(QStringList{docx});
        QTest::mouseClick(wizard.butBrowseFile, Qt::LeftButton);
        clickButton(wizard.chkCustom);
        clickWizard(wizard, "butNext");
        // With 1 as the second index, cells 3 and 4 are the prefix and postfix of the first style,
        // Price. The second style is left unfilled and is still written, with both values empty.
        wizard.ssStyleTrans->setCellText(3, 1, "<SPAN CLASS='price'>");
        wizard.ssStyleTrans->setCellText(4, 1, "</SPAN>");
        clickWizard(wizard, "butNext");
        // Nothing is entered for tables, so the TransformTable line expected below shows the
        // values the wizard supplies itself.
        clickWizard(wizard, "butNext");
        // The name chosen here ends up in the last definition, TransformDefaultStyle.
        wizard.cmbDefaultStyle->setCurrentText("Normal");
        clickWizard(wizard, "butFinish");
    });
    lvtest::chooseMenu(*w, "mnuWizard", "mnuWizardStyleTrans");
    // The expected text ends with a line break, so the caret must stand at the start of the line
    // after the definitions.
    expectInsertedAtCaret(*txtCode, before,
                          "<TransformStyle Style='Price' Type='Character' Prefix='<SPAN CLASS='price'>' Postfix='</SPAN>'>\r\n"
                          "<TransformStyle Style='Chef's Note' Type='Paragraph' Prefix='' Postfix=''>\r\n"
                          "<TransformTable TablePrefix='<TABLE>' TablePostfix='</TABLE>' RowPrefix='<TR>' RowPostfix='</TR>' "
                          "ColPrefix='<TD>' ColPostfix='</TD>'>\r\n<TransformDefaultStyle Name='Normal'>\r\n");
}

}  // namespace
