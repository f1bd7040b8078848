// The wizard's entries in its host's stored property set: order, omitted defaults, round trips
// and stored sets that are damaged.
#include "QtPrinters.h"
#include "platform/automation/PropertyBag.h"
#include "platform/ui/Error.h"
#include "platform/ui/Form.h"
#include "support/ScriptedInteraction.h"
#include "wizardframe/Wizard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using automation::PropertyBag;
using namespace wizardframe;

namespace {

// A wizard on its own host form, ready for one test. The host is declared first because members
// are built in declaration order and the wizard takes the host's address as its parent; swapping
// the two would hand over a form that is not yet constructed. Nothing here deletes the wizard.
struct Hosted {
    platform::ui::Form host;
    Wizard* wizard = new Wizard(&host);
    classPageCollection& pages() { return wizard->navigation().Pages(); }
};

// Keeps the order in which the bag lists its names, so comparing two results checks the sequence
// of entries as well as their presence.
QStringList names(const PropertyBag& bag) {
    QStringList out;
    for (const QString& n : bag.names()) out << n;
    return out;
}

// Starts from an empty bag on every call, so the result holds what this one WriteProperties call
// wrote and nothing left from an earlier write.
PropertyBag written(Wizard& w) {
    PropertyBag bag;
    w.WriteProperties(bag);
    return bag;
}

}  // namespace

TEST(WizardProperties, WrittenInOrderWithDefaultsOmitted) {
    Hosted h;
    h.pages().AddPage(QStringLiteral("Page1"), true);
    // The expected names are split in two because optional entries belong between the halves: the
    // control's own entries come first, then the page collection's counters and the seven entries
    // of page 1. ImagePosition and ShowImageLine are absent here as both still have their
    // defaults.
    const QStringList own{"ImageList", "ImagesVisible", "ImageWidth", "ImageHeight", "NextCaption",
                          "BackCaption", "HelpCaption", "CancelCaption", "FinishCaption", "ImageBorderstyle",
                          "ImageHeightAutoSize", "BoxVisible"};
    const QStringList pages{"KeyNumber", "NumPages", "PageKey-1", "PageName-1", "PageOrder-1", "NumControls-1",
                            "EnableFinishButton-1", "DisableNextButton-1", "Image-1"};
    EXPECT_EQ(names(written(*h.wizard)), own + pages);

    // Both values now differ from their defaults, so both names must appear, after BoxVisible and
    // before KeyNumber. An entry written at the wrong point fails the comparison even if its value
    // is right.
    h.wizard->setImagePosition(wzTop);
    h.wizard->setShowImageLine(true);
    EXPECT_EQ(names(written(*h.wizard)), own + (QStringList{"ImagePosition", "ShowImageLine"}) + pages);

    // Omitted entries read back as their defaults.
    Hosted fresh;
    // Both properties are moved off their defaults before the empty bag is read. On an untouched
    // wizard the checks below would pass even if ReadProperties ignored missing entries instead of
    // resetting them.
    fresh.wizard->setImagePosition(wzTop);
    fresh.wizard->setShowImageLine(true);
    fresh.wizard->ReadProperties(PropertyBag());
    EXPECT_EQ(fresh.wizard->ImagePosition(), wzLeft);
    EXPECT_FALSE(fresh.wizard->ShowImageLine());
    // Every other missing entry reads as the empty text, 0 or false.
    EXPECT_EQ(fresh.wizard->NextCaption(), QString());
    EXPECT_EQ(fresh.wizard->ImageWidth(), 0);
    EXPECT_FALSE(fresh.wizard->ImagesVisible());
}

TEST(WizardProperties, PagesRoundTrip) {
    Hosted h;
    for (int i = 1; i <= 3; ++i) h.pages().AddPage(QStringLiteral("Page%1").arg(i), true);
    h.pages().MovePage(QStringLiteral("page3"), 0);  // orders 1, 3, 2
    // The two flags and the picture are put on different pages from one another or differ in
    // value, so entries read back under the wrong page number or into the wrong flag change the
    // text compared below.
    h.pages().SetEnableFinishButton(QStringLiteral("page2"), true);
    h.pages().SetDisableNextButton(QStringLiteral("page3"), true);
    h.pages().SetImage(QStringLiteral("page3"), QStringLiteral("(none)"));
    h.wizard->setNextCaption(QStringLiteral("Weiter >"));
    h.wizard->setImageHeightAutoSize(wzManual);
    const PropertyBag bag = written(*h.wizard);

    // A second wizard does the reading, so all that is checked from here on came through the bag
    // and not from state left in the first one.
    Hosted r;
    r.wizard->ReadProperties(bag);
    EXPECT_EQ(r.wizard->CurrentPage(), QStringLiteral("page1"));
    // The last key number is stored apart from the pages, since it cannot be derived from them
    // once a page has been removed.
    EXPECT_EQ(r.pages().KeyNumber(), 3);
    QStringList read;
    // The pages come in the order they were added, not in display order: the expected orders run
    // 1, 3, 2.
    for (const auto& p : r.pages().GetPages())
        read << QStringLiteral("%1 %2 %3 %4%5 %6")
                    .arg(p->Key(), p->Name())
                    .arg(p->Order())
                    .arg(int(p->EnableFinishButton()))
                    .arg(int(p->DisableNextButton()))
                    .arg(p->Image());
    // Each text is key, name, order, the two flags run together, then the picture. "page2 Page2 3
    // 10 " means order 3, Finish enabled, Next not disabled and an empty picture, which leaves the
    // space at the end.
    EXPECT_EQ(read, (QStringList{"page1 Page1 1 00 ", "page2 Page2 3 10 ", "page3 Page3 2 01 (none)"}));
    EXPECT_EQ(r.wizard->NextCaption(), QStringLiteral("Weiter >"));
    EXPECT_EQ(r.wizard->ImageHeightAutoSize(), wzManual);
}

TEST(WizardProperties, ControlsOfAPage) {
    // A page with 27 controls writes 4 x 27 control entries after its seven page entries.
    PropertyBag bag;
    // The bag is filled by hand with only part of a page's entries; the missing ones, such as
    // PageName-1, read as empty text, 0 or false and do not stop the load.
    bag.WriteProperty(QStringLiteral("NumPages"), 1);
    bag.WriteProperty(QStringLiteral("PageKey-1"), QStringLiteral("page1"));
    bag.WriteProperty(QStringLiteral("NumControls-1"), 27);
    // The number in the entry name counts from 1 while the stored index counts from 0, so control
    // 27 has index 26. All controls share one name, as members of a control array do, and differ
    // by index and left.
    for (int c = 1; c <= 27; ++c) {
        bag.WriteProperty(QStringLiteral("ControlName-1-%1").arg(c), QStringLiteral("optItem"));
        bag.WriteProperty(QStringLiteral("ControlLeft-1-%1").arg(c), 100 * c);
        bag.WriteProperty(QStringLiteral("ControlTabStop-1-%1").arg(c), true);
        bag.WriteProperty(QStringLiteral("ControlIndex-1-%1").arg(c), c - 1);
    }
    Hosted h;
    h.wizard->ReadProperties(bag);
    ASSERT_EQ(h.pages().Count(), 1);
    ASSERT_EQ(h.pages().page(QStringLiteral("page1")).controls().size(), 27u);
    const PropertyBag out = written(*h.wizard);
    const QStringList all = names(out);
    // The position of the first page entry is looked up, so the counts below do not depend on how
    // many of the wizard's own entries come before it.
    const int first = static_cast<int>(all.indexOf(QStringLiteral("PageKey-1")));
    // 7 page entries and 4 x 27 = 108 control entries make 115, and nothing may follow them.
    EXPECT_EQ(all.size() - first, 7 + 4 * 27);
    EXPECT_EQ(all.value(first + 7), QStringLiteral("ControlName-1-1"));
    // The fallback -9 is no index used in these tests, so a missing entry cannot pass for a real
    // one.
    EXPECT_EQ(out.readInt32(QStringLiteral("ControlIndex-1-27"), -9), 26);
}

TEST(WizardProperties, NamesMatchedWithoutCase) {
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("nextcaption"), QStringLiteral("go"));
    // The counter and the numbered page entries are looked up in lower case too, so the rule
    // covers names that the reader builds from a page number. The value "page1" is used as it
    // stands.
    bag.WriteProperty(QStringLiteral("numpages"), 1);
    bag.WriteProperty(QStringLiteral("pagekey-1"), QStringLiteral("page1"));
    bag.WriteProperty(QStringLiteral("pagename-1"), QStringLiteral("Start"));
    Hosted h;
    h.wizard->ReadProperties(bag);
    EXPECT_EQ(h.wizard->NextCaption(), QStringLiteral("go"));
    EXPECT_EQ(h.pages().GetPageName(QStringLiteral("page1")), QStringLiteral("Start"));
}

TEST(WizardProperties, DamagedSetsLoadWhatTheyCan) {
    // Writes the least a page needs here, a key and an order equal to its number. The cases add or
    // leave out entries around it to place the damage.
    const auto page = [](PropertyBag& bag, int n, const char* key) {
        bag.WriteProperty(QStringLiteral("PageKey-%1").arg(n), QString::fromLatin1(key));
        bag.WriteProperty(QStringLiteral("PageOrder-%1").arg(n), n);
    };
    // One damaged set and what must remain after reading it: the message, the number of pages kept
    // and the current page.
    struct Case {
        const char* name;
        std::function<void(PropertyBag&)> fill;
        const char* message;  // the box shown, or none
        int pages;
        const char* current;
    };
    // An error in the wizard's own entries costs just that entry, while an error among the pages
    // ends the page reading. With NumPages 3 and two pages present, pages 1 and 2 are kept, the
    // missing third raises the message and no page becomes current. A page whose own entry fails
    // is not kept either, hence 1 page when EnableFinishButton-2 is wrong.
    const Case cases[] = {
        {"a wrong-typed entry of the control's own is reported and the next still reads",
         [&](PropertyBag& b) {
             b.WriteProperty(QStringLiteral("ImageWidth"), QStringLiteral("wide"));
             b.WriteProperty(QStringLiteral("ImageHeight"), 999);
             b.WriteProperty(QStringLiteral("NumPages"), 1);
             page(b, 1, "page1");
         },
         "Type mismatch", 1, "page1"},
        {"truncated: fewer pages than counted",
         [&](PropertyBag& b) {
             b.WriteProperty(QStringLiteral("NumPages"), 3);
             page(b, 1, "page1");
             page(b, 2, "page2");
         },
         "Invalid procedure call or argument", 2, ""},
        {"a page key given twice",
         [&](PropertyBag& b) {
             b.WriteProperty(QStringLiteral("NumPages"), 3);
             page(b, 1, "page1");
             page(b, 2, "page1");
             page(b, 3, "page3");
         },
         "This key is already associated with an element of this collection", 1, ""},
        {"a wrong-typed page entry ends the reading",
         [&](PropertyBag& b) {
             b.WriteProperty(QStringLiteral("NumPages"), 2);
             page(b, 1, "page1");
             page(b, 2, "page2");
             b.WriteProperty(QStringLiteral("EnableFinishButton-2"), QStringLiteral("perhaps"));
         },
         "Type mismatch", 1, ""},
        {"an enormous page count with nothing behind it",
         [&](PropertyBag& b) { b.WriteProperty(QStringLiteral("NumPages"), 2000000000); },
         "Invalid procedure call or argument", 0, ""},
        {"a wrong-typed page count", [&](PropertyBag& b) { b.WriteProperty(QStringLiteral("NumPages"), QStringLiteral("x")); },
         "Type mismatch", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyBag bag;
        c.fill(bag);
        // Made anew for each case and before the read, so the box is answered by the script and
        // the message list starts empty.
        lvtest::ScopedInteraction ui;
        ui->expectMessage(QString::fromLatin1(c.message));
        Hosted h;
        h.wizard->ReadProperties(bag);
        // value(0) gives a default message when the list is empty, so a box that did not appear
        // fails this comparison instead of reading past the end.
        EXPECT_EQ(ui.script().messages().value(0).title, QStringLiteral("Wizard"));
        EXPECT_EQ(h.pages().Count(), c.pages);
        EXPECT_EQ(h.wizard->CurrentPage(), QString::fromLatin1(c.current));
        // Only the first case stores ImageHeight. It comes after the wrong-typed ImageWidth, so
        // 999 shows that reading went on past the failure.
        if (bag.contains(QStringLiteral("ImageHeight"))) {
            EXPECT_EQ(h.wizard->ImageHeight(), 999);
        }
    }
}

TEST(WizardProperties, AControlEntryThatCannotBeReadLosesItsIndex) {
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("NumPages"), 1);
    bag.WriteProperty(QStringLiteral("PageKey-1"), QStringLiteral("page1"));
    bag.WriteProperty(QStringLiteral("NumControls-1"), 1);
    bag.WriteProperty(QStringLiteral("ControlName-1-1"), QStringLiteral("txtName"));
    // Text where a number belongs: Left falls back to 0, and the entries after it are still read.
    bag.WriteProperty(QStringLiteral("ControlLeft-1-1"), QStringLiteral("left"));
    bag.WriteProperty(QStringLiteral("ControlTabStop-1-1"), true);
    Hosted h;
    h.wizard->ReadProperties(bag);  // no box
    // The reference points into the page's list of records, which later reads fill again; the
    // checks after those reads therefore look the record up anew.
    const classControl& record = h.pages().page(QStringLiteral("page1")).controls().at(0);
    EXPECT_EQ(record.Name, QStringLiteral("txtName"));
    EXPECT_EQ(record.Left, 0);
    EXPECT_TRUE(record.TabStop);
    EXPECT_EQ(record.Index, 0);  // the index entry itself is missing: it reads as 0
    bag.WriteProperty(QStringLiteral("ControlIndex-1-1"), 4);
    // The same wizard reads the same page key again. This raises no duplicate key failure because
    // a read replaces the earlier pages rather than adding to them.
    h.wizard->ReadProperties(bag);
    EXPECT_EQ(h.pages().page(QStringLiteral("page1")).controls().at(0).Index, 4);
    bag.WriteProperty(QStringLiteral("ControlTabStop-1-1"), QStringLiteral("maybe"));
    h.wizard->ReadProperties(bag);
    EXPECT_EQ(h.pages().page(QStringLiteral("page1")).controls().at(0).Index, 4);  // read after the failure
    bag.remove(QStringLiteral("ControlIndex-1-1"));
    // Now the index entry itself has the wrong type, which gives -1, the index of a control
    // outside any array. A missing index gives 0 instead, so the two cases must be kept apart.
    bag.WriteProperty(QStringLiteral("ControlIndex-1-1"), QStringLiteral("first"));
    h.wizard->ReadProperties(bag);
    EXPECT_EQ(h.pages().page(QStringLiteral("page1")).controls().at(0).Index, -1);
}

TEST(WizardProperties, FormDataFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frmTest.json"));
    PropertyBag bag;
    // NumPages is put before ImageList, against alphabetical order, so the comparison of names
    // below would fail if the file sorted its entries.
    bag.WriteProperty(QStringLiteral("NumPages"), 0);
    bag.WriteProperty(QStringLiteral("ImageList"), QStringLiteral("imlSteps"));
    PropertyBag::writeFormData(path, {{QStringLiteral("Wizard1"), bag}});
    const auto read = PropertyBag::readFormData(path);
    ASSERT_EQ(read.count(QStringLiteral("Wizard1")), 1u);
    EXPECT_EQ(names(read.at(QStringLiteral("Wizard1"))), names(bag));

    // Turns the outcome of a read into a number, 0 when nothing is thrown, so each failure can be
    // checked in one line.
    const auto error = [](const QString& p) {
        try {
            PropertyBag::readFormData(p);
        } catch (const platform::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error(dir.filePath(QStringLiteral("missing.json"))), platform::err::FileNotFound);
    QFile truncated(dir.filePath(QStringLiteral("truncated.json")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // The text stops inside the second entry, leaving its array and everything around it open. The
    // file exists and can be read, which separates this failure from the missing file above.
    truncated.write("{\"Wizard1\": {\"entries\": [[\"NumPages\", 2], [\"PageKey-1\"");
    // Closing flushes the buffered text to disk before the file is read by its name.
    truncated.close();
    EXPECT_EQ(error(truncated.fileName()), platform::err::InvalidFileFormat);
    // A path running through a regular file cannot be written.
    try {
        PropertyBag::writeFormData(truncated.fileName() + QStringLiteral("/frm.json"), {});
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
    }
}
