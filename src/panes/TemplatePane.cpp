/*
 * Builds the parameter list and the description controls of the template and component pane, and
 * copies the parameter model into the list. The list sits in the pane itself, the description and
 * comments on the second page of the code tabs. Data flows one way here, from model to widget, and
 * the list is rebuilt in full each time.
 */
#include "panes/TemplatePane.h"

#include "store/GlobalRoutines.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/frmMain.h"
#include "panes/PaneControls.h"
#include "panes/ParameterCommands.h"
#include "panes/WidgetNames.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

using platform::ui::Twips;
namespace L = mainwindow::MainLayout;

namespace panes {

TemplatePane::TemplatePane(frmMain& w)
    : titleBar(w.contTemplateComponent, "labTemplateTitle", 0, 0),
      labTemplateTitle(titleBar.title) {
    QWidget* pane = w.contTemplateComponent;
    lvwParameters = named(new commoncontrols::ListView(pane), "lvwParameters");
    lvwParameters->setSmallIcons(w.imlMain);
    for (const char* header : {"Parameters", "Description", "Default Value", "Possible Values"})
        lvwParameters->AddColumnHeader(QString::fromLatin1(header), 1800);
    Twips::setGeometryTwips(lvwParameters, 0, L::kParametersTop, 4000, 1400);
    auto* tabCode = w.tabCode;
    // Without a second tab page the controls go on a hidden page of the pane, so their pointers
    // are valid either way.
    QWidget* page = tabCode && tabCode->count() > 1 ? tabCode->widget(1) : nullptr;
    if (!page) {
        page = new QWidget(pane);
        page->setVisible(false);
    }
    PaneCaption(page, QStringLiteral("Short description"), 60, 90);
    txtDescription = PaneField(page, "txtDescription", 60, L::kDescriptionTop, 4000, false);
    txtDescription->setMaxLength(80);
    PaneCaption(page, QStringLiteral("Details"), 60, L::kDescriptionTop + L::kDescriptionHeight + 60);
    rtxtComments = named(new platform::richtext::RichTextBox(page), "rtxtComments");
    Twips::setGeometryTwips(rtxtComments, 60, 870, 4000, 1500);
}

void TemplatePane::setInputLocked(bool locked) {
    SetBoxLocked(rtxtComments, locked);
    GlobalRoutines::SetTextControlLocked(txtDescription, locked);
}

// A null model just empties the list. The rows are built first and then handed over together,
// ownership included.
void ShowParameterList(commoncontrols::ListView& list, const ParameterListModel* model) {
    list.Clear();
    if (!model) return;
    std::vector<std::unique_ptr<commoncontrols::ListItem>> rows;
    rows.reserve(model->items.size());
    for (const auto& item : model->items) {
        rows.emplace_back(list.MakeItem(item.key, item.text, item.icon));
        commoncontrols::ListItem& row = *rows.back();
        row.setSubItems(1, item.description);
        row.setSubItems(2, item.defaultValue);
        row.setSubItems(3, item.possibleValues);
        row.setTag(item.tag);
    }
    list.AddItems(std::move(rows));
    // The model counts from 0 and the list from 1, so selected 0 picks Items(1). With -1 or an
    // index past the end, no item is selected here.
    if (model->selected >= 0 && model->selected < list.Count()) list.setSelectedItem(list.Items(model->selected + 1));
}

void TemplatePane::ShowList(const ParameterListModel* model) {
    // The flag is true only during the refill and gets its earlier value back on every way out,
    // exceptions included.
    const QScopedValueRollback showing(m_showingList, true);
    ShowParameterList(*lvwParameters, model);
}

}  // namespace panes
