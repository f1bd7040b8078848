/*
 * Moves the wizard between pages and keeps the key of the current one. A step asks the page
 * collection for a target, lets the host change or cancel it through the view's events, updates
 * the history and then has the collection show the page. A page being shown finds its way back
 * here through the relay and calls UpdateButtonsForPage, which sets the buttons and raises the
 * closing events. The view is held by reference and must outlive this object.
 */
#include "wizardframe/WizardNavigation.h"

#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "wizardframe/IWizardView.h"
#include "wizardframe/WizardErrors.h"
#include "wizardframe/classIntermediair.h"

namespace wizardframe {

WizardNavigation::WizardNavigation(IWizardView& view)
    : m_view(view), m_intermediair(std::make_shared<classIntermediair>()) {
    // The handler captures this object's address, so Terminate has to clear it before the object
    // goes away.
    m_intermediair->GiveMeYou = [this](WizardNavigation*& objWizard) { objWizard = this; };
    m_pages.setIntermediair(m_intermediair);
}

WizardNavigation::~WizardNavigation() { Terminate(); }

bool WizardNavigation::DesignTime() const { return m_view.DesignTime(); }

std::optional<std::vector<platform::ui::ContainedControl>> WizardNavigation::ContainedControls() const {
    return m_view.ContainedControls();
}

void WizardNavigation::ShowPageImage(const QString& key) { m_view.ShowPageImage(key); }

// The default button is set more than once and the last call wins. A page that enables Finish and
// also has a usable Next ends with Next as default; without a usable Next, Finish is the default,
// or no button if Finish is off too.
void WizardNavigation::UpdateButtonsForPage(classPage& page) {
    const bool ef = page.EnableFinishButton();
    m_view.setFinishEnabled(ef);
    if (ef) m_view.MakeFinishDefault();
    else m_view.MakeNextDefault();

    const QString next = m_pages.GetNextPage(page.Key());
    const QString previous = m_pages.GetPreviousPage(page.Key());
    // Back is offered if there is either a step to return to or a page before this one.
    m_view.setBackEnabled(!m_pages.PeekHistory().isEmpty() || !previous.isEmpty());

    const auto noNext = [&] {
        m_view.setNextEnabled(false);
        if (ef) m_view.MakeFinishDefault();
        else m_view.ClearDefaultButton();
    };
    if (page.DisableNextButton()) {
        // Next is held back on the page's first show only, except while designing.
        if (!DesignTime()) page.setDisableNextButton(false);
        noNext();
    } else if (!next.isEmpty()) {
        m_view.setNextEnabled(true);
        m_view.MakeNextDefault();
    } else {
        noNext();
    }

    // The events come last, so a handler that changes a button's state is not overruled by the
    // code above.
    if (ef) m_view.RaiseFinishReached(page.Key());
    PageShownArgs shown{page.Key(), m_pages.HistorySize()};
    m_view.RaisePageShown(shown);
}

void WizardNavigation::BecomeVisible() {
    if (m_pages.Count() == 0) m_currentPage = m_pages.AddPage(QStringLiteral("Page1"), true);
    // After a failed read the current page may be empty: the wizard then starts on its first page.
    if (!DesignTime() || !m_pages.find(m_currentPage)) m_currentPage = m_pages.GetFirstPage();
    m_pages.ShowPage(m_currentPage);
}

void WizardNavigation::cannotDisplay(const QString& key) {
    throw platform::Error(err::CannotDisplayPage, QStringLiteral("Wizard"), QStringLiteral("Cannot display page ") + key);
}

// The handler may redirect the step by changing NextPageKey; Cancel or an emptied key leaves page
// and history untouched.
void WizardNavigation::Next() {
    QString name;
    const QString next = m_pages.GetNextPage(m_currentPage, &name);
    if (next.isEmpty()) return;
    NextClickArgs args{m_currentPage, next, name, false};
    m_view.RaiseNextClick(args);
    if (args.Cancel || args.NextPageKey.isEmpty()) return;
    // History and current page move before the show, so handlers run by the show already read the
    // new key.
    m_pages.PushHistory(m_currentPage);
    m_currentPage = args.NextPageKey;
    try {
        m_pages.ShowPage(m_currentPage);
    } catch (const platform::Error&) {
        cannotDisplay(m_currentPage);
    }
}

void WizardNavigation::Back() {
    QString name;
    const QString previous = m_pages.GetPreviousPage(m_currentPage, &name);
    if (previous.isEmpty()) return;
    PreviousClickArgs args{m_currentPage, previous, name, false};
    m_view.RaisePreviousClick(args);
    if (args.Cancel) return;
    // Back can also run on an empty history, when the page merely has a previous one; there is
    // then nothing to pop. Otherwise PopHistory is told whether the handler chose another target,
    // and which.
    if (m_pages.HistorySize() > 0) {
        if (args.PreviousPageKey != previous) m_pages.PopHistory(true, args.PreviousPageKey);
        else m_pages.PopHistory(false, QString());
    }
    try {
        m_pages.ShowPage(args.PreviousPageKey);
    } catch (const platform::Error&) {
        cannotDisplay(args.PreviousPageKey);
    }
    // Set only once the show has succeeded: after an error the page being left is still the
    // current one.
    m_currentPage = args.PreviousPageKey;
}

// The controls of the page being left are recorded before the show, because showing a page moves
// them to the hidden position, where they can no longer be recorded.
void WizardNavigation::ShowPage(const QString& sPageKey, bool bCleanStepHistory) {
    if (bCleanStepHistory) m_pages.ResetHistory();
    // After a jump to a key that names no page there is nothing to record, and the host can
    // still jump to a page that exists.
    if (m_pages.find(m_currentPage)) m_pages.StorePageControls(m_currentPage);
    m_currentPage = sPageKey;
    m_pages.ShowPage(sPageKey);
}

// An empty key from the collection means that no step was made, and the unchanged current key is
// returned.
QString WizardNavigation::ShowNext() {
    const QString next = m_pages.ShowNextPage(m_currentPage);
    if (!next.isEmpty()) m_currentPage = next;
    return m_currentPage;
}

QString WizardNavigation::ShowPrevious() {
    const QString previous = m_pages.ShowPreviousPage(m_currentPage);
    if (!previous.isEmpty()) m_currentPage = previous;
    return m_currentPage;
}

QString WizardNavigation::MovePage(int direction) {
    m_pages.MovePage(m_currentPage, direction);
    return m_currentPage;
}

// The name counts on from the number of pages, so with two pages the new one is named "Page3". The
// current page becomes the key that AddPage returns, not this name.
QString WizardNavigation::AddNewPage() {
    if (m_pages.find(m_currentPage)) m_pages.StorePageControls(m_currentPage);
    const QString name = QStringLiteral("Page") + QString::number(m_pages.Count() + 1);
    m_currentPage = m_pages.AddPage(name, false);
    return m_currentPage;
}

// Records the controls first, so that the page's list matches the screen when RemovePage decides.
// Only the refusal of a page that is not empty is answered with a message; other errors go on to
// the caller. Deleting the last page creates a new "Page1", so there is a page to show afterwards.
QString WizardNavigation::DeleteCurrentPage() {
    m_pages.StorePageControls(m_currentPage);
    try {
        m_pages.RemovePage(m_currentPage);
    } catch (const platform::Error& e) {
        if (e.number() != err::PageNotEmpty) throw;
        platform::ui::MsgBox(QStringLiteral("This page is not empty. Remove all the controls on this page first."),
                             platform::ui::mb::Exclamation, QStringLiteral("Wizard"));
        return m_currentPage;
    }
    if (m_pages.Count() > 0) m_currentPage = m_pages.GetFirstPage();
    else m_currentPage = m_pages.AddPage(QStringLiteral("Page1"), true);
    m_pages.ShowPage(m_currentPage);
    return m_currentPage;
}

// A failure while releasing the pages must not keep the handler from being cleared. Whoever still
// shares the relay then gets null from GetWizard instead of a pointer to a destroyed object. A
// second call, such as the destructor's, finds the relay already gone.
void WizardNavigation::Terminate() {
    platform::tryStep([&] { m_pages.Terminate(); });
    if (m_intermediair) m_intermediair->GiveMeYou = nullptr;
    m_intermediair.reset();
}

}  // namespace wizardframe
