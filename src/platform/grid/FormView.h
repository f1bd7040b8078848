#pragma once
// The form view of the data-bound views: the current record of a data control as one
// labelled field per column. Typing into a field starts an edit of the record (or fills the
// new record while one is being added); the data control writes it on Update.
#include <QScrollArea>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;

namespace platform::grid {

class DataControl;

class FormView : public QScrollArea {
    Q_OBJECT
public:
    class Field {
    public:
        bool Locked() const;
        void setLocked(bool locked);
        // The name of the bound recordset field.
        const QString& DataField() const { return m_dataField; }
        // The displayed value.
        QString RawText() const;
        void setRawText(const QString& text);
        QLineEdit* editor() const { return m_edit; }

    private:
        friend class FormView;
        QLabel* m_label = nullptr;
        QLineEdit* m_edit = nullptr;
        QString m_dataField;
        int m_column = -1;
    };

    explicit FormView(DataControl& data, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(m_fields.size()); }
    // 0 to Count() - 1; outside raises 35600.
    Field& Fields(int index);
    // Builds the fields again from the data control's columns, then asks for unbound fields.
    void Rebind();

signals:
    // Raised after the fields were (re)built.
    void RequestUnboundFields();

private:
    void showCurrent();
    void onEdited(int column, const QString& text);

    DataControl& m_data;
    QWidget* m_panel;
    std::vector<Field> m_fields;
    bool m_showing = false;
};

}  // namespace platform::grid
