#pragma once
// The common controls' status bar: a row of keyed panels (Index from 1), each a label with
// Text, Visible, Width in twips, AutoSize (a spring panel takes the room the others leave)
// and Alignment (0 left, 1 centre, 2 right). An unknown key raises 35601, an index outside
// the row 35600, a key another panel holds 35602.
#include <QLabel>
#include <QStatusBar>
#include <vector>

namespace commoncontrols {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    const QString& Key() const { return m_key; }
    int Index() const { return m_index; }
    QString Text() const { return text(); }
    void setText(const QString& t) { QLabel::setText(t); }
    bool Visible() const { return !isHidden(); }
    int Width() const;
    void setWidth(int twips);
    bool AutoSize() const { return m_autoSize; }
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);

private:
    friend class StatusBar;
    QString m_key;
    int m_index = 0;
    bool m_autoSize = false;
    int m_alignment = 0;
};

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Appends a panel; an AutoSize panel stretches.
    StatusPanel* AddPanel(const QString& key, const QString& text = QString(), int widthTwips = 1440,
                          bool autoSize = false);
    StatusPanel* Panels(const QString& key) const;
    StatusPanel* Panels(int index) const;
    int Count() const { return static_cast<int>(m_panels.size()); }

private:
    std::vector<StatusPanel*> m_panels;
};

}  // namespace commoncontrols
