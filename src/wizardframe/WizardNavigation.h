#pragma once
// The wizard control's rules without its widgets: the current page, Next and Back with the
// step history, jumps to a page, the button states of every page show, and the page
// operations of the design-time editor.
#include "platform/ui/ContainedControl.h"
#include "wizardframe/classPageCollection.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace wizardframe {

class IWizardView;
class classIntermediair;

class WizardNavigation {
public:
    explicit WizardNavigation(IWizardView& view);
    ~WizardNavigation();
    WizardNavigation(const WizardNavigation&) = delete;
    WizardNavigation& operator=(const WizardNavigation&) = delete;

    classPageCollection& Pages() { return m_pages; }
    const classPageCollection& Pages() const { return m_pages; }
    const QString& CurrentPage() const { return m_currentPage; }
    // Set by reading the stored property set (the first page).
    void setCurrentPage(const QString& key) { m_currentPage = key; }

    // What the pages reach through the relay.
    bool DesignTime() const;
    std::optional<std::vector<platform::ui::ContainedControl>> ContainedControls() const;
    void ShowPageImage(const QString& key);
    // Sets Back, Next, Finish and the default button for a page being shown, then raises
    // FinishReached (on a page that enables Finish) and PageShown.
    void UpdateButtonsForPage(classPage& page);

    // Becoming visible, after the contained controls were fetched: a first page when there is
    // none, then the page to start on (in run mode always the first page).
    void BecomeVisible();

    // The user's Next and Back; a failed show raises 60000 "Cannot display page <key>".
    void Next();
    void Back();

    // Jumps to a page without history entry or click events; 60001 for a key that names no page.
    void ShowPage(const QString& sPageKey, bool bCleanStepHistory = false);
    // Steps in page order (back: the history's top in run mode) without events of their own.
    QString ShowNext();
    QString ShowPrevious();
    void CleanHistory() { m_pages.ResetHistory(); }

    // Page editor operations; each returns the key that becomes the edited page.
    QString MovePage(int direction);
    QString DeleteCurrentPage();
    QString AddNewPage();

    // Releases the pages and the relay, with every failure ignored.
    void Terminate();

private:
    [[noreturn]] static void cannotDisplay(const QString& key);

    IWizardView& m_view;
    std::shared_ptr<classIntermediair> m_intermediair;
    classPageCollection m_pages;
    QString m_currentPage;
};

}  // namespace wizardframe
