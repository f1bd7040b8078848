#pragma once
// The shell folder box over a file list: the list's folder with each folder above it, the
// nearest first; choosing one opens that folder in the list.
#include <QComboBox>

namespace platform::shell {

class ShellList;

class ShellCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ShellCombo(QWidget* parent = nullptr);

    // Binds the box to the list: it follows the list's folder from now on.
    void setList(ShellList* list);
    ShellList* list() const { return m_list; }
    // The folder chosen in the box.
    QString Folder() const { return currentData().toString(); }

private:
    void fill(const QString& folder);
    void choose(int index);

    ShellList* m_list = nullptr;
};

}  // namespace platform::shell
