#pragma once
// The screen side of a wizard for tests that need no window: the button states, the default
// button, the page picture and a log of the events; contained controls are plain widgets of a
// container that is never shown.
#include "platform/ui/Form.h"
#include "wizardframe/IWizardView.h"
#include "wizardframe/WizardNavigation.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace wizardtest {

class FakeWizardView : public wizardframe::IWizardView {
public:
    bool design = false;
    bool back = false, next = false, finish = false;
    QString defaultButton;  // "next", "finish" or ""
    QStringList log;        // events and picture requests, in order
    int lastStepId = -1;
    std::function<void(wizardframe::NextClickArgs&)> onNext;
    std::function<void(wizardframe::PreviousClickArgs&)> onPrevious;
    std::function<void(wizardframe::PageShownArgs&)> onPageShown;

    QWidget container;
    bool visible = false;

    bool DesignTime() const override { return design; }
    std::optional<std::vector<platform::ui::ContainedControl>> ContainedControls() const override {
        if (!visible) return std::nullopt;
        return platform::ui::Form::containedControls(&container);
    }
    void ShowPageImage(const QString& key) override { log << QStringLiteral("image:") + key; }
    void setBackEnabled(bool on) override { back = on; }
    void setNextEnabled(bool on) override { next = on; }
    void setFinishEnabled(bool on) override { finish = on; }
    void MakeNextDefault() override { defaultButton = QStringLiteral("next"); }
    void MakeFinishDefault() override { defaultButton = QStringLiteral("finish"); }
    void ClearDefaultButton() override { defaultButton.clear(); }
    void RaiseNextClick(wizardframe::NextClickArgs& a) override {
        log << QStringLiteral("NextClick:%1>%2(%3)").arg(a.CurrentPage, a.NextPageKey, a.NextPageName);
        if (onNext) onNext(a);
    }
    void RaisePreviousClick(wizardframe::PreviousClickArgs& a) override {
        log << QStringLiteral("PreviousClick:%1>%2(%3)").arg(a.CurrentPage, a.PreviousPageKey, a.NextPageName);
        if (onPrevious) onPrevious(a);
    }
    void RaiseFinishReached(const QString& key) override { log << QStringLiteral("FinishReached:") + key; }
    void RaisePageShown(wizardframe::PageShownArgs& a) override {
        log << QStringLiteral("PageShown:%1/%2").arg(a.CurrentPage).arg(a.StepId);
        lastStepId = a.StepId;
        if (onPageShown) onPageShown(a);
    }
};

// A navigation over a fake view with pages "page1" ... "pageN" named "Page1" ... "PageN".
struct Fixture {
    explicit Fixture(int pages, bool design = false) {
        view.design = design;
        for (int i = 1; i <= pages; ++i) nav.Pages().AddPage(QStringLiteral("Page%1").arg(i), true);
        nav.setCurrentPage(nav.Pages().GetFirstPage());
        if (pages > 0) nav.Pages().ShowPage(nav.CurrentPage());
        view.log.clear();
        view.lastStepId = -1;
    }
    QString history() const {
        QStringList keys;
        for (const QString& k : nav.Pages().History().entries()) keys << k;
        return keys.join(QLatin1Char(','));
    }
    FakeWizardView view;
    wizardframe::WizardNavigation nav{view};
};

}  // namespace wizardtest
