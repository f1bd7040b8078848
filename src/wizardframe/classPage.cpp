/*
 * Remembers which controls belong to a page and where they stand, and brings them back when the
 * page is shown. All pages share the same contained controls: a control is hidden by moving it to
 * kHiddenLeft, and StorePageControls records those that are not hidden. Show reverses this from
 * the records and then hands over to the navigation for picture and buttons. The navigation is
 * fetched through the relay on each call, and without an answer both methods do nothing.
 */
#include "wizardframe/classPage.h"

#include "platform/automation/PropertyBag.h"
#include "platform/ui/Error.h"
#include "wizardframe/WizardErrors.h"
#include "wizardframe/WizardNavigation.h"
#include "wizardframe/classIntermediair.h"

namespace wizardframe {

namespace {
QString entry(const char* name, int n) { return QString::fromLatin1(name) + QLatin1Char('-') + QString::number(n); }
}  // namespace

classPage::classPage(std::shared_ptr<classIntermediair> objIntermediair) : m_intermediair(std::move(objIntermediair)) {}

classPage::~classPage() { Terminate(); }

QString classPage::GetListImage() const { return m_enableFinish ? QStringLiteral("finish") : QString(); }

// Keys join name and index, so a control "txt" outside an array has the key "txt-1". A duplicate
// throws and leaves the list as it was.
void classPage::addControl(const classControl& record) {
    const QString key = record.key();
    for (const classControl& c : m_controls)
        if (c.key() == key)
            throw platform::Error(err::KeyInUse, QStringLiteral("classPage"),
                                  QStringLiteral("This key is already associated with an element of this collection"));
    m_controls.push_back(record);
}

void classPage::StorePageControls() {
    WizardNavigation* wizard = m_intermediair ? m_intermediair->GetWizard() : nullptr;
    if (!wizard) return;
    const auto contained = wizard->ContainedControls();
    // Before the control first became visible there is nothing on the screen to record.
    if (!contained) return;
    // Cleared only after the controls could be fetched, so the early returns above keep the
    // earlier records.
    m_controls.clear();
    try {
        for (const platform::ui::ContainedControl& control : *contained) {
            if (!control.widget()) continue;
            classControl record;
            record.Left = control.Left();
            // A control at or left of the hidden position is not on the page now showing and must
            // not enter its list.
            if (record.Left <= kHiddenLeft) continue;
            record.Name = control.Name();
            record.TabStop = control.TabStop();
            record.Index = control.Index();
            addControl(record);
        }
    } catch (const platform::Error&) {
        // The records made so far stay the page's list.
    }
}

// Works in two passes: first every control with a widget is hidden and taken out of the tab order,
// then the recorded ones get back their own left edge and tab stop. Hiding first clears away the
// previous page without having to know which one it was.
void classPage::Show() {
    WizardNavigation* wizard = m_intermediair ? m_intermediair->GetWizard() : nullptr;
    if (!wizard) return;
    if (const auto contained = wizard->ContainedControls()) {
        for (const platform::ui::ContainedControl& control : *contained) {
            if (!control.widget()) continue;
            platform::ui::ContainedControl c = control;
            c.setLeft(kHiddenLeft);
            c.setTabStop(false);
        }
        for (const classControl& record : m_controls) {
            for (const platform::ui::ContainedControl& control : *contained) {
                if (!control.widget() || control.Name() != record.Name) continue;
                // An Index of -1 matches by name alone; an array element must match in both name
                // and index.
                if (record.Index >= 0 && control.Index() != record.Index) continue;
                platform::ui::ContainedControl c = control;
                c.setLeft(record.Left);
                c.setTabStop(record.TabStop);
                break;
            }
        }
    }
    // A page without an image of its own leaves the picture as it is.
    if (m_image != kNoImage) wizard->ShowPageImage(m_image);
    // Comes last because it raises the host's events, whose handlers then find the page's controls
    // in place.
    wizard->UpdateButtonsForPage(*this);
}

// Once the relay is released, Show and StorePageControls return without doing anything.
void classPage::Terminate() {
    m_controls.clear();
    m_intermediair.reset();
}

void classPage::WriteProps(automation::PropertyBag& bag, int n) const {
    bag.WriteProperty(entry("PageKey", n), m_key);
    bag.WriteProperty(entry("PageName", n), m_name);
    bag.WriteProperty(entry("PageOrder", n), m_order);
    bag.WriteProperty(entry("NumControls", n), static_cast<int>(m_controls.size()));
    bag.WriteProperty(entry("EnableFinishButton", n), m_enableFinish);
    bag.WriteProperty(entry("DisableNextButton", n), m_disableNext);
    bag.WriteProperty(entry("Image", n), m_image);
    int c = 0;
    // Controls are numbered from 1, matching the loop in ReadProps that runs up to NumControls.
    for (const classControl& record : m_controls) record.WriteProps(bag, n, ++c);
}

// Unlike the entries of a control, a page entry that fails to read is not caught here, nor is a
// duplicate control key from addControl; the error goes to the caller. A count of 0 or below gives
// a page without controls.
void classPage::ReadProps(const automation::PropertyBag& bag, int n) {
    m_key = bag.readString(entry("PageKey", n), QString());
    m_name = bag.readString(entry("PageName", n), QString());
    m_order = bag.readInt32(entry("PageOrder", n), 0);
    const int count = bag.readInt32(entry("NumControls", n), 0);
    m_image = bag.readString(entry("Image", n), QString());
    m_enableFinish = bag.readBool(entry("EnableFinishButton", n), false);
    m_disableNext = bag.readBool(entry("DisableNextButton", n), false);
    m_controls.clear();
    for (int c = 1; c <= count; ++c) {
        classControl record;
        record.ReadProps(bag, n, c);
        addControl(record);
    }
}

}  // namespace wizardframe
