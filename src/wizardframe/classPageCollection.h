#pragma once
// The pages of one wizard control, their order, the key numbers and the step history.
#include "wizardframe/classPage.h"
#include "wizardframe/classStackWizard.h"

#include <QString>
#include <memory>
#include <vector>

namespace automation {
class PropertyBag;
}

namespace wizardframe {

class classIntermediair;

class classPageCollection {
public:
    using Pages = std::vector<std::unique_ptr<classPage>>;

    // The wizard relay, set by the control at its creation.
    void setIntermediair(std::shared_ptr<classIntermediair> objIntermediair) { m_intermediair = std::move(objIntermediair); }

    // Adds a page named sName last in page order and shows it unless bFirst; returns its key.
    QString AddPage(const QString& sName, bool bFirst);
    // Removes an empty page and closes the gap in the orders; 60002 for a page with controls.
    void RemovePage(const QString& key);
    int Count() const { return static_cast<int>(m_pages.size()); }
    // In creation order.
    const Pages& GetPages() const { return m_pages; }
    int KeyNumber() const { return m_keyNumber; }

    // The page with the lowest order (the first created on equal orders); empty when none.
    QString GetFirstPage() const;
    // The page whose order is one more; empty when none. The name goes into *name when given.
    QString GetNextPage(const QString& key, QString* name = nullptr) const;
    // In run mode the step history's top when it is not empty, else the page whose order is one less.
    QString GetPreviousPage(const QString& key, QString* name = nullptr) const;

    QString GetPageName(const QString& key) const { return page(key).Name(); }
    int GetPageOrder(const QString& key) const { return page(key).Order(); }
    QString GetImage(const QString& key) const { return page(key).Image(); }
    bool GetPageEnableFinishButton(const QString& key) const { return page(key).EnableFinishButton(); }
    bool GetDisableNextButton(const QString& key) const { return page(key).DisableNextButton(); }
    void SetPageName(const QString& key, const QString& value) { page(key).setName(value); }
    void SetImage(const QString& key, const QString& value) { page(key).setImage(value); }
    void SetEnableFinishButton(const QString& key, bool value) { page(key).setEnableFinishButton(value); }
    void SetDisableNextButton(const QString& key, bool value) { page(key).setDisableNextButton(value); }
    QString GetListImage(const QString& key) const { return page(key).GetListImage(); }

    // Shows a page; 60001 "Cannot show page" when no page has the key.
    void ShowPage(const QString& key);
    void StorePageControls(const QString& key) { page(key).StorePageControls(); }
    // Records the page shown, shows the page after it; returns its key or an empty key.
    QString ShowNextPage(const QString& key);
    // Records the page shown, finds the previous page, removes the history's top, shows it.
    QString ShowPreviousPage(const QString& key);

    void Terminate();

    void WriteProps(automation::PropertyBag& bag) const;
    // Reads a fresh set of pages; returns the key of the first page. Raises on the first entry
    // that cannot be read, keeping the pages read until then.
    QString ReadProps(const automation::PropertyBag& bag);

    // Swaps the page's order with the page before (direction 0) or after (1).
    void MovePage(const QString& key, int direction);
    classPage* PageByOrder(int order) const;
    void CloseOrderGap(int removedOrder);
    QString NewPageKey();

    void PushHistory(const QString& key) { m_history.Push(key); }
    QString PopHistory(bool bUserIntervention, const QString& key) { return m_history.Pop(bUserIntervention, key); }
    QString PeekHistory() const { return m_history.IsEmpty() ? QString() : m_history.Peek(0); }
    int HistorySize() const { return m_history.Size(); }
    void ResetHistory() { m_history.Reset(); }
    const classStackWizard& History() const { return m_history; }

    // The page of that key; raises 5 when none has it.
    classPage& page(const QString& key) const;
    classPage* find(const QString& key) const;

private:
    bool runMode() const;
    void add(std::unique_ptr<classPage> page);

    Pages m_pages;
    int m_keyNumber = 0;
    classStackWizard m_history;
    std::shared_ptr<classIntermediair> m_intermediair;
};

}  // namespace wizardframe
