// Publishing a selection with the real engine: folder lists in order, parameters from
// defaults, the remembered values or the ask dialog, Stop in the middle, the end of a run,
// publish mode, and the failures that must end the run cleanly.
#include "PublishingFixture.h"

#include "platform/engine/EngineErrors.h"
#include "publishing/PublishMode.h"
#include "publishing/PublishRun.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/ui/Twips.h"
#include "store/MemoFields.h"

#include <QLabel>
#include <QTimer>

using namespace lvtest;
using publishing::PublishRun;

namespace {

// Builds one parameter record with fields separated by semicolons: the name first, the optional
// flag third and the default value fifth. optional("Size", "9") gives "Size;;1;;9;0". Several
// records are joined with a NUL character between them.
QString optional(const QString& name, const QString& def) { return name + ";;1;;" + def + ";0"; }
// Same layout with flag 0 and an empty default, so a run over a folder has no value to fall back
// on and a run on the template itself has to ask.
QString required(const QString& name) { return name + ";;0;;;0"; }

// Returns the template names in the order the engine reported them. The prefix "TemplatePublished
// " with its trailing space is 18 characters long, so mid(18) leaves just the name.
QStringList published(const EngineRecorder& rec) {
    QStringList names;
    for (const QString& e : rec.only("TemplatePublished ")) names << e.mid(18);
    return names;
}

}  // namespace

// Templates are added in a different order from the one expected, so insertion order alone cannot
// pass: Top's own two come first, then Sub with its child Deeper, and Second after that whole
// branch is done.
TEST(PublishLoop, AFolderPublishesItsOwnItemsFirstThenEachSubFolderDepthFirst) {
    PublishingFixture f;
    const int top = f.addFolder("Top", 0);
    const int sub = f.addFolder("Sub", top);
    const int deeper = f.addFolder("Deeper", sub);
    const int second = f.addFolder("Second", top);
    f.addTemplate("InDeeper", "d", deeper);
    f.addTemplate("InSub", "s", sub);
    f.addTemplate("TopOne", "1", top);
    f.addTemplate("AScript", "x", top, 1);  // a publication script in the same table: not taken
    f.addTemplate("InSecond", "2", second);
    f.addTemplate("TopTwo", "t", top);
    f.tree.add("mapt" + QString::number(top), "Top", 0);
    f.tree.selected = "mapt" + QString::number(top);

    // Starts the run on the selected tree node, here a template folder key "mapt" plus the folder
    // id. The run is over when the call returns, so the recorder can be read straight away.
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(published(f.rec), (QStringList{"TopOne", "TopTwo", "InSub", "InDeeper", "InSecond"}));
    // The user log and the hyperlink check belong to the run and not to the item: five templates
    // still give one of each.
    EXPECT_EQ(f.rec.only("UserLogCreated").size(), 1);
    EXPECT_EQ(f.rec.only("CheckHyperlinks").size(), 1);
    EXPECT_TRUE(f.hub.bLastItemPublished);

    // The key prefix decides which kind is collected: "mapm" takes publication scripts, "mapt"
    // takes templates. A template stored under the same folder id must therefore stay out of the
    // script list.
    const int scripts = f.addFolder("Scripts", 0, true);
    const int s1 = f.addTemplate("OwnScript", "x", scripts, 1);
    f.addTemplate("TemplateInScriptFolderId", "x", scripts);  // a template with the same folder id
    EXPECT_EQ(PublishRun::GetPublishListFromFolder(*f.sample.engine.Project(), "mapm" + QString::number(scripts)),
              QString::number(s1));
}

TEST(PublishLoop, AFolderChainThatLoopsIsWalkedOnce) {
    PublishingFixture f;
    const int a = f.addFolder("A", 0);
    const int b = f.addFolder("B", a);
    const auto rs = f.sample.engine.Project()->TemplateFolders();
    rs->setIndex("IndexId");
    // The record of A has to be found through the id index and put in edit mode before its parent
    // can be changed. B already lies below A, so this closes the circle.
    rs->Seek("=", {a});
    rs->Edit();
    rs->Fields("FolderId").setValue(b);  // A below B below A
    rs->Update();
    const int inA = f.addTemplate("InA", "a", a);
    const int inB = f.addTemplate("InB", "b", b);
    // The list is made of ids separated by NUL characters. Starting at A the walk takes InA, goes
    // down to B for InB, and meets A again as B's child; without remembering visited folders it
    // would never end.
    EXPECT_EQ(PublishRun::GetPublishListFromFolder(*f.sample.engine.Project(), "mapt" + QString::number(a)),
              QString::number(inA) + QChar(0) + QString::number(inB));
}

// In a folder run no dialog is shown: a template whose parameters all have defaults is published
// with them, and one with a required parameter is skipped with a message while the run goes on.
TEST(PublishLoop, ItemsOfAFolderGetDefaultsOrAreSkippedWhenAValueIsRequired) {
    PublishingFixture f;
    const int folder = f.addFolder("F", 0);
    f.addTemplate("NeedsValue", "[%(who)]", folder, 0, required("who"));
    // The records say "Colour" and "Size" while the text uses lower case, so the replacement must
    // ignore case. The result is "[red|9]".
    f.addTemplate("Defaults", "[%(colour)|%(size)]", folder, 0, optional("Colour", "red") + QChar(0) + optional("Size", "9"));
    f.addTemplate("Plain", "[%(colour)]", folder);
    f.addTemplate("LastNeedsValue", "[%(who)]", folder, 0, required("who"));
    f.tree.add("mapt" + QString::number(folder), "F", 0);
    f.tree.selected = "mapt" + QString::number(folder);
    f.ui->expectMessage("The template NeedsValue requires parameters. Use another publication script");
    f.ui->expectMessage("The template LastNeedsValue requires parameters.");

    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(published(f.rec), (QStringList{"Defaults", "Plain"}));
    EXPECT_EQ(f.sample.read("Defaults.html"), "[red|9]") << f.sample.files().join(",").toStdString();
    EXPECT_EQ(f.sample.read("Plain.html"), "[%(colour)]");  // no values, not the previous item's
    // The last item was skipped: nothing was handed over as the last one.
    EXPECT_FALSE(f.hub.bLastItemPublished);
    // The hyperlink check depends on the last item having been published, whereas the user log is
    // created even when that item was skipped.
    EXPECT_TRUE(f.rec.only("CheckHyperlinks").isEmpty());
    EXPECT_EQ(f.rec.only("UserLogCreated").size(), 1);

    // The out parameter receives the default values when the answer is true. Its keys are looked
    // up in lower case, while the item keeps the name as it was written.
    std::shared_ptr<lvengine::ParameterDictionary> defaults;
    EXPECT_TRUE(PublishRun::AllParamsAreOptional(optional("Colour", "red"), defaults));
    ASSERT_TRUE(defaults && defaults->Exists("colour"));
    EXPECT_EQ(defaults->Item("colour")->Name(), "Colour");
    // Optional must be exactly 1.
    EXPECT_FALSE(PublishRun::AllParamsAreOptional("X;;2;;d;0", defaults));
    // The pointer still held the dictionary of the earlier call, so this shows that a false answer
    // also clears it and stale defaults cannot reach the next item.
    EXPECT_EQ(defaults, nullptr);
}

// With no item to hand over, nothing the engine reports can end the run, yet the closing steps
// must still happen: the finish message, the enabled menu and the history entry.
TEST(PublishLoop, AnEmptyFolderStillEndsTheRun) {
    PublishingFixture f;
    const int folder = f.addFolder("Empty", 0);
    f.tree.add("mapt" + QString::number(folder), "Empty", 0);
    f.tree.selected = "mapt" + QString::number(folder);
    objApplicationSettings->bShowMessageBoxAfterPublication = true;
    f.ui->expectMessage("Publication is finished.");
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_TRUE(published(f.rec).isEmpty());
    EXPECT_TRUE(f.enabled("mnuFileExit"));
    EXPECT_EQ(f.tree.history.size(), 1);
    EXPECT_TRUE(f.log.contains("ClickSelectedNode '' 0 1"));
}

TEST(PublishLoop, StopInTheMiddleHandsNoFurtherItem) {
    PublishingFixture f;
    const int folder = f.addFolder("F", 0);
    for (const char* name : {"One", "Two", "Three"}) f.addTemplate(name, name, folder);
    f.tree.add("mapt" + QString::number(folder), "F", 0);
    f.tree.selected = "mapt" + QString::number(folder);
    // The callback runs while the first item is being published, inside ProcessStartEngine, so the
    // stop request arrives with two items still waiting.
    f.rec.onPublished = [&](const QString& name) {
        if (name == "One") f.hub.PublishStop();
    };
    f.hub.ProcessStartEngine(-1, false, QString(), true);
    EXPECT_EQ(published(f.rec), QStringList{"One"});
    // The stop flag remains set after the run has ended, while the engine and the menu are already
    // back to idle.
    EXPECT_TRUE(f.hub.bStopRequested);
    EXPECT_FALSE(f.sample.engine.IsRunning());
    EXPECT_TRUE(f.enabled("mnuFileExit"));
}

// Follows one template through four runs. The answers list feeds the ask dialog, and asked records
// the values the dialog was pre-filled with, one entry per time it opened.
TEST(PublishLoop, ValuesComeFromTheDialogOrFromWhatWasRemembered) {
    PublishingFixture f;
    const int id = f.addTemplate("Greeting", "Hello %(who)", 0, 0, required("who"));
    const QString key = "tId=" + QString::number(id);
    f.tree.selected = key;

    // Selected: the dialog asks; the values are remembered.
    f.panes.answers = {values({{"who", "Ann"}})};
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(f.sample.read("Greeting.html"), "Hello Ann");
    // One entry that is itself empty: the dialog opened once and had nothing to pre-fill.
    EXPECT_EQ(f.panes.asked, QList<QStringList>{QStringList{}});

    // Publish Again: the remembered values, no dialog.
    f.hub.PublishAgain();
    // The count of dialogs stays at one while the count of published templates rises to two, so
    // the second run took "Ann" from the remembered values.
    EXPECT_EQ(f.panes.asked.size(), 1);
    EXPECT_EQ(f.rec.only("TemplatePublished").size(), 2);

    // Selected again: the dialog asks, pre-filled.
    f.panes.answers = {values({{"who", "Bob"}})};
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(f.panes.asked.last(), QStringList{"who=Ann"});
    EXPECT_EQ(f.sample.read("Greeting.html"), "Hello Bob");

    // A forced key with nothing remembered asks.
    f.tree.remembered.clear();
    f.panes.answers = {values({{"who", "Cy"}})};
    f.hub.ProcessStartEngine(-1, true, key, false);
    // The two runs on the selected node and this forced one make three dialogs; Publish Again
    // added none. A forced key skips the dialog when values are remembered, and here they were
    // cleared.
    EXPECT_EQ(f.panes.asked.size(), 3);
    EXPECT_EQ(f.sample.read("Greeting.html"), "Hello Cy");
}

// No answer is queued for the dialog, which stands for the user cancelling it. The run has already
// begun by then, so it ends in the normal way, with its finish message and its history entry.
TEST(PublishLoop, ACancelledDialogPublishesNothingAndLeavesPublishMode) {
    PublishingFixture f;
    const int id = f.addTemplate("Greeting", "Hello %(who)", 0, 0, required("who"));
    f.tree.selected = "tId=" + QString::number(id);
    objApplicationSettings->bShowMessageBoxAfterPublication = true;
    f.ui->expectMessage("Publication is finished.");
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_TRUE(published(f.rec).isEmpty());
    EXPECT_EQ(f.tree.history.size(), 1);  // the entry stays
    EXPECT_TRUE(f.enabled("mnuFileExit"));
    EXPECT_TRUE(f.enabled("mnuPublishPublishAgain"));
}

TEST(PublishLoop, PreparationAsksSavesAndRefusesOtherNodes) {
    PublishingFixture f;
    const int id = f.addTemplate("Page", "p");
    f.tree.selected = "tId=" + QString::number(id);
    f.sample.engine.Project()->Profiles().CurrentProfile()->setConfirmPublication(true);
    f.sample.engine.Project()->SaveSettings();
    // Declining the question stops before a history entry is made, unlike a cancelled parameter
    // dialog, which leaves one.
    f.ui->expectMessage("Start publication?", platform::ui::No);
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_TRUE(published(f.rec).isEmpty());
    EXPECT_TRUE(f.tree.history.isEmpty());
    f.ui->expectMessage("Start publication?", platform::ui::Yes);
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(published(f.rec), QStringList{"Page"});
    f.sample.engine.Project()->Profiles().CurrentProfile()->setConfirmPublication(false);
    f.sample.engine.Project()->SaveSettings();

    // The object in use is saved first; a failed save stops the run.
    f.panes.inUse = true;
    // The count of published pages stays at one after the failed save and becomes two once saving
    // succeeds, so unsaved work is never published over.
    f.panes.saves = false;
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(published(f.rec).size(), 1);
    EXPECT_TRUE(f.log.contains("ReleaseCurrentObject 0 1"));
    f.panes.saves = true;
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(published(f.rec).size(), 2);

    // Another kind of node: its message only.
    f.tree.add("cId=1", "PageHeader", 3);
    f.tree.selected = "cId=1";
    f.ui->expectMessage("Only templates, template folders, publication scripts and publication folders can be published.");
    // Earlier runs in this test have already filled the history, so the count is compared with its
    // value just before the refused run and not with zero.
    const int historyBefore = f.tree.PublishHistoryCount();
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(f.tree.PublishHistoryCount(), historyBefore);
    EXPECT_TRUE(f.enabled("mnuFileExit"));
}

TEST(PublishLoop, AFailingPreparationShowsTheErrorAndRestoresTheInterface) {
    PublishingFixture f;
    const int id = f.addTemplate("Page", "p");
    f.tree.selected = "tId=" + QString::number(id);
    // The profile combo names a profile the project does not have.
    auto& combo = f.tools->Tools("mnuPublishProfiles");
    // The list is emptied first so that index 0 is the unknown profile. The run looks up the
    // profile by the combo's text, and the lookup fails before any item is handed over.
    combo.ComboClear();
    combo.ComboAddItem("Gone");
    combo.setComboListIndex(0);
    f.ui->expectMessage("The profile Gone does not exist.");
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_TRUE(published(f.rec).isEmpty());
    for (const char* key : {"mnuFileExit", "mnuFileOpenProject", "mnuPublishPublishAndShow"}) EXPECT_TRUE(f.enabled(key)) << key;
    EXPECT_TRUE(f.enabled("mnuPublishPublish"));
    EXPECT_FALSE(f.enabled("mnuPublishStop"));
}

// Publish mode is a state and not a counter: entering it a second time changes nothing, and a
// single leave is enough to undo both.
TEST(PublishMode, EnteringTwiceAndLeavingOnce) {
    PublishingFixture f;
    // Everything is enabled beforehand, so a disabled key afterwards can be put down to entering
    // publish mode.
    for (const QString& key : publishing::PublishMode::DisabledKeys()) f.menus.EnableMenu(key, true);
    f.hub.PutInterfaceInPublishMode();
    f.hub.PutInterfaceInPublishMode();
    for (const QString& key : publishing::PublishMode::DisabledKeys()) EXPECT_FALSE(f.enabled(key)) << key.toStdString();
    for (const char* key : {"mnuWizardFont", "mnuWizardFrameset", "mnuPublishProfiles", "mnuPublishPublishAndShow"})
        EXPECT_FALSE(f.enabled(key)) << key;
    f.hub.RestoreInterfaceFromPublishMode();
    // Undoing a replace-all is the exception among the restored keys: it is enabled on leaving
    // only if the tool's tag is "True", which has not been set yet.
    for (const QString& key : publishing::PublishMode::RestoredKeys())
        EXPECT_EQ(f.enabled(key), key != "mnuEditUndoReplaceAll") << key.toStdString();
    // Left to the selection.
    for (const char* key : {"mnuEditDelete", "mnuEditCopy", "mnuFileExportResource", "mnuWizardFont"})
        EXPECT_FALSE(f.enabled(key)) << key;
    // A replace-all that can be undone.
    f.tools->Tools("mnuEditUndoReplaceAll").setTag("True");
    f.hub.PutInterfaceInPublishMode();
    f.hub.RestoreInterfaceFromPublishMode();
    EXPECT_TRUE(f.enabled("mnuEditUndoReplaceAll"));
    // Tools whose commands are not there stay as they are.
    f.menus.setPendingRule([](const QString& key) { return key == "mnuFileImport"; });
    // With mnuFileImport reported as pending, leaving publish mode does not enable it, while
    // mnuFileExit comes back as usual.
    f.hub.PutInterfaceInPublishMode();
    f.hub.RestoreInterfaceFromPublishMode();
    EXPECT_FALSE(f.enabled("mnuFileImport"));
    EXPECT_TRUE(f.enabled("mnuFileExit"));
}

TEST(PublishMode, TheStatusBarShowsTheAnimationAndBlinksDuringARun) {
    PublishingFixture f;
    // The bar is declared before the panels and the animation so that it is destroyed after them.
    // A Qt parent deletes the children it still has, which must not happen to objects on the
    // stack.
    QWidget bar;
    QLabel panels[5];
    publishing::PublishMode::StatusBar parts;
    for (int i = 0; i < 5; ++i) {
        panels[i].setParent(&bar);
        parts.panels[i] = &panels[i];
    }
    panels[4].setText("Publication in progress...");
    parts.inProgress = &panels[4];
    platform::pictures::AnimatedPicture animation(&bar);
    animation.setVisible(false);
    QTimer timer;
    parts.animation = &animation;
    parts.timer = &timer;
    parts.innerHeightTwips = [] { return 6000; };
    f.hub.setStatusBar(parts);

    QStringList seen;
    f.rec.onPublished = [&](const QString&) {
        QString shown;
        // The bar is never shown, so isVisible would be false for all panels. isVisibleTo tells
        // whether a panel would appear if the bar did.
        for (auto& p : panels) shown += p.isVisibleTo(&bar) ? '1' : '0';
        seen << shown << QString::number(timer.isActive()) + QString::number(timer.interval());
        seen << QString::number(animation.isVisibleTo(&bar));
        // The ticks are called by hand, so the blinking is checked without waiting for the timer.
        f.hub.PublishingTimerTick();
        seen << panels[4].text() + " " + QString::number(timer.interval());
        f.hub.PublishingTimerTick();
        seen << panels[4].text() + " " + QString::number(timer.interval());
    };
    const int id = f.addTemplate("Page", "p");
    f.tree.selected = "tId=" + QString::number(id);
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    // During the run the last two panels replace the first three, and "11500" reads as active (1)
    // with an interval of 1500. The first tick blanks the text and shortens the interval to 500;
    // the second brings the text back, now as "Publishing", for another 1500.
    EXPECT_EQ(seen, (QStringList{"00011", "11500", "1", " 500", "Publishing in progress... 1500"}));
    QString shown;
    for (auto& p : panels) shown += p.isVisibleTo(&bar) ? '1' : '0';
    EXPECT_EQ(shown, "11100");
    EXPECT_FALSE(timer.isActive());
    // After the run the animation lies left of the visible area, and its top is worked out from
    // the inner height: 6000 - 260 = 5740 twips, give or take the rounding to whole pixels.
    EXPECT_LT(platform::ui::Twips::left(&animation), 0);
    EXPECT_NEAR(platform::ui::Twips::top(&animation), 6000 - 260, 15);  // one pixel
    EXPECT_EQ(panels[4].text(), "Publishing in progress...");  // the next run starts with it
}
