/*
 * Keeps a wizard's pages in creation order in m_pages, while the order number of each page decides
 * which page comes before or after it. Stepping first records the controls of the page being left,
 * then looks up the neighbour and shows it; in run mode the way back follows m_history, when it
 * holds anything, instead of the order numbers. Adding, removing and swapping keep the orders
 * running from 1 to Count() without gaps, and finding a neighbour by order plus or minus one
 * depends on that.
 */
#include "wizardframe/classPageCollection.h"

#include "platform/automation/PropertyBag.h"
#include "platform/ui/Error.h"
#include "wizardframe/WizardErrors.h"
#include "wizardframe/WizardNavigation.h"
#include "wizardframe/classIntermediair.h"

namespace wizardframe {

namespace {
const QString kSource = QStringLiteral("classPageCollection");
}

classPage* classPageCollection::find(const QString& key) const {
    for (const auto& p : m_pages)
        if (p->Key() == key) return p.get();
    return nullptr;
}

classPage& classPageCollection::page(const QString& key) const {
    if (classPage* p = find(key)) return *p;
    throw platform::Error(err::NoSuchKey, kSource, QStringLiteral("Invalid procedure call or argument"));
}

void classPageCollection::add(std::unique_ptr<classPage> p) {
    if (p->Key().isEmpty())
        throw platform::Error(err::NoSuchKey, kSource, QStringLiteral("Invalid procedure call or argument"));
    if (find(p->Key()))
        throw platform::Error(err::KeyInUse, kSource,
                              QStringLiteral("This key is already associated with an element of this collection"));
    m_pages.push_back(std::move(p));
}

// Without a relay or a wizard the answer is false, and GetPreviousPage then goes by page order.
bool classPageCollection::runMode() const {
    const WizardNavigation* wizard = m_intermediair ? m_intermediair->GetWizard() : nullptr;
    return wizard && !wizard->DesignTime();
}

// The number goes up with each new page, does not go back on a removal and is saved with the
// pages: after page3 is removed the next key is page4.
QString classPageCollection::NewPageKey() {
    ++m_keyNumber;
    return QStringLiteral("page") + QString::number(m_keyNumber);
}

QString classPageCollection::AddPage(const QString& sName, bool bFirst) {
    auto p = std::make_unique<classPage>(m_intermediair);
    p->setKey(NewPageKey());
    // Taken before the page is added: with two pages present the new one gets order 3.
    p->setOrder(Count() + 1);
    p->setName(sName);
    // The page lives on the heap, so this reference stays valid after its pointer has moved into
    // m_pages.
    classPage& added = *p;
    add(std::move(p));
    if (!bFirst) added.Show();
    return added.Key();
}

void classPageCollection::RemovePage(const QString& key) {
    classPage& p = page(key);
    if (!p.IsEmpty())
        throw platform::Error(err::PageNotEmpty, QStringLiteral("classPageCollection.RemovePage"),
                              QStringLiteral("This page is not empty."));
    // Read before the erase, which destroys the page that p refers to.
    const int order = p.Order();
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->get() == &p) {
            m_pages.erase(it);
            break;
        }
    }
    // Orders 1, 2, 3, 4 without the page of order 2 become 1, 2, 3.
    CloseOrderGap(order);
}

QString classPageCollection::GetFirstPage() const {
    const classPage* first = nullptr;
    for (const auto& p : m_pages)
        if (!first || p->Order() < first->Order()) first = p.get();
    return first ? first->Key() : QString();
}

classPage* classPageCollection::PageByOrder(int order) const {
    for (const auto& p : m_pages)
        if (p->Order() == order) return p.get();
    return nullptr;
}

QString classPageCollection::GetNextPage(const QString& key, QString* name) const {
    const classPage* next = PageByOrder(page(key).Order() + 1);
    if (!next) return QString();
    if (name) *name = next->Name();
    return next->Key();
}

QString classPageCollection::GetPreviousPage(const QString& key, QString* name) const {
    // On this path key is not looked up, so an unknown one raises nothing.
    if (runMode() && !m_history.IsEmpty()) {
        const QString top = PeekHistory();
        if (name) *name = GetPageName(top);
        return top;
    }
    const classPage* previous = PageByOrder(page(key).Order() - 1);
    if (!previous) return QString();
    if (name) *name = previous->Name();
    return previous->Key();
}

void classPageCollection::ShowPage(const QString& key) {
    classPage* p = find(key);
    if (!p)
        throw platform::Error(err::CannotShowPage, QStringLiteral("classPageCollection.ShowPage"),
                              QStringLiteral("Cannot show page"));
    p->Show();
}

QString classPageCollection::ShowNextPage(const QString& key) {
    // Must come before the next page is shown, since showing a page hides the controls to be
    // recorded.
    StorePageControls(key);
    const QString next = GetNextPage(key);
    if (!next.isEmpty()) ShowPage(next);
    return next;
}

QString classPageCollection::ShowPreviousPage(const QString& key) {
    StorePageControls(key);
    const QString previous = GetPreviousPage(key);
    // Popped only after GetPreviousPage has peeked at the top; the other way round the step would
    // skip a page.
    if (!m_history.IsEmpty()) PopHistory(false, QString());
    if (!previous.isEmpty()) ShowPage(previous);
    return previous;
}

void classPageCollection::MovePage(const QString& key, int direction) {
    classPage& p = page(key);
    if (direction != 0 && direction != 1) return;
    classPage* other = PageByOrder(direction == 0 ? p.Order() - 1 : p.Order() + 1);
    if (!other) return;
    // Two pages of orders 2 and 3 trade numbers; their places in m_pages stay.
    const int order = p.Order();
    p.setOrder(other->Order());
    other->setOrder(order);
}

void classPageCollection::CloseOrderGap(int removedOrder) {
    for (const auto& p : m_pages)
        if (p->Order() > removedOrder) p->setOrder(p->Order() - 1);
}

void classPageCollection::Terminate() {
    for (const auto& p : m_pages) p->Terminate();
    m_pages.clear();
    m_intermediair.reset();
}

void classPageCollection::WriteProps(automation::PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("KeyNumber"), m_keyNumber);
    bag.WriteProperty(QStringLiteral("NumPages"), Count());
    int n = 0;
    // Numbered from 1 in creation order, as ReadProps counts them.
    for (const auto& p : m_pages) p->WriteProps(bag, ++n);
}

QString classPageCollection::ReadProps(const automation::PropertyBag& bag) {
    m_keyNumber = bag.readInt32(QStringLiteral("KeyNumber"), 0);
    const int count = bag.readInt32(QStringLiteral("NumPages"), 0);
    for (const auto& p : m_pages) p->Terminate();
    m_pages.clear();
    for (int n = 1; n <= count; ++n) {
        auto p = std::make_unique<classPage>(m_intermediair);
        p->ReadProps(bag, n);
        // An empty or repeated key in the bag raises here.
        add(std::move(p));
    }
    return GetFirstPage();
}

}  // namespace wizardframe
