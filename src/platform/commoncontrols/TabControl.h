#pragma once
// The common controls' tab strip: a row of tabs, each with an empty page, over which the
// window places the controls it shows for the chosen tab. Tabs count from 0; Click reports
// the tab chosen before.
#include <QPixmap>
#include <QString>
#include <QTabWidget>

namespace commoncontrols {

class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // The chosen tab; setting another one raises Click with the previous one.
    int Tab() const { return currentIndex(); }
    void setTab(int index);
    int Tabs() const { return count(); }
    // The caption of tab i; an index outside the strip raises 380 "Invalid property value".
    QString TabCaption(int i) const;
    void setTabCaption(int i, const QString& caption);
    bool TabVisible(int i) const;
    void setTabVisible(int i, bool visible);
    bool TabEnabled(int i) const;
    void setTabEnabled(int i, bool enabled);
    void setTabPicture(int i, const QPixmap& picture);
    // Appends a tab; returns its index.
    int AddTab(const QString& caption);

signals:
    void Click(int previousTab);

private:
    void check(int i) const;
    int m_previous = -1;
};

}  // namespace commoncontrols
