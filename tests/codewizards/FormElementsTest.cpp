// The Form Elements wizard: each element's HTML under the three HTML case settings, typed
// values keeping their case, and the window worked with the mouse from picture to Finish.
#include "WizardTestSupport.h"
#include "codewizards/FormElementCode.h"
#include "codewizards/frmWizardFormElements.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/UpDown.h"

#include <QSignalSpy>

using namespace codewizards::FormElementCode;
using codewizards::frmWizardFormElements;
using lvtest::clickButton;
using lvtest::clickWizard;

namespace {

// These tests end with the case setting at 2, and the setting is not tied to the fixture, so it is
// put back to 0 after each of them.
class FormElementCodeTest : public ::testing::Test {
protected:
    void SetUp() override { lvtest::loadShippedSyntax(); }
    void TearDown() override { lvtest::setHtmlCase(0); }
};

// One text for each case setting, in the order 0, 1, 2. Setting 0 writes upper case tags and
// attribute names but a lower case TYPE value, 1 raises the TYPE value as well, and 2 lowers all
// of these together with the ALIGN value.
struct Expected {
    const char* none;
    const char* upper;
    const char* lower;
};

// Takes a callable and not a finished text because the HTML depends on the setting at the moment
// it is built, so it has to be built again after each change.
void expectUnderEveryCase(const std::function<QString()>& build, const Expected& e, const char* what) {
    // The position in this array is the number passed to setHtmlCase, so the order of the three
    // must not change.
    const char* texts[] = {e.none, e.upper, e.lower};
    for (int force = 0; force < 3; ++force) {
        lvtest::setHtmlCase(force);
        EXPECT_EQ(build(), QString::fromUtf8(texts[force])) << what << " under case " << force;
    }
}

TEST_F(FormElementCodeTest, TextBoxesAndTextAreas) {
    struct Case { const char* what; TextBox box; Expected html; };
    // The strings of a TextBox stand in the order in which their attributes are written, from NAME
    // to TABINDEX. An empty string leaves its attribute out, so the second row keeps just TYPE and
    // SIZE. In the last row ABSMIDDLE becomes absmiddle under setting 2, while the name, title and
    // access key stay as typed.
    const Case cases[] = {
        {"the example: a typed title keeps its case",
         {"city", "", "", "40", "City", "", "20", "", ""},
         {"<INPUT TYPE=\"text\" NAME=\"city\" MAXLENGTH=\"40\" TITLE=\"City\" SIZE=\"20\">",
          "<INPUT TYPE=\"TEXT\" NAME=\"city\" MAXLENGTH=\"40\" TITLE=\"City\" SIZE=\"20\">",
          "<input type=\"text\" name=\"city\" maxlength=\"40\" title=\"City\" size=\"20\">"}},
        {"nothing changed", {"", "", "", "", "", "", "1", "", ""},
         {"<INPUT TYPE=\"text\" SIZE=\"1\">", "<INPUT TYPE=\"TEXT\" SIZE=\"1\">", "<input type=\"text\" size=\"1\">"}},
        {"a password with every field and flag",
         {"Pw", "Secret \"x\"", "ABSMIDDLE", "8", "Your Word", "pw1", "12", "P", "3", true, true, true, true},
         {"<INPUT TYPE=\"password\" NAME=\"Pw\" VALUE=\"Secret \"x\"\" ALIGN=\"ABSMIDDLE\" MAXLENGTH=\"8\" TITLE=\"Your Word\" "
          "ID=\"pw1\" SIZE=\"12\" ACCESSKEY=\"P\" TABINDEX=\"3\" NOTAB READONLY DISABLED>",
          "<INPUT TYPE=\"PASSWORD\" NAME=\"Pw\" VALUE=\"Secret \"x\"\" ALIGN=\"ABSMIDDLE\" MAXLENGTH=\"8\" TITLE=\"Your Word\" "
          "ID=\"pw1\" SIZE=\"12\" ACCESSKEY=\"P\" TABINDEX=\"3\" NOTAB READONLY DISABLED>",
          "<input type=\"password\" name=\"Pw\" value=\"Secret \"x\"\" align=\"absmiddle\" maxlength=\"8\" title=\"Your Word\" "
          "id=\"pw1\" size=\"12\" accesskey=\"P\" tabindex=\"3\" notab readonly disabled>"}},
    };
    for (const Case& c : cases) expectUnderEveryCase([&] { return MakeTBCode(c.box); }, c.html, c.what);

    struct AreaCase { const char* what; TextArea area; Expected html; };
    // The strings again follow the attribute order: name, align, columns, rows, title, id, access
    // key, tab index. The closing tag stands on a line of its own after a CR LF, even when the
    // area has no attributes beyond its size.
    const AreaCase areas[] = {
        {"nothing changed", {"", "", "20", "2", "", "", "", ""},
         {"<TEXTAREA COLS=\"20\" ROWS=\"2\">\r\n</TEXTAREA>", "<TEXTAREA COLS=\"20\" ROWS=\"2\">\r\n</TEXTAREA>",
          "<textarea cols=\"20\" rows=\"2\">\r\n</textarea>"}},
        {"every field", {"Notes", "TOP", "40", "5", "Your Notes", "n", "N", "2", true, true, true},
         {"<TEXTAREA NAME=\"Notes\" ALIGN=\"TOP\" COLS=\"40\" ROWS=\"5\" TITLE=\"Your Notes\" ID=\"n\" ACCESSKEY=\"N\" "
          "TABINDEX=\"2\" WRAP READONLY DISABLED>\r\n</TEXTAREA>",
          "<TEXTAREA NAME=\"Notes\" ALIGN=\"TOP\" COLS=\"40\" ROWS=\"5\" TITLE=\"Your Notes\" ID=\"n\" ACCESSKEY=\"N\" "
          "TABINDEX=\"2\" WRAP READONLY DISABLED>\r\n</TEXTAREA>",
          "<textarea name=\"Notes\" align=\"top\" cols=\"40\" rows=\"5\" title=\"Your Notes\" id=\"n\" accesskey=\"N\" "
          "tabindex=\"2\" wrap readonly disabled>\r\n</textarea>"}},
    };
    for (const AreaCase& c : areas) expectUnderEveryCase([&] { return MakeTACode(c.area); }, c.html, c.what);
}

TEST_F(FormElementCodeTest, CheckBoxesRadioButtonsButtonsAndHiddenFields) {
    // The label goes directly in front of the tag with no space between, and keeps its capital S
    // under setting 2.
    CheckBox box;
    box.label = "Subscribe";
    box.name = "news";
    box.value = "yes";
    box.checked = true;
    expectUnderEveryCase([&] { return MakeCBCode(box); },
                         {"Subscribe<INPUT TYPE=\"checkbox\" NAME=\"news\" VALUE=\"yes\" CHECKED>",
                          "Subscribe<INPUT TYPE=\"CHECKBOX\" NAME=\"news\" VALUE=\"yes\" CHECKED>",
                          "Subscribe<input type=\"checkbox\" name=\"news\" value=\"yes\" checked>"},
                         "the check box example");
    CheckBox radio;
    // Radio buttons share the structure and the function with check boxes; this flag alone
    // switches the TYPE value. Label, value and checked are left at their defaults, so nothing is
    // written for them.
    radio.radio = true;
    radio.name = "Size";
    radio.align = "LEFT";
    radio.noTab = radio.disabled = true;
    expectUnderEveryCase([&] { return MakeCBCode(radio); },
                         {"<INPUT TYPE=\"radio\" NAME=\"Size\" ALIGN=\"LEFT\" NOTAB DISABLED>",
                          "<INPUT TYPE=\"RADIO\" NAME=\"Size\" ALIGN=\"LEFT\" NOTAB DISABLED>",
                          "<input type=\"radio\" name=\"Size\" align=\"left\" notab disabled>"},
                         "a radio button without a label");
    // A default button has type 0 and gets no VALUE attribute. Filling in a caption is the work of
    // ButtonValueFor, tested further down, and not of MakeBCode.
    expectUnderEveryCase([] { return MakeBCode({}); },
                         {"<INPUT TYPE=\"button\">", "<INPUT TYPE=\"BUTTON\">", "<input type=\"button\">"},
                         "an untouched button");
    // The leading number picks the type: 0 is button, 1 submit, 2 reset. The strings after it are
    // name, value, align, title, id, access key and tab index, followed by the flags for NOTAB and
    // DISABLED.
    expectUnderEveryCase([] { return MakeBCode({1, "Go", "Submit", "MIDDLE", "Send It", "b1", "g", "3", true, true}); },
                         {"<INPUT TYPE=\"submit\" NAME=\"Go\" VALUE=\"Submit\" ALIGN=\"MIDDLE\" TITLE=\"Send It\" ID=\"b1\" "
                          "ACCESSKEY=\"g\" TABINDEX=\"3\" NOTAB DISABLED>",
                          "<INPUT TYPE=\"SUBMIT\" NAME=\"Go\" VALUE=\"Submit\" ALIGN=\"MIDDLE\" TITLE=\"Send It\" ID=\"b1\" "
                          "ACCESSKEY=\"g\" TABINDEX=\"3\" NOTAB DISABLED>",
                          "<input type=\"submit\" name=\"Go\" value=\"Submit\" align=\"middle\" title=\"Send It\" id=\"b1\" "
                          "accesskey=\"g\" tabindex=\"3\" notab disabled>"},
                         "a submit button");
    // The two flags left out of the braces count as false, so neither NOTAB nor DISABLED appears.
    expectUnderEveryCase([] { return MakeBCode({2, "", "Reset", "", "", "", "", ""}); },
                         {"<INPUT TYPE=\"reset\" VALUE=\"Reset\">", "<INPUT TYPE=\"RESET\" VALUE=\"Reset\">",
                          "<input type=\"reset\" value=\"Reset\">"},
                         "a reset button");
    // The value holds a tag with its own mixed case, which must come through unchanged under
    // setting 2 although the attribute names around it are lowered.
    expectUnderEveryCase([] { return MakeHCode({"Secret", "{{GetField Name=\"x\"}}", "", "h"}); },
                         {"<INPUT TYPE=\"hidden\" NAME=\"Secret\" VALUE=\"{{GetField Name=\"x\"}}\" ID=\"h\">",
                          "<INPUT TYPE=\"HIDDEN\" NAME=\"Secret\" VALUE=\"{{GetField Name=\"x\"}}\" ID=\"h\">",
                          "<input type=\"hidden\" name=\"Secret\" value=\"{{GetField Name=\"x\"}}\" id=\"h\">"},
                         "a hidden field holding a tag");
}

TEST_F(FormElementCodeTest, Selections) {
    Selection s;
    s.name = "size";
    s.size = "1";
    // An option is given as text, value, name, id and title. The second row has a value and a name
    // but no text, so the whole row is dropped and no blank OPTION line is left between Small and
    // Large.
    s.options = {{"Small", "s", "", "", ""}, {"", "skipped", "x", "", ""}, {"Large", "l", "", "", ""}};
    expectUnderEveryCase([&] { return MakeSCode(s); },
                         {"<SELECT NAME=\"size\" SIZE=\"1\">\r\n\t<OPTION VALUE=\"s\">Small\r\n\t<OPTION VALUE=\"l\">Large\r\n</SELECT>",
                          "<SELECT NAME=\"size\" SIZE=\"1\">\r\n\t<OPTION VALUE=\"s\">Small\r\n\t<OPTION VALUE=\"l\">Large\r\n</SELECT>",
                          "<select name=\"size\" size=\"1\">\r\n\t<option value=\"s\">Small\r\n\t<option value=\"l\">Large\r\n</select>"},
                         "the example, a row without a list value skipped");
    // The strings are name, align, title, id, size, access key and tab index, then the flag for
    // MULTIPLE. Inside an option NAME is written before VALUE, although the structure holds the
    // value first.
    Selection full{"Pick", "BOTTOM", "Choose One", "p", "3", "k", "4", true, {{"One", "1", "First", "o1", "The First"}}};
    expectUnderEveryCase([&] { return MakeSCode(full); },
                         {"<SELECT NAME=\"Pick\" ALIGN=\"BOTTOM\" TITLE=\"Choose One\" ID=\"p\" SIZE=\"3\" ACCESSKEY=\"k\" "
                          "TABINDEX=\"4\" MULTIPLE>\r\n\t<OPTION NAME=\"First\" VALUE=\"1\" ID=\"o1\" TITLE=\"The First\">One\r\n</SELECT>",
                          "<SELECT NAME=\"Pick\" ALIGN=\"BOTTOM\" TITLE=\"Choose One\" ID=\"p\" SIZE=\"3\" ACCESSKEY=\"k\" "
                          "TABINDEX=\"4\" MULTIPLE>\r\n\t<OPTION NAME=\"First\" VALUE=\"1\" ID=\"o1\" TITLE=\"The First\">One\r\n</SELECT>",
                          "<select name=\"Pick\" align=\"bottom\" title=\"Choose One\" id=\"p\" size=\"3\" accesskey=\"k\" "
                          "tabindex=\"4\" multiple>\r\n\t<option name=\"First\" value=\"1\" id=\"o1\" title=\"The First\">One\r\n</select>"},
                         "every field");
    // Without options a single line break remains between the opening and the closing tag.
    expectUnderEveryCase([] { return MakeSCode({}); }, {"<SELECT>\r\n</SELECT>", "<SELECT>\r\n</SELECT>", "<select>\r\n</select>"},
                         "no option");
}

// Submit and reset replace an empty value or the default caption of the other one, so type 1 turns
// "Reset" into "Submit". Type 0 fills an empty value and leaves "Submit" and "Reset" as they are.
// A caption such as "Go" is kept, and so is "Button", even for types 1 and 2.
TEST(FormElementButtonValue, TheTypeFillsAnEmptyOrDefaultValue) {
    struct Case { int type; const char* value; const char* becomes; };
    const Case cases[] = {{1, "", "Submit"},   {1, "Reset", "Submit"}, {1, "Go", "Go"},       {1, "Button", "Button"},
                          {2, "", "Reset"},    {2, "Submit", "Reset"}, {2, "Button", "Button"},
                          {0, "", "Button"},   {0, "Submit", "Submit"}, {0, "Reset", "Reset"}};
    for (const Case& c : cases) EXPECT_EQ(ButtonValueFor(c.type, c.value), c.becomes) << c.type << " " << c.value;
}

// The window tests compare with the texts of case setting 0, so SetUp fixes it at 0 whatever ran
// before.
class FormElementsWizard : public lvtest::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        lvtest::loadShippedSyntax();
        lvtest::setHtmlCase(0);
    }
    // The handler is registered before GetFormElement, which opens the window and returns the HTML
    // after it is closed, or an empty text when it was cancelled. inner adds the messages that the
    // script will cause, and must do so before the window opens.
    QString run(const std::function<void(frmWizardFormElements&)>& script, const std::function<void()>& inner = {}) {
        ui->expectModal("frmWizardFormElements", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmWizardFormElements&>(f);
            lvtest::showWizard(w);
            script(w);
        });
        if (inner) inner();
        return frmWizardFormElements::GetFormElement();
    }
    // type is the index of the picture on the first page. The click has to come before Next, which
    // stays disabled until a picture is chosen.
    static void pick(frmWizardFormElements& w, int type) {
        QTest::mouseClick(w.imgType[type], Qt::LeftButton, {}, QPoint(10, 10));
        clickWizard(w, "butNext");
    }
    lvtest::ScopedInteraction ui;
};

TEST_F(FormElementsWizard, EachPictureLeadsToItsPage) {
    struct Case { int type; const char* page; const char* html; };
    // Picture numbers and page numbers do not run in step: 2 leads to page6, 4 to page5, and both
    // 5 and 6 to page4. The HTML is what the untouched page produces, so it also pins the starting
    // values: size 1 for a text box, 20 columns and 2 rows for a text area.
    const Case cases[] = {{0, "page2", "<INPUT TYPE=\"text\" SIZE=\"1\">"},
                          {1, "page3", "<TEXTAREA COLS=\"20\" ROWS=\"2\">\r\n</TEXTAREA>"},
                          {2, "page6", "<INPUT TYPE=\"hidden\">"},
                          {3, "page7", "<SELECT>\r\n</SELECT>"},
                          {4, "page5", "<INPUT TYPE=\"button\">"},
                          {5, "page4", "<INPUT TYPE=\"radio\">"},
                          {6, "page4", "<INPUT TYPE=\"checkbox\">"}};
    for (const Case& c : cases) {
        const QString html = run([&](frmWizardFormElements& w) {
            EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled());  // until a picture is clicked
            pick(w, c.type);
            EXPECT_EQ(w.Wizard1->CurrentPage(), c.page) << c.type;
            // The element's page is the last one on its path, so Next is disabled and Finish takes
            // over.
            EXPECT_FALSE(lvtest::wizardButton(w, "butNext")->isEnabled()) << c.type;
            EXPECT_TRUE(lvtest::wizardButton(w, "butFinish")->isEnabled()) << c.type;
            // Check box and radio button share page4, which changes its heading and shows just one
            // of its two previews according to the picture.
            if (c.type >= 5) {
                EXPECT_EQ(w.labCheckbox->text(), c.type == 6 ? "Checkbox" : "Radiobutton");
                EXPECT_EQ(w.chkCBPreview->isVisible(), c.type == 6);
                EXPECT_EQ(w.optCBPreview->isVisible(), c.type == 5);
            }
            clickWizard(w, "butFinish");
        });
        EXPECT_EQ(html, c.html) << c.type;
    }
}

TEST_F(FormElementsWizard, TypedFieldsUpDownsAndPreviews) {
    const QString html = run([](frmWizardFormElements& w) {
        pick(w, 0);
        EXPECT_EQ(w.txtTBWidth->text(), "1");
        QTest::keyClicks(w.txtTBName, "city");
        QTest::keyClicks(w.txtTBValue, "Paris");
        EXPECT_EQ(w.txtTBPreview->text(), "Paris");
        QTest::keyClicks(w.txtTBTitle, "City");
        EXPECT_EQ(w.txtTBPreview->toolTip(), "City");
        // The field starts empty, and four steps bring it to 40, so one key press adds 10.
        for (int i = 0; i < 4; ++i) QTest::keyClick(w.udTBMaxLength, Qt::Key_Up);
        EXPECT_EQ(w.txtTBMaxLength->text(), "40");
        EXPECT_EQ(w.txtTBPreview->maxLength(), 40);
        QTest::keyClicks(w.txtTBMaxLength, "x");  // not a number: the preview keeps its limit
        EXPECT_EQ(w.txtTBPreview->maxLength(), 40);
        // keyClicks adds to the text already there. Without clearing, the field would read 40x40
        // and the tag would not get its MAXLENGTH of 40.
        w.txtTBMaxLength->clear();
        QTest::keyClicks(w.txtTBMaxLength, "40");
        w.txtTBWidth->clear();
        QTest::keyClicks(w.txtTBWidth, "19");
        // The step starts from the typed 19 and gives 20, so the up-down has to follow the text in
        // the field and not a number it kept from before.
        QTest::keyClick(w.upTBWidth, Qt::Key_Up);
        EXPECT_EQ(w.txtTBWidth->text(), "20");
        // The field takes a single character, so the x is refused.
        QTest::keyClicks(w.txtTBAccessKey, "cx");
        EXPECT_EQ(w.txtTBAccessKey->text(), "c");
        clickButton(w.chkTBPassword);
        EXPECT_EQ(w.txtTBPreview->echoMode(), QLineEdit::Password);
        clickButton(w.chkTBReadOnly);
        EXPECT_TRUE(w.txtTBPreview->isReadOnly());
        // Index 1 of the list is MIDDLE, as the expected tag shows.
        w.cmbTBAlign->setCurrentIndex(1);
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(html, "<INPUT TYPE=\"password\" NAME=\"city\" VALUE=\"Paris\" ALIGN=\"MIDDLE\" MAXLENGTH=\"40\" "
                    "TITLE=\"City\" SIZE=\"20\" ACCESSKEY=\"c\" READONLY>");
}

TEST_F(FormElementsWizard, ButtonTypesOptionsCancelAndHelp) {
    const QString button = run([](frmWizardFormElements& w) {
        pick(w, 4);
        // The value is empty at first, so choosing submit fills in "Submit". Choosing reset next
        // replaces it, because "Submit" counts as a default and not as the user's own text.
        clickButton(w.optBType[1]);
        EXPECT_EQ(w.txtBValue->text(), "Submit");
        EXPECT_EQ(w.butBPreview->text(), "Submit");
        clickButton(w.optBType[2]);
        EXPECT_EQ(w.txtBValue->text(), "Reset");
        clickButton(w.chkBDisabled);
        EXPECT_FALSE(w.butBPreview->isEnabled());
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(button, "<INPUT TYPE=\"reset\" VALUE=\"Reset\" DISABLED>");

    const QString list = run([](frmWizardFormElements& w) {
        pick(w, 3);
        QTest::keyClicks(w.txtSName, "size");
        // Cells are addressed by column and then row: column 1 holds the text of the option,
        // column 2 its value. Row 2 gets a value but no text, so it is missing from the tag while
        // row 3 still follows.
        w.ssSelection->setCellText(1, 1, "Small");
        w.ssSelection->setCellText(2, 1, "s");
        w.ssSelection->setCellText(2, 2, "orphan");
        w.ssSelection->setCellText(1, 3, "Large");
        w.ssSelection->setCellText(2, 3, "l");
        // The size field is empty to begin with, and one step up gives SIZE 1.
        QTest::keyClick(w.udSSize, Qt::Key_Up);
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(list, "<SELECT NAME=\"size\" SIZE=\"1\">\r\n\t<OPTION VALUE=\"s\">Small\r\n\t<OPTION VALUE=\"l\">Large\r\n</SELECT>");

    const QString back = run([](frmWizardFormElements& w) {
        pick(w, 6);
        QTest::keyClicks(w.txtCBLabel, "Subscribe");
        EXPECT_EQ(w.chkCBPreview->text(), "Subscribe");
        clickButton(w.chkCBChecked);
        EXPECT_TRUE(w.chkCBPreview->isChecked());
        clickWizard(w, "butPrevious");
        // Going back and choosing the other picture must move the border, since one picture is
        // marked at a time. Label and check mark were entered on the shared page, so they survive
        // the change of type and appear in the radio button's tag.
        QTest::mouseClick(w.imgType[5], Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(w.imgType[6]->BorderStyle(), 0);
        EXPECT_EQ(w.imgType[5]->BorderStyle(), 1);
        clickWizard(w, "butNext");
        EXPECT_TRUE(w.optCBPreview->isChecked());
        clickWizard(w, "butFinish");
    });
    EXPECT_EQ(back, "Subscribe<INPUT TYPE=\"radio\" CHECKED>");

    // The typed name must not leak out: after Cancel the result is empty, just as it is when the
    // window is closed.
    EXPECT_EQ(run([](frmWizardFormElements& w) {
                  pick(w, 0);
                  QTest::keyClicks(w.txtTBName, "x");
                  clickWizard(w, "butCancel");
              }),
              "");
    EXPECT_EQ(run([](frmWizardFormElements& w) { w.close(); }), "");
    EXPECT_EQ(run([](frmWizardFormElements& w) {
                  // The spy counts two requests, one from the Help button on the first page and
                  // one from F1 inside a field of the hidden field page. The window stays open
                  // after the first, so the script can go on to pick a picture.
                  QSignalSpy help(&w, &codewizards::CodeWizardWindow::helpRequested);
                  clickWizard(w, "butHelp");
                  pick(w, 2);
                  QTest::keyClick(w.txtHName, Qt::Key_F1);
                  // The count is asserted first because the next line reads the second entry,
                  // which must exist.
                  ASSERT_EQ(help.count(), 2);
                  EXPECT_EQ(help.at(1).at(0).toInt(), 193);
                  clickWizard(w, "butCancel");
              },
                  [this] {
                      // Two help requests bring two messages, so the expectation is registered
                      // twice.
                      ui->expectMessage("help files");
                      ui->expectMessage("help files");
                  }),
              "");
}

}  // namespace
