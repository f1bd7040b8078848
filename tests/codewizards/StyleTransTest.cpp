// The Word style transformation wizard: the definitions it writes, and the window reading a
// package's styles with the kinds and uses chosen, its rows edited and removed, and the files
// it cannot read.
#include "WizardTestSupport.h"
#include "codewizards/StyleTransCode.h"
#include "codewizards/frmWizardStyleTranslations.h"
#include "platform/word/WordPackage.h"

#include <QFile>

using namespace codewizards;
using lvtest::clickButton;
using lvtest::clickWizard;

namespace {

// Checks the text StyleTransCode builds from rows of styles, then drives the Word style wizard and
// compares what it returns. In the window tests, run() queues a script for the window, lets the
// test queue the answers to file dialogs and messages, and then calls GetCode(), which opens the
// window and hands back the text. The queueing must come first, because the script runs while
// GetCode() is still waiting for its window. The fixture puts a sample package in the temporary
// home for the browse button to return.
TEST(StyleTransCode, TheWorkedExampleAndItsEdges) {
    // The second argument of ConstructCode is left empty in these cases, so these are the default
    // table tags. They follow the style rows and come before the default style, even when there
    // are no rows.
    const QString table =
        "<TransformTable TablePrefix='<TABLE>' TablePostfix='</TABLE>' RowPrefix='<TR>' RowPostfix='</TR>' "
        "ColPrefix='<TD>' ColPostfix='</TD>'>\r\n";
    struct Case { const char* what; std::vector<StyleTransCode::StyleRow> rows; const char* defaultStyle; QString code; };
    // Type decides whether the list tags are written: "Heading 1" carries <UL> and </UL> but is a
    // Paragraph, so they are dropped, while "List Bullet" is a List and keeps them.
    const Case cases[] = {
        {"the example",
         {{"Heading 1", "Paragraph", "<H1>", "</H1>", "<UL>", "</UL>"},
          {"Emphasis", "Character", "<I>", "</I>", "", ""},
          {"List Bullet", "List", "<LI>", "</LI>", "<UL>", "</UL>"}},
         "Normal",
         "<TransformStyle Style='Heading 1' Type='Paragraph' Prefix='<H1>' Postfix='</H1>'>\r\n"
         "<TransformStyle Style='Emphasis' Type='Character' Prefix='<I>' Postfix='</I>'>\r\n"
         "<TransformStyle Style='List Bullet' Type='List' Prefix='<LI>' Postfix='</LI>' ListPrefix='<UL>' "
         "ListPostfix='</UL>'>\r\n" + table + "<TransformDefaultStyle Name='Normal'>\r\n"},
        {"a row without a name adds nothing, the rows after it still do",
         {{"", "List", "<LI>", "", "", ""}, {"Quote", "", "", "", "", ""}},
         "",
         "<TransformStyle Style='Quote' Type='' Prefix='' Postfix=''>\r\n" + table + "<TransformDefaultStyle Name=''>\r\n"},
        {"an empty grid", {}, "Normal", table + "<TransformDefaultStyle Name='Normal'>\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(StyleTransCode::ConstructCode(c.rows, {}, c.defaultStyle), c.code) << c.what;
}

class StyleTransWizard : public lvtest::WizardFixture {
protected:
    // The base set-up creates the settings and the open project. A failed ASSERT here makes the
    // test framework skip the test body, so no wizard opens without its package.
    void SetUp() override {
        WizardFixture::SetUp();
        docx = home.path() + "/letter.docx";
        ASSERT_TRUE(lvtest::writeDocx(docx, lvtest::sampleStyles()));
    }
    // Script and inner run at different times: inner queues its answers before the window exists,
    // script acts inside the open window. The script has to end by finishing or cancelling, so
    // that GetCode() can return.
    QString run(const std::function<void(frmWizardStyleTranslations&)>& script, const std::function<void()>& inner = {}) {
        ui->expectModal("frmWizardStyleTranslations", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmWizardStyleTranslations&>(f);
            lvtest::showWizard(w);
            script(w);
        });
        if (inner) inner();
        return frmWizardStyleTranslations::GetCode();
    }
    // Gives the grid as "name/kind" strings. Cells are addressed column first and counted from 1.
    static QStringList listed(frmWizardStyleTranslations& w) {
        QStringList rows;
        for (int r = 1; r <= w.ssStyleTrans->DataRowCnt(); ++r)
            rows << w.ssStyleTrans->cellText(1, r) + "/" + w.ssStyleTrans->cellText(2, r);
        return rows;
    }
    QString docx;
    lvtest::ScopedInteraction ui;
};

TEST_F(StyleTransWizard, KindsAndUsesDecideTheRows) {
    struct Case { bool custom, builtIn, all; QStringList rows; };
    // "Quote" and "Heading 2" show up only with the third flag set. The sample has two custom and
    // six built-in styles: both kinds without that flag give 6 rows, built-in alone with it gives
    // 4 + 2 = 6.
    const Case cases[] = {
        {true, true, false,
         {"Normal/Paragraph", "Heading 1/Paragraph", "Price/Character", "List Bullet/List", "Normal Table/Paragraph",
          "Chef's Note/Paragraph"}},
        {true, false, false, {"Price/Character", "Chef's Note/Paragraph"}},
        {false, true, true,
         {"Normal/Paragraph", "Heading 1/Paragraph", "List Bullet/List", "Normal Table/Paragraph", "Quote/Paragraph",
          "Heading 2/Paragraph"}},
    };
    for (const Case& c : cases) {
        run([&](frmWizardStyleTranslations& w) {
            // Next needs both a file and a kind, so it is checked before browsing and again after
            // it.
            EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled());
            QTest::mouseClick(w.butBrowseFile, Qt::LeftButton);
            EXPECT_EQ(w.txtFilename->text(), docx);
            EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled());  // no kind ticked yet
            if (c.custom) clickButton(w.chkCustom);
            if (c.builtIn) clickButton(w.chkBuiltIn);
            if (c.all) clickButton(w.optAll);
            clickWizard(w, "butNext");
            EXPECT_EQ(w.Wizard1->CurrentPage(), "page2");
            EXPECT_EQ(listed(w), c.rows);
            EXPECT_EQ(w.cmbDefaultStyle->count(), 8);  // every style, whatever the filter
            clickWizard(w, "butCancel");
        }, [this] { ui->expectFile(QStringList{docx}); });
    }
}

TEST_F(StyleTransWizard, EditedRowsTablesAndTheDefaultStyleBecomeTheDefinitions) {
    const QString code = run([](frmWizardStyleTranslations& w) {
        QTest::mouseClick(w.butBrowseFile, Qt::LeftButton);
        clickButton(w.chkCustom);
        clickWizard(w, "butNext");
        // A failed ASSERT in this lambda leaves only the lambda; the comparison of the code after
        // run() still takes place.
        ASSERT_EQ(w.ssStyleTrans->DataRowCnt(), 2);
        w.ssStyleTrans->setCellText(3, 1, "<B>");
        w.ssStyleTrans->setCellText(4, 1, "</B>");
        w.ssStyleTrans->setCellText(5, 1, "<UL>");  // not a list: never written
        // The remove button works on the active row, so row 2 ("Chef's Note") is made active first
        // and "Price" stays as row 1.
        w.ssStyleTrans->SetActiveCell(1, 2);
        QTest::mouseClick(w.butRemoveRow, Qt::LeftButton);
        EXPECT_EQ(w.ssStyleTrans->DataRowCnt(), 1);
        clickWizard(w, "butNext");
        w.txtColumnPrefix->setText("<TD VALIGN='top'>");
        clickWizard(w, "butNext");
        // "Normal" is built-in and was filtered out of the grid, yet it can still be the default
        // style.
        w.cmbDefaultStyle->setCurrentText("Normal");
        clickWizard(w, "butFinish");
    }, [this] { ui->expectFile(QStringList{docx}); });
    EXPECT_EQ(code, "<TransformStyle Style='Price' Type='Character' Prefix='<B>' Postfix='</B>'>\r\n"
                    "<TransformTable TablePrefix='<TABLE>' TablePostfix='</TABLE>' RowPrefix='<TR>' RowPostfix='</TR>' "
                    "ColPrefix='<TD VALIGN='top'>' ColPostfix='</TD>'>\r\n<TransformDefaultStyle Name='Normal'>\r\n");
}

TEST_F(StyleTransWizard, AFileThatCannotBeReadKeepsTheFirstPage) {
    const QString old = home.path() + "/old.doc";
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x02'));
    // Closing flushes the bytes to disk before the wizard opens the same path.
    f.close();
    const QString code = run([](frmWizardStyleTranslations& w) {
        QTest::mouseClick(w.butBrowseFile, Qt::LeftButton);
        clickButton(w.chkBuiltIn);
        clickWizard(w, "butNext");
        // File and kind are both given, so Next is enabled and the reading fails on the click
        // itself; the page must not change.
        EXPECT_EQ(w.Wizard1->CurrentPage(), "page1");
        QTest::mouseClick(w.butBrowseFile, Qt::LeftButton);  // cancelled: the file stays
        EXPECT_TRUE(w.txtFilename->text().endsWith("old.doc"));
        clickWizard(w, "butHelp");
        clickWizard(w, "butCancel");
    }, [&] {
        // The answers stand in the order the script meets them: the file, the failed read, the
        // cancelled second browse, and Help.
        ui->expectFile(QStringList{old});
        ui->expectMessage("An error occured while opening the document. This document format cannot be read.");
        ui->expectFile(std::nullopt);
        ui->expectMessage("help files");
    });
    EXPECT_EQ(code, "");
    // The first request is the one from the first browse; the cancelled browse asks again later.
    EXPECT_EQ(ui->fileRequests().front().title, "Select a Microsoft Word Document");
    EXPECT_TRUE(ui->fileRequests().front().filter.contains("*.docx"));
}

}  // namespace
