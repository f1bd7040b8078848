#pragma once
// The common controls' tool bar: keyed buttons with a caption, a tool tip, a picture of an
// attached image list, an enabled, visible and pressed state and a tag; ButtonClick when the
// user presses one.
#include <QString>
#include <QToolBar>
#include <QVariant>
#include <memory>
#include <vector>

class QAction;

namespace commoncontrols {

class ImageList;
class ToolBar;

// Button styles.
enum ButtonStyle { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3 };

class Button {
public:
    const QString& Key() const { return m_key; }
    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const;
    void setVisible(bool on);
    // 0 unpressed, 1 pressed (check buttons).
    int Value() const;
    void setValue(int value);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    const QString& Image() const { return m_image; }
    // A key the attached image list lacks raises 35601.
    void setImage(const QString& key);
    QString Caption() const;
    void setCaption(const QString& text);
    const QVariant& Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }
    int Style() const { return m_style; }
    QAction* action() const { return m_action; }

    Button(ToolBar* bar, QString key, int style, QAction* action) : m_bar(bar), m_key(std::move(key)), m_style(style), m_action(action) {}

private:
    ToolBar* m_bar;
    QString m_key;
    int m_style;
    QAction* m_action;
    QString m_image;
    QVariant m_tag;
};

class ToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);

    void setImageList(ImageList* images) { m_images = images; }
    ImageList* imageList() const { return m_images; }

    // Buttons.Add, appended: duplicate key 35602, unknown picture 35601.
    Button& Add(const QString& key, const QString& caption = QString(), int style = tbrDefault,
                const QString& image = QString());
    // Buttons(key) (35601 when missing), Buttons(i) from 1 (35600 outside).
    Button& Buttons(const QString& key) const;
    Button& Buttons(int index) const;
    int Count() const { return static_cast<int>(m_buttons.size()); }

signals:
    void ButtonClick(commoncontrols::Button& button);

private:
    friend class Button;
    ImageList* m_images = nullptr;
    std::vector<std::unique_ptr<Button>> m_buttons;
};

}  // namespace commoncontrols
