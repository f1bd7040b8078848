#pragma once
// One page of a wizard: a group of the contained controls that is shown and hidden as a
// whole, with its key, name, order, picture and button flags.
#include "wizardframe/classControl.h"

#include <QString>
#include <memory>
#include <vector>

namespace wizardframe {

class classIntermediair;

class classPage {
public:
    explicit classPage(std::shared_ptr<classIntermediair> objIntermediair);
    ~classPage();

    const QString& Key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int Order() const { return m_order; }
    void setOrder(int order) { m_order = order; }
    // Key of the page's picture; "(none)" leaves the picture of the page shown before.
    const QString& Image() const { return m_image; }
    void setImage(const QString& image) { m_image = image; }
    bool EnableFinishButton() const { return m_enableFinish; }
    void setEnableFinishButton(bool on) { m_enableFinish = on; }
    bool DisableNextButton() const { return m_disableNext; }
    void setDisableNextButton(bool on) { m_disableNext = on; }

    bool IsEmpty() const { return m_controls.empty(); }
    // The icon key for the page editor's list: "finish" on a page that enables Finish, else none.
    QString GetListImage() const;
    const std::vector<classControl>& controls() const { return m_controls; }

    // Records the contained controls now standing on the screen as this page's controls.
    void StorePageControls();
    // Hides every contained control, brings back this page's own, shows its picture and sets
    // the buttons (raising FinishReached and PageShown).
    void Show();
    void Terminate();

    // Entries of page number n (its place in creation order).
    void WriteProps(automation::PropertyBag& bag, int n) const;
    // Raises when an entry of the page cannot be read or a control is recorded twice.
    void ReadProps(const automation::PropertyBag& bag, int n);

    static constexpr int kHiddenLeft = -60000;
    static inline const QString kNoImage = QStringLiteral("(none)");

private:
    void addControl(const classControl& record);

    QString m_key;
    QString m_name;
    int m_order = 0;
    QString m_image;
    bool m_enableFinish = false;
    bool m_disableNext = false;
    std::vector<classControl> m_controls;
    std::shared_ptr<classIntermediair> m_intermediair;
};

}  // namespace wizardframe
